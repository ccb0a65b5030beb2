// SPDX-License-Identifier: GPL-3.0-or-later
#include "playlist/pathsplit.h"

#include "playlist/playlistedit.h"

namespace tunorama {

qsizetype nameStart(QStringView text) {
  // A plain backward scan: names are short, so the separator is found within
  // a few characters of the end.
  const char16_t* const begin = text.utf16();
  for (const char16_t* p = begin + text.size(); p != begin; --p) {
    if (p[-1] == kDirSeparator) return p - begin;
  }
  return -1;
}

std::optional<PathParts> splitPath(QStringView text) {
  const qsizetype cut = nameStart(text);
  if (cut < 0) return std::nullopt;
  return PathParts{text.mid(cut).toString(), text.left(cut).toString()};
}

bool splitfile(MainWindowState& state, const QString& tesxt) {
  const auto parts = splitPath(tesxt);
  if (!parts) return false;
  return addTrack(state, parts->name, parts->dir);
}

}  // namespace tunorama
