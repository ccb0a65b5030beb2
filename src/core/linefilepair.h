// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Line files that only make sense together (line k of one pairs with line k
// of the others) are replaced as one: all or none, also when the process is
// killed or the power fails half-way.
#include <QList>
#include <QString>
#include <QStringList>

namespace tunorama {

struct PairWriteResult {
  bool ok = false;
  // When it failed: the file that could not be written or put in place, and
  // the system's reason.
  QString failedPath;
  QString reason;
};

// One file of a commit: where it goes and the lines it gets.
struct LineFileTarget {
  QString path;
  QStringList lines;
};

// Writes each list as a line file (UTF-8, CR LF after every line, like
// LineWriter) and replaces all targets as one commit:
//   1. every new file is written to a temporary file beside its target and
//      synced;
//   2. an intent record naming each temporary file and its target is written
//      and synced, and put in place under a hidden name beside the first
//      target (".<first name>.commit"); the directory is synced;
//   3. the temporary files are renamed onto their targets, in list order;
//   4. the targets' directories are synced and the record removed.
// A process killed before step 2 completes leaves every target old; killed
// after it, the next recoverLineFiles() finishes the renames, so every
// target is new. While the process lives, a rename that fails puts the old
// files already replaced back (they are kept under hard links, or copies
// where the file system has no links, until the commit is over), so on any
// reported failure all targets keep their old content, or stay absent, and
// no temporary file is left behind.
//
// A target that is a symbolic link is written through it: the link stays and
// the file it leads to is replaced.
//
// Fails, touching nothing, when the file channel is busy or a target is a
// read-only file (the rule of LineWriter: such a file is never replaced).
// A new file gets the permissions the umask allows; a replaced one keeps its
// permission bits.
PairWriteResult writeLineFiles(const QList<LineFileTarget>& files);

// writeLineFiles for two files.
PairWriteResult writeLineFilePair(const QString& first, const QStringList& firstLines,
                                  const QString& second, const QStringList& secondLines);

// Brings the targets of a commit that was cut short back to a whole state;
// to be called before they are read. paths are the targets as the commit was
// given them, the first one first. When the first target's intent record is
// there, the renames it names whose temporary files still exist are made (the
// commit rolls forward) and the record is removed. Then any temporary file
// left beside a target (".<name>.<hex digits>", from a commit killed before
// its record was in place) is removed. Returns whether a commit was rolled
// forward.
bool recoverLineFiles(const QStringList& paths);

// recoverLineFiles for a pair.
inline bool recoverLineFilePair(const QString& first, const QString& second) {
  return recoverLineFiles({first, second});
}

}  // namespace tunorama
