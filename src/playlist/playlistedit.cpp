// SPDX-License-Identifier: GPL-3.0-or-later
#include "playlist/playlistedit.h"

#include "playlist/pathsplit.h"

#include <utility>

namespace tunorama {
namespace {

// Swaps entry i with entry j = i + step and moves the selection along. The
// writes go in a fixed order (neighbour's name, its dir, then the selected
// entry's name, its dir) so that list subscribers see the same sequence of
// changes on every move.
void moveSelected(MainWindowState& s, int step) {
  const int i = s.selectedTrack;
  const int j = i + step;
  if (i < 0) return;  // nothing selected: there is nothing to move
  if (!s.trackNames.has(j)) return;  // already at the edge
  s.autoPlay = false;

  const auto dirSel = s.trackDirs.value(i);
  const auto nameSel = s.trackNames.value(i);
  const auto dirOther = s.trackDirs.value(j);
  const auto nameOther = s.trackNames.value(j);
  if (!dirSel || !nameSel || !dirOther || !nameOther) return;

  if (!s.trackNames.replace(j, *nameSel)) return;
  if (!s.trackDirs.replace(j, *dirSel)) return;
  if (!s.trackNames.replace(i, *nameOther)) return;
  if (!s.trackDirs.replace(i, *dirOther)) return;
  // The selection's current value, not i: a list subscriber may have moved it.
  s.selectedTrack.set(s.selectedTrack.get() + step);
}

}  // namespace

void clrbeat(MainWindowState& state) { state.currentTrack = 0; }

bool addTrack(MainWindowState& state, const QString& name, const QString& dir) {
  if (state.trackNames.size() >= kMaxEntries || state.trackDirs.size() >= kMaxEntries) return false;
  state.trackNames.append(name);
  state.trackDirs.append(dir);
  return true;
}

int addSelectedFiles(MainWindowState& state, const QString& dir, const QStringList& names) {
  const QString withSeparator = dir + kDirSeparator;
  int added = 0;
  for (const QString& name : names) added += addTrack(state, name, withSeparator) ? 1 : 0;
  return added;
}

void removeTrack(MainWindowState& state) {
  const int i = state.selectedTrack;
  // Each removal is tried on its own; with i = -1 both fail and nothing changes.
  state.trackNames.removeAt(i);
  state.trackDirs.removeAt(i);
}

void newPlaylist(MainWindowState& state, Prompt& prompt) {
  // The box lets other events run (files handed over, a drop): Yes answers
  // for the playlist it was asked about, and a changed one is kept.
  const auto revisions = std::pair(state.trackNames.revision(), state.trackDirs.revision());
  if (!prompt.askYesNo(kAppTitle, kNewPlaylistQuestion, Prompt::Default::Yes)) return;
  if (std::pair(state.trackNames.revision(), state.trackDirs.revision()) != revisions) return;
  state.trackNames.clear();
  state.trackDirs.clear();
  // The new playlist has no file until it is saved.
  state.storedPlaylist.clear();
  state.storedPlaylistPath.clear();
}

void moveTrackUp(MainWindowState& state) { moveSelected(state, -1); }
void moveTrackDown(MainWindowState& state) { moveSelected(state, +1); }

}  // namespace tunorama
