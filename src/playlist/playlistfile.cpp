#include "playlist/playlistfile.h"

#include "core/linefile.h"
#include "core/services.h"
#include "playlist/pathsplit.h"
#include "playlist/playlistedit.h"

#include <QStringList>

namespace tunorama {

PlaylistLoadResult loadPlaylist(MainWindowState& state, const PlaylistLocation& at) {
  state.trackNames.clear();
  state.trackDirs.clear();
  clrbeat(state);
  const QString dir = at.dir + kDirSeparator;
  state.lastPlaylistDir = dir;
  state.lastPlaylistFile = at.fileName;

  // Entries are collected first and handed to the lists in one change each,
  // so that a view redraws once rather than once per line. Consecutive
  // entries from one directory share one copy of its text, as Add Files
  // appends whole directories at a time.
  QStringList names;
  QStringList dirs;
  QString lastDir;
  bool full = false;
  const bool read = scanLines(dir + at.fileName, [&](const QString& line) {
    if (line.isEmpty()) return true;
    if (names.size() >= kMaxEntries) {
      full = true;
      return false;
    }
    // Every line that reaches the split holds a separator: absolute lines
    // start with one, relative ones gain the playlist's directory.
    const QString path = line.front() == kDirSeparator ? line : dir + line;
    const qsizetype cut = nameStart(path);
    const QStringView dirPart = QStringView(path).left(cut);
    if (dirPart != lastDir) lastDir = dirPart.toString();
    names.append(path.mid(cut));
    dirs.append(lastDir);
    return true;
  });

  PlaylistLoadResult result;
  result.entries = int(names.size());
  if (!names.isEmpty()) {
    state.trackNames.assign(std::move(names));
    state.trackDirs.assign(std::move(dirs));
    state.windowTitle = kAppTitle + QStringLiteral(" - ") + at.fileName;
  }
  if (full) result.status = PlaylistLoadStatus::PlaylistFull;
  else if (!read) result.status = PlaylistLoadStatus::Unreadable;
  return result;
}

PlaylistSaveResult savePlaylist(const MainWindowState& state, const PlaylistLocation& at) {
  PlaylistSaveResult result;
  LineWriter out;
  const bool created = out.open(at.dir + kDirSeparator + at.fileName);
  bool allWritten = true;
  const int count = state.trackNames.size();
  for (int i = 0; i < count; ++i) {
    const auto path = state.trackPath(i);
    if (!path) continue;
    if (path->contains(u'\n') || path->contains(u'\r')) {
      ++result.skipped;
      continue;
    }
    if (!out.writeLine(*path)) allWritten = false;
  }
  const bool replaced = out.close();
  if (!created) result.status = PlaylistSaveStatus::CannotCreate;
  else if (!allWritten || !replaced) result.status = PlaylistSaveStatus::WriteFailed;
  return result;
}

}  // namespace tunorama
