// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Files handed to the program from outside the Add Files dialog: the command
// line, a second start of the program, the desktop's media controls and drag
// and drop. Each item is appended to the playlist in the order given: a media
// file as one entry, a playlist file (.ply, .m3u, .m3u8, .pls) as its
// entries, and, where folders are taken, a folder as the media files below it.
#include "core/mainwindowstate.h"
#include "playlist/playlistformats.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <atomic>
#include <optional>

namespace tunorama {

// How a folder among the items is taken.
enum class Folders {
  Refuse,  // the command line: a folder is a bad argument
  Expand,  // the media files below it, recursively (mediaFilesBelow); a folder
           // without any is refused
};

struct IncomingResult {
  int firstAdded = -1;  // index of the first entry appended; -1: none
  int added = 0;
  // Items left out, each with why: "<item>: <reason>".
  QStringList refused;
  bool full = false;  // the playlist filled up: later entries were not added
};

// The local path one command-line argument names, made absolute against the
// working directory and cleaned: a plain path, or a file:// URL on this
// machine. Nothing for a URL of another kind.
std::optional<QString> localPathOfArgument(const QString& argument);

// The local paths of dropped URLs; nothing when the list is empty or any
// URL is not a local file, and the whole drop is refused.
std::optional<QStringList> localPathsOfUrls(const QList<QUrl>& urls);

// What the user is told after a drop: the items left out and why, or
// nothing when everything was added.
std::optional<QString> incomingReport(const IncomingResult& result);

// The media files below folders, found ahead of the append (on a worker
// thread, so that a large folder does not hold up the window): folder path
// to mediaFilesBelow of it.
using ScannedFolders = QHash<QString, QStringList>;

// Appends the items (absolute local paths) to the playlist. Missing files are
// refused, and so are unreadable playlist files; a playlist file's entries
// that name no local file are left out. Stops adding once the playlist holds
// kMaxEntries entries (and says so among the refusals). Selection, currentTrack and the player stay as they are.
// A folder found in `scanned` takes the files found there instead of being
// read again.
IncomingResult appendIncoming(MainWindowState& state, const QStringList& paths, Folders folders,
                              const ScannedFolders* scanned = nullptr);

// The media files a folder holds, recursively: in each folder its own files
// of the media types the desktop entry lists (folderMediaPattern) in the
// directory listing's order, then its
// subfolders in that order; hidden files and folders left out, a folder
// reached twice (through a link) read once. At most `room` paths.
//
// `control`, when given, is read and counted as the scan goes, from any
// thread: the scan ends early (with what it found so far) once `stop` is set.
struct FolderScanControl {
  std::atomic<bool> stop{false};
  std::atomic<int> folders{0};  // folders read so far
  std::atomic<int> files{0};    // media files found so far
};
QStringList mediaFilesBelow(const QString& folder, int room, FolderScanControl* control = nullptr);

}  // namespace tunorama
