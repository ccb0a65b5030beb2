// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/testutil.h"

#include <QCryptographicHash>
#include <QDirIterator>
#include <QFile>

namespace tunorama::test {

// dir_ is constructed before this body runs, so its path already exists when it becomes the
// working directory; previous_ stays empty without chdir.
TempDir::TempDir(bool chdir) {
  if (chdir) {
    previous_ = QDir::currentPath();
    QDir::setCurrent(dir_.path());
  }
}

TempDir::~TempDir() {
  // Only a directory changed by the constructor is restored; the temporary directory itself is
  // removed afterwards with dir_.
  if (!previous_.isEmpty()) QDir::setCurrent(previous_);
}

bool writeBytes(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
  return f.write(bytes) == bytes.size();
}

std::optional<QByteArray> readBytes(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return std::nullopt;
  return f.readAll();
}

QByteArray hexBytes(const char* hex) {
  return QByteArray::fromHex(QByteArray(hex).replace(' ', ""));
}

// Walks the tree recursively, hidden and system entries included, writing "relative/path sha1hex"
// for each readable file and "relative/path -" for directories and anything that cannot be read.
// Sorting makes the result independent of iteration order, so two snapshots compare equal exactly
// when names and contents match.
QStringList snapshotDir(const QString& path) {
  QStringList out;
  QDirIterator it(path, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                  QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString p = it.next();
    QFile f(p);
    QString digest = QStringLiteral("-");
    if (it.fileInfo().isFile() && f.open(QIODevice::ReadOnly)) {
      digest = QString::fromLatin1(
          QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha1).toHex());
    }
    out << QDir(path).relativeFilePath(p) + QLatin1Char(' ') + digest;
  }
  out.sort();
  return out;
}

}  // namespace tunorama::test
