// SPDX-License-Identifier: GPL-3.0-or-later
#include "playlist/playlistfile.h"

#include "core/linefile.h"
#include "core/services.h"
#include "playlist/pathsplit.h"
#include "playlist/playlistedit.h"
#include "playlist/playlistformats.h"

#include <QFileInfo>
#include <QStringList>

namespace tunorama {

namespace {

// BeforeOpen empties the playlist and records the location even when the file then fails to open;
// OnceOpen returns early on NotOpened, so the playlist and the stored location stay as they were.
enum class Record { BeforeOpen, OnceOpen };

PlaylistLoadResult load(MainWindowState& state, const PlaylistLocation& at, Record record) {
  const QString dir = at.dir + kDirSeparator;
  // Entries are collected first and handed to the lists in one change each,
  // so that a view redraws once rather than once per line. Consecutive
  // entries from one directory share one copy of its text, as Add Files
  // appends whole directories at a time.
  QStringList names;
  QStringList dirs;
  QString lastDir;
  bool full = false;
  int skipped = 0;
  // Splits at the last separator. lastDir is replaced only when the directory part differs, so
  // consecutive entries share one string: "/m/a.mp3" then "/m/b.mp3" both cut at 3, and the second
  // finds "/m/" equal to lastDir and reuses it.
  auto append = [&](const QString& path) {
    const qsizetype cut = nameStart(path);
    const QStringView dirPart = QStringView(path).left(cut);
    if (dirPart != lastDir) lastDir = dirPart.toString();
    names.append(path.mid(cut));
    dirs.append(lastDir);
  };
  const PlaylistReader& reader = playlistReaderFor(at.fileName);
  ScanEnd end = ScanEnd::Complete;
  // Foreign readers resolve relative entries themselves and return full paths; dir only builds the
  // path of the file to read.
  if (!reader.ownFormat) {
    // Another player's playlist: every entry read is a full path.
    ForeignPlaylist read = reader.read(dir + at.fileName, kMaxEntries);
    for (const QString& path : read.paths) append(path);
    end = read.end;
    full = read.full;
    skipped = read.skipped;
  } else end = scanLineFile(dir + at.fileName, [&](const QString& line) {
    if (line.isEmpty()) return true;
    // The count is checked before appending, so at most kMaxEntries lines are taken; the first
    // non-empty line past that sets full and stops the scan.
    if (names.size() >= kMaxEntries) {
      full = true;
      return false;
    }
    // Every line that reaches the split holds a separator: absolute lines
    // start with one, relative ones gain the playlist's directory.
    append(line.front() == kDirSeparator ? line : dir + line);
    return true;
  }, kPlaylistLineLimit);

  PlaylistLoadResult result;
  result.skipped = skipped;
  // entries then reports the playlist as it still stands.
  if (end == ScanEnd::NotOpened && record == Record::OnceOpen) {
    result.status = PlaylistLoadStatus::Unreadable;
    result.entries = state.trackNames.size();
    return result;
  }
  // Nothing else runs during the scan, so emptying the playlist here is the
  // same as emptying it before the file was opened.
  state.trackNames.clear();
  state.trackDirs.clear();
  clrbeat(state);
  state.lastPlaylistDir = dir;
  state.lastPlaylistFile = at.fileName;
  result.entries = int(names.size());
  // An empty or unreadable file leaves the window title as it was.
  if (!names.isEmpty()) {
    state.trackNames.assign(std::move(names));
    state.trackDirs.assign(std::move(dirs));
    state.windowTitle = kAppTitle + QStringLiteral(" - ") + at.fileName;
  }
  // Taken after the lists are assigned, so the stored snapshot matches what was loaded, even after
  // a partial read.
  state.storedPlaylist = state.playlistPaths();
  state.storedPlaylistPath = dir + at.fileName;
  // PlaylistFull wins over a read error that may also have happened.
  if (full) result.status = PlaylistLoadStatus::PlaylistFull;
  else if (end != ScanEnd::Complete) result.status = PlaylistLoadStatus::Unreadable;
  return result;
}

QString fullPath(const PlaylistLocation& at) { return at.dir + kDirSeparator + at.fileName; }

// Why a file could not be created at the location, as far as can be told.
QString cannotCreateReason(const PlaylistLocation& at) {
  if (at.fileName.isEmpty()) return QStringLiteral("no file name was given");
  const QFileInfo target(fullPath(at));
  // The checks run from the most specific cause to the most general; the last line is the fallback
  // once nothing else explains the failure.
  if (!QFileInfo(target.absolutePath()).isDir()) return QStringLiteral("its directory does not exist");
  if (target.isDir()) return QStringLiteral("that name is a directory");
  if (target.exists() && (!target.isWritable() || !(target.permissions() & QFile::WriteOwner))) {
    return QStringLiteral("the file is read-only");
  }
  return QStringLiteral("the directory cannot be written to");
}

}  // namespace

// An empty name returns before load, so nothing is cleared or recorded.
PlaylistLoadResult loadPlaylist(MainWindowState& state, const PlaylistLocation& at) {
  if (at.fileName.isEmpty()) {
    PlaylistLoadResult nothing;
    nothing.status = PlaylistLoadStatus::NoFile;
    nothing.entries = state.trackNames.size();
    return nothing;
  }
  return load(state, at, Record::OnceOpen);
}

PlaylistLoadResult fredtemp(MainWindowState& state, const PlaylistLocation& at) {
  return load(state, at, Record::BeforeOpen);
}

std::optional<QString> loadReport(const PlaylistLoadResult& result, const PlaylistLocation& at) {
  switch (result.status) {
    case PlaylistLoadStatus::Loaded:
      if (result.skipped == 0) return std::nullopt;
      // %3 and %4 agree with the count: 1 gives "1 entry that names", 2 gives "2 entries that
      // name".
      return QStringLiteral("The playlist %1 was loaded without %2 %3 that %4 no local file "
                            "(a web address or a Windows drive, for instance): Tunorama plays files on this computer only.")
          .arg(fullPath(at))
          .arg(result.skipped)
          .arg(result.skipped == 1 ? QStringLiteral("entry") : QStringLiteral("entries"),
               result.skipped == 1 ? QStringLiteral("names") : QStringLiteral("name"));
    case PlaylistLoadStatus::NoFile:
      return std::nullopt;
    case PlaylistLoadStatus::Unreadable:
      return QStringLiteral("The playlist %1 could not be read.").arg(fullPath(at));
    case PlaylistLoadStatus::PlaylistFull:
      return QStringLiteral("The playlist %1 holds more entries than a playlist can: only the "
                            "first %2 were loaded.")
          .arg(fullPath(at))
          .arg(kMaxEntries);
  }
  return std::nullopt;
}

PlaylistSaveResult savePlaylist(MainWindowState& state, const PlaylistLocation& at) {
  PlaylistSaveResult result;
  LineWriter out;
  // A failed open does not stop the loop; every line is still offered to the writer and only the
  // status records the failure.
  const bool created = out.open(at.dir + kDirSeparator + at.fileName);
  bool allWritten = true;
  const int count = state.trackNames.size();
  for (int i = 0; i < count; ++i) {
    const auto path = state.trackPath(i);
    // An entry without a path is left out and not counted in skipped.
    if (!path) continue;
    if (path->contains(u'\n') || path->contains(u'\r')) {
      ++result.skipped;
      continue;
    }
    if (!out.writeLine(*path)) allWritten = false;
  }
  // close runs whatever happened before; its result decides whether the old file was replaced.
  const bool replaced = out.close();
  // CannotCreate takes precedence over WriteFailed, since a file that was never created cannot
  // have failed a write.
  if (!created) result.status = PlaylistSaveStatus::CannotCreate;
  else if (!allWritten || !replaced) result.status = PlaylistSaveStatus::WriteFailed;
  // Only a complete save updates the stored snapshot, so after a failure the playlist still
  // compares against its last saved or loaded state.
  if (result.status == PlaylistSaveStatus::Saved) {
    state.storedPlaylist = state.playlistPaths();
    state.storedPlaylistPath = fullPath(at);
  }
  return result;
}

std::optional<QString> saveReport(const PlaylistSaveResult& result, const PlaylistLocation& at) {
  switch (result.status) {
    case PlaylistSaveStatus::CannotCreate:
      return QStringLiteral("The playlist could not be saved as %1: %2.")
          .arg(fullPath(at), cannotCreateReason(at));
    case PlaylistSaveStatus::WriteFailed:
      return QStringLiteral("The playlist could not be saved as %1: writing the file failed "
                            "(is the disk full?). The file was left as it was.")
          .arg(fullPath(at));
    case PlaylistSaveStatus::Saved:
      break;
  }
  // Reached only after a Saved status; the failure messages above leave out the skipped count.
  if (result.skipped == 0) return std::nullopt;
  return QStringLiteral("The playlist was saved as %1, without %2 %3 whose name holds a line "
                        "break: a playlist file cannot store such a name.")
      .arg(fullPath(at))
      .arg(result.skipped)
      .arg(result.skipped == 1 ? QStringLiteral("entry") : QStringLiteral("entries"));
}

}  // namespace tunorama
