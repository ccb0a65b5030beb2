// SPDX-License-Identifier: GPL-3.0-or-later
#include "playlist/incoming.h"

#include "core/dirlisting.h"
#include "playlist/mediafiles.h"
#include "playlist/pathsplit.h"
#include "playlist/playlistedit.h"
#include "playlist/playlistformats.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>

namespace tunorama {
namespace {

// Folders below a dropped one are followed this deep at most.
constexpr int kMaxDepth = 64;

// Depth first: each folder's own files go in before any of its subfolders are entered, so a
// parent's files precede its children's. Folders are known by their canonical path, so a link back
// to an ancestor or a second link to the same folder is read once; a folder without a canonical
// path (gone, unreadable) is skipped.
void collectBelow(const QString& folder, int depth, int room, QSet<QString>& seen, QStringList& out,
                  FolderScanControl* control) {
  // room caps out as a whole, across the recursion; it is checked on entry, inside the file loop
  // and before descending, so no call pushes out past it.
  if (depth > kMaxDepth || out.size() >= room) return;
  // A stop set from another thread ends the scan at the next folder; what out already holds is
  // kept and returned.
  if (control && control->stop.load(std::memory_order_relaxed)) return;
  const QString canonical = QFileInfo(folder).canonicalFilePath();
  if (canonical.isEmpty() || seen.contains(canonical)) return;
  seen.insert(canonical);
  // A folder already ending in a separator (a root such as "/") gets none added, so no doubled
  // separator appears in the paths.
  const QString prefix = folder.endsWith(kDirSeparator) ? folder : folder + kDirSeparator;
  const QStringList names = listFiles(folder, folderMediaPattern());
  for (const QString& name : names) {
    if (out.size() >= room) break;
    out.append(prefix + name);
  }
  if (control) {
    control->folders.fetch_add(1, std::memory_order_relaxed);
    // files is stored as the running total of out, not as this folder's count.
    control->files.store(int(out.size()), std::memory_order_relaxed);
  }
  if (out.size() >= room) return;
  for (const QString& sub : listSubdirs(folder)) collectBelow(prefix + sub, depth + 1, room, seen, out, control);
}

// Appends one entry from its full path; false when the playlist is full.
bool appendPath(MainWindowState& state, const QString& path) {
  const qsizetype cut = nameStart(path);
  if (cut < 0) return false;
  // The path is split at nameStart: from there on is the entry's name, before it its folder part.
  return addTrack(state, path.mid(cut), path.left(cut));
}

}  // namespace

std::optional<QString> localPathOfArgument(const QString& argument) {
  if (argument.isEmpty()) return std::nullopt;
  // The scheme is matched in any case; tolerant parsing accepts unescaped characters, and
  // localPathOfUrl decides whether the URL names a local file.
  if (argument.startsWith(QStringLiteral("file:"), Qt::CaseInsensitive)) {
    return localPathOfUrl(QUrl(argument, QUrl::TolerantMode));
  }
  // "scheme://...": a URL of another kind.
  static const QRegularExpression url(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]*://"));
  if (url.match(argument).hasMatch()) return std::nullopt;
  // A relative argument is resolved against the process's working directory and cleaned:
  // "a/../b.mp3" run in "/music" becomes "/music/b.mp3".
  return QDir::cleanPath(QFileInfo(argument).absoluteFilePath());
}

QStringList mediaFilesBelow(const QString& folder, int room, FolderScanControl* control) {
  QStringList out;
  // seen starts empty on each call, so two scans of the same folder both read it.
  QSet<QString> seen;
  collectBelow(folder, 0, room, seen, out, control);
  return out;
}

IncomingResult appendIncoming(MainWindowState& state, const QStringList& paths, Folders folders,
                              const ScannedFolders* scanned) {
  IncomingResult result;
  const int before = state.trackNames.size();
  auto appendAll = [&](const QStringList& entries) {
    for (const QString& entry : entries) {
      // The first refused append marks the playlist full and ends this item; the outer loop then
      // stops at its next turn.
      if (!appendPath(state, entry)) {
        result.full = true;
        return;
      }
    }
  };
  for (const QString& path : paths) {
    if (result.full) break;
    // Whose working directory a relative path meant is unknown here.
    if (QDir::isRelativePath(path)) {
      result.refused << path + QStringLiteral(": not a full path");
      continue;
    }
    const QFileInfo info(path);
    if (info.isDir()) {
      if (folders == Folders::Refuse) {
        result.refused << path + QStringLiteral(": a folder, not a file");
        continue;
      }
      const int room = kMaxEntries - state.trackNames.size();
      const auto ready = scanned ? scanned->constFind(path) : ScannedFolders::const_iterator();
      // Scanning one more path than fits makes the last append fail when the folder holds more
      // than fits, so full gets set: with room 2 and five files the scan returns 3 and the third
      // append fails. A folder with exactly 2 leaves full unset.
      const QStringList found = scanned && ready != scanned->cend() ? *ready : mediaFilesBelow(path, room + 1);
      if (found.isEmpty()) result.refused << path + QStringLiteral(": no media files in this folder");
      appendAll(found);
      continue;
    }
    if (!info.exists()) {
      result.refused << path + QStringLiteral(": no such file");
      continue;
    }
    if (isPlaylistName(path)) {
      const int room = kMaxEntries - state.trackNames.size();
      const ForeignPlaylist list = readForeignPlaylist(path, room);
      // An unreadable playlist is reported, yet whatever paths the reader returned are still
      // appended.
      if (list.end == ScanEnd::NotOpened || list.end == ScanEnd::ReadFailed) {
        result.refused << path + QStringLiteral(": the playlist could not be read");
      }
      appendAll(list.paths);
      if (list.full) result.full = true;
      if (list.skipped > 0) {
        result.refused << path + QStringLiteral(": %1 of its entries name no local file").arg(list.skipped);
      }
      continue;
    }
    appendAll({path});
  }
  // The full notice is added once, after every per-item refusal.
  if (result.full) {
    result.refused << QStringLiteral("the playlist is full (%1 entries): the rest was not added").arg(kMaxEntries);
  }
  // firstAdded stays -1 when nothing was added.
  result.added = state.trackNames.size() - before;
  if (result.added > 0) result.firstAdded = before;
  return result;
}

}  // namespace tunorama

namespace tunorama {

std::optional<QStringList> localPathsOfUrls(const QList<QUrl>& urls) {
  QStringList paths;
  for (const QUrl& url : urls) {
    const auto path = localPathOfUrl(url);
    // One URL that is not a local file turns down every URL in the list, not just that one.
    if (!path) return std::nullopt;
    paths.append(*path);
  }
  // An empty drop gives nothing rather than an empty list.
  if (paths.isEmpty()) return std::nullopt;
  return paths;
}

std::optional<QString> incomingReport(const IncomingResult& result) {
  if (result.refused.isEmpty()) return std::nullopt;
  return QStringLiteral("Not everything could be added to the playlist:\n") + result.refused.join(u'\n');
}

}  // namespace tunorama
