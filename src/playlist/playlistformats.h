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

namespace tunorama {

enum class PlaylistFormat { Ply, M3u, Pls };

// By the file name's extension, without regard to case; any other name is
// read as a .ply.
PlaylistFormat playlistFormatOf(const QString& fileName);
// Whether the name has one of the playlist extensions: .ply, .m3u, .m3u8, .pls.
bool isPlaylistName(const QString& fileName);
// The patterns of the playlist files the Load dialog lists.
inline const QString kPlaylistPatterns = QStringLiteral("*.ply;*.m3u;*.m3u8;*.pls");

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

// Reads the M3U or PLS file at path (format Ply is read as M3U). At most
// `room` entries are taken.
ForeignPlaylist readForeignPlaylist(const QString& path, PlaylistFormat format, int room);

}  // namespace tunorama
