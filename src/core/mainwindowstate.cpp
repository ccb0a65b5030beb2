// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/mainwindowstate.h"

#include <algorithm>

namespace tunorama {

// Builds each entry's full path by joining its directory and name; when the two lists differ in
// length, playlistPaths stops at the shorter one and trackPath gives nothing for an unpaired
// index.
QStringList MainWindowState::playlistPaths() const {
  QStringList paths;
  // With three names and two directories, two paths come out.
  const int n = std::min(trackNames.size(), trackDirs.size());
  paths.reserve(n);
  for (int i = 0; i < n; ++i) paths << trackDirs.at(i) + trackNames.at(i);
  return paths;
}

std::optional<QString> MainWindowState::trackPath(int i) const {
  if (!trackNames.has(i) || !trackDirs.has(i)) return std::nullopt;
  return trackDirs.at(i) + trackNames.at(i);
}

QString MainWindowState::selectedTrackText() const {
  return trackNames.value(selectedTrack).value_or(QString());
}

}  // namespace tunorama
