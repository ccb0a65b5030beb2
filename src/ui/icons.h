// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The pictures the windows show: theme icons and the program's own icon.
#include <QIcon>
#include <QStyle>

namespace tunorama {

// A freedesktop theme icon, or Qt's standard icon where the theme has none.
QIcon themeIcon(const char* themeName, QStyle::StandardPixmap fallback);
// The program's own icon: a note on a round blue face.
QIcon appIcon();

}  // namespace tunorama
