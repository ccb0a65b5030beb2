// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Cutting a stored full path back into a playlist entry. The only separator is
// '/': a directory is everything up to and including the last one, the name is
// what follows it. A root directory is stored doubled ("//name"), and splits
// back into the directory "//" and the name.
#include "core/mainwindowstate.h"

#include <QString>
#include <QStringView>
#include <optional>

namespace tunorama {

inline constexpr char16_t kDirSeparator = u'/';

struct PathParts {
  QString name;  // after the last separator; empty when the text ends in one
  QString dir;   // up to and including the last separator
  friend bool operator==(const PathParts&, const PathParts&) = default;
};

// The index just past the last separator (where the name starts), or -1 when
// the text holds no separator.
qsizetype nameStart(QStringView text);

// Nothing when the text holds no separator (an empty text included).
std::optional<PathParts> splitPath(QStringView text);

// Splits one playlist line and appends it with addTrack. Fails, appending
// nothing, when the line has no separator or the playlist is full.
bool splitfile(MainWindowState& state, const QString& tesxt);

}  // namespace tunorama
