// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Playlist files: one line per entry in playlist order, the entry's directory
// followed directly by its name, every line ended by CR LF, no header. An
// empty playlist is a file of 0 bytes. Reading follows the line scanner: CR is
// dropped anywhere, LF alone ends a line, text after the last LF is not read.
#include "core/linefile.h"
#include "core/mainwindowstate.h"

#include <QString>
#include <climits>
#include <optional>

namespace tunorama {

// Where a playlist file lies, as the Load and Save dialogs hold it: the
// directory of their directory list (no trailing separator) and a file name.
struct PlaylistLocation {
  QString dir;
  QString fileName;
};

// The longest playlist line that is read: one longer than a path can be on
// this system cannot name a file, and is left out.
inline constexpr LineLimit kPlaylistLineLimit{PATH_MAX - 1, LongLine::Drop};

enum class PlaylistLoadStatus {
  Loaded,
  NoFile,        // no file was picked: nothing happened
  Unreadable,    // a missing or unreadable file, or a read error
  PlaylistFull,  // the file holds more entries than a playlist can address
};

struct PlaylistLoadResult {
  PlaylistLoadStatus status = PlaylistLoadStatus::Loaded;
  int entries = 0;  // entries in the playlist afterwards
  int skipped = 0;  // entries of another player's playlist that name no local file
  // Only a complete load closes the Load dialog; after a failure it stays
  // open so that the user can pick another file.
  bool closeDialog() const { return status == PlaylistLoadStatus::Loaded; }
};

// The Load Playlist button. With no file name it does nothing. Otherwise it
// opens the file first; only once the file is open does it empty the
// playlist (no selection event), reset currentTrack to 0 and record the
// location in lastPlaylistDir/lastPlaylistFile, so that a file that cannot be
// opened costs neither an edited playlist nor the stored location. Once at
// least one entry is loaded the title becomes "Tunorama - <file name>".
//
// Lines: an empty line is skipped, and so is one too long to name a file; a
// line that does not start with '/' is taken relative to the playlist file's
// own directory. A failure after the open ends the load where it happened and
// keeps what was done: the entries read so far stay. The player and the
// selection handlers are not touched.
//
// A file named *.m3u, *.m3u8 or *.pls is read as another player's playlist
// (playlistformats.h); its entries that name no local file are left out and
// counted.
PlaylistLoadResult loadPlaylist(MainWindowState& state, const PlaylistLocation& at);

// Start-up's load of the playlist the last run stored: the same, except that
// it empties the playlist and records the location before it opens the file,
// so that a stored playlist that cannot be opened now keeps its place in the
// last-playlist files for the next run.
PlaylistLoadResult fredtemp(MainWindowState& state, const PlaylistLocation& at);

// What the user is told after the Load Playlist button, or nothing when the
// load was complete or no file was picked.
std::optional<QString> loadReport(const PlaylistLoadResult& result, const PlaylistLocation& at);

enum class PlaylistSaveStatus {
  Saved,
  CannotCreate,  // empty name, a directory, missing directory, no permission
  WriteFailed,   // a write or the final replace failed; the old file is kept
};

struct PlaylistSaveResult {
  PlaylistSaveStatus status = PlaylistSaveStatus::Saved;
  // Entries left out because a CR or LF in their path would split the line
  // and load back as different entries.
  int skipped = 0;
  // A save that wrote nothing keeps the Save dialog open, so that the user
  // can pick another place or name.
  bool closeDialog() const { return status == PlaylistSaveStatus::Saved; }
};

// Writes the playlist to the file at dir + '/' + fileName, replacing a file
// of that name without asking. Never stops early: a failing step is skipped
// and the next one runs. The playlist is not changed; a complete save makes
// the file the playlist's own (storedPlaylist, storedPlaylistPath).
PlaylistSaveResult savePlaylist(MainWindowState& state, const PlaylistLocation& at);

// What the user is told after the Save button: the file and why nothing was
// written, or which entries were left out; nothing after a complete save.
std::optional<QString> saveReport(const PlaylistSaveResult& result, const PlaylistLocation& at);

}  // namespace tunorama
