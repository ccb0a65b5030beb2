// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Playlists made by other players: M3U (.m3u, .m3u8) and PLS (.pls). They
// read into full paths of local files; Tunorama's own .ply keeps its own
// reader (playlistfile.h), and a .ply it writes is a plain M3U already.
//
// M3U: one entry a line, with or without the "#EXTM3U" header; every line
// starting with '#' (#EXTINF and the like) is a comment. PLS: the entries are
// the "FileN=" keys of the [playlist] section, in the order of N;
// NumberOfEntries is not trusted. Both are read as UTF-8, a byte that is not
// part of a valid UTF-8 sequence as its Windows-1252 character (the one rule
// of the program's text files, which an .m3u8 meets as it is UTF-8 anyway);
// a leading byte-order mark is dropped, CR LF and LF both end a line, and a
// last line without a line end is read too. A file that starts with a UTF-16
// byte-order mark (FF FE or FE FF) is read as UTF-16. An M3U line whose first
// character other than blanks is '#' is a comment.
#include "core/linefile.h"

#include <QString>
#include <QStringList>
#include <QUrl>
#include <optional>
#include <vector>

namespace tunorama {

// The local file one entry names: an absolute path as it is, a file:// URI
// (on this machine) as its local path with %-escapes decoded, any other text
// taken relative to baseDir and cleaned. Nothing for an empty entry, for a
// URL of another scheme (http://, or file:// naming another host) and for a
// Windows path on a drive or share ("C:\\...", "\\\\server\\..."): the program
// plays local files only. A relative entry with backslashes (a playlist made
// on Windows) is read with '/' in their place unless a file of the name as
// written exists.
std::optional<QString> resolveEntry(const QString& entry, const QString& baseDir);

// The local path of a URL (an M3U entry, a drop, the media controls'
// OpenUri): file:// URLs on this machine (no host, or "localhost") only.
// '#' and '%' in the file's name survive.
std::optional<QString> localPathOfUrl(const QUrl& url);

struct ForeignPlaylist {
  ScanEnd end = ScanEnd::Complete;
  QStringList paths;  // full paths, in playlist order
  int skipped = 0;    // entries that name no local file
  bool full = false;  // more entries than `room`: the rest were not read
};

// One playlist format: what it is called, the file endings it is known by
// (lower case, without the dot) and how it is read.
struct PlaylistReader {
  const char* name;
  QStringList endings;
  // Reads the file at path into full paths of local files, taking at most
  // `room` entries.
  ForeignPlaylist (*read)(const QString& path, int room);
  // The program's own .ply: the Load dialog reads it with playlistfile.h's
  // own reader (relative lines against the playlist's folder, nothing
  // decoded); a .ply among the files of a start or a drop is read by `read`
  // as an M3U, which a .ply the program writes is.
  bool ownFormat = false;
};

// Every format the program reads, its own first: one row a format. The Load
// dialog's patterns and the check of incoming files come from this table.
const std::vector<PlaylistReader>& playlistReaders();
// The reader for a file by its name's ending, without regard to case; the
// program's own for any other name.
const PlaylistReader& playlistReaderFor(const QString& fileName);
// Whether the name ends in one of the readers' endings.
bool isPlaylistName(const QString& fileName);
// The patterns of the playlist files the Load dialog lists, as
// "*.ply;*.m3u;*.m3u8;*.pls".
QString playlistPatterns();
// Reads the playlist at path with the reader its name calls for. At most
// `room` entries are taken.
ForeignPlaylist readForeignPlaylist(const QString& path, int room);

}  // namespace tunorama
