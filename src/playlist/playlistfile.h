#pragma once
// Playlist files: one line per entry in playlist order, the entry's directory
// followed directly by its name, every line ended by CR LF, no header. An
// empty playlist is a file of 0 bytes. Reading follows the line scanner: CR is
// dropped anywhere, LF alone ends a line, text after the last LF is not read.
#include "core/mainwindowstate.h"

#include <QString>

namespace tunorama {

// Where a playlist file lies, as the Load and Save dialogs hold it: the
// directory of their directory list (no trailing separator) and a file name.
struct PlaylistLocation {
  QString dir;
  QString fileName;
};

enum class PlaylistLoadStatus {
  Loaded,
  Unreadable,    // no file name, a missing or unreadable file, or a read error
  PlaylistFull,  // the file holds more entries than a playlist can address
};

struct PlaylistLoadResult {
  PlaylistLoadStatus status = PlaylistLoadStatus::Loaded;
  int entries = 0;  // entries in the playlist afterwards
  // Only a complete load closes the Load dialog; after a failure it stays
  // open so that the user can pick another file.
  bool closeDialog() const { return status == PlaylistLoadStatus::Loaded; }
};

// Replaces the playlist with the file's entries. Before it opens the file it
// empties the playlist (no selection event), resets currentTrack to 0 and
// records the location in lastPlaylistDir/lastPlaylistFile. Once at least one
// entry is loaded the title becomes "Tunorama - <file name>".
//
// Lines: an empty line is skipped; a line that does not start with '/' is
// taken relative to the playlist file's own directory. A failure ends the
// load where it happened and keeps what was done: the entries read so far
// stay. The player and the selection handlers are not touched.
PlaylistLoadResult loadPlaylist(MainWindowState& state, const PlaylistLocation& at);

// The Load dialog's entry point for start-up: the same load, so that restoring
// the last playlist and the Load Playlist button cannot drift apart.
inline PlaylistLoadResult fredtemp(MainWindowState& state, const PlaylistLocation& at) {
  return loadPlaylist(state, at);
}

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
  // The Save dialog closes whatever happened.
  static constexpr bool closeDialog() { return true; }
};

// Writes the playlist to the file at dir + '/' + fileName, replacing a file
// of that name without asking. Never stops early: a failing step is skipped
// and the next one runs. The state is not changed.
PlaylistSaveResult savePlaylist(const MainWindowState& state, const PlaylistLocation& at);

}  // namespace tunorama
