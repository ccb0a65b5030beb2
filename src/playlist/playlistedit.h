// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Editing the playlist in memory: the two parallel lists trackNames and
// trackDirs of the state record, always changed together at the same index,
// names first. The playlist keeps the order in which entries were appended
// and may hold the same file any number of times.
#include "core/mainwindowstate.h"
#include "core/services.h"

#include <QString>
#include <QStringList>

namespace tunorama {

inline const QString kNewPlaylistQuestion =
    QStringLiteral("Are you sure? This will remove every song from the playlist!");

// currentTrack becomes 0; nothing else changes.
void clrbeat(MainWindowState& state);

// Appends one entry, both texts as given. Fails and adds nothing when the
// playlist already holds kMaxEntries entries (indices are 16-bit).
bool addTrack(MainWindowState& state, const QString& name, const QString& dir);

// The Add button of the Add Files dialog: appends each name, in the order
// given (the order the file list shows them), with dir followed by the
// separator as its directory, so the root "/" gives "//", which still names
// the file. A name the playlist has no room for is skipped. Selection,
// current track and player stay as they are. Returns how many were appended.
int addSelectedFiles(MainWindowState& state, const QString& dir, const QStringList& names);

// Removes the selected entry; with nothing selected nothing changes. Leaves no
// entry selected without a selection event, and leaves currentTrack as it was
// (it then names the entry that followed, or lies past the end).
void removeTrack(MainWindowState& state);

// Asks the Yes/No question; on Yes empties both lists (no selection event).
// currentTrack, the title and the last-playlist fields stay as they were.
void newPlaylist(MainWindowState& state, Prompt& prompt);

// Swap the selected entry with its neighbour and select it at its new place,
// which runs the selection handlers like a click. A move switches autoPlay off
// first; at the edge of the list, or with nothing selected, nothing changes.
void moveTrackUp(MainWindowState& state);
void moveTrackDown(MainWindowState& state);

}  // namespace tunorama
