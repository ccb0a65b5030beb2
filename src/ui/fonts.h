// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QFont>

namespace tunorama {

// The toolkit's sans-serif at a point size.
QFont sansSerif(double pointSize);

}  // namespace tunorama
