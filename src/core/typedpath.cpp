// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/typedpath.h"

#include <QFileInfo>

namespace tunorama {

// Only a leading separator makes a path absolute; any other text gets exactly one separator after
// dir, so the empty text gives "dir/".
QString typedPath(const QString& dir, const QString& typed) {
  if (typed.startsWith(u'/')) return typed;
  return dir + u'/' + typed;
}

TypedLocation typedLocation(const QString& dir, const QString& typed) {
  if (!typed.startsWith(u'/')) return {dir, typed};
  // The text starts with a separator, so cut is at least 0: "/tmp/a.mp3" gives cut 4 and {"/tmp",
  // "a.mp3"}, and "/a" gives {"", "a"}.
  const qsizetype cut = typed.lastIndexOf(u'/');
  return {typed.left(cut), typed.mid(cut + 1)};
}

QString unreadableReason(const QString& path, bool nameGiven) {
  // The checks run from the most basic cause down, so the first one that holds names the reason.
  if (!nameGiven) return QStringLiteral("no file name was given");
  const QFileInfo info(path);
  if (!info.exists()) return QStringLiteral("there is no such file");
  if (info.isDir()) return QStringLiteral("that name is a folder");
  if (!info.isReadable()) return QStringLiteral("the file may not be read");
  return QStringLiteral("reading it failed");
}

}  // namespace tunorama
