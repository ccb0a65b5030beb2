#pragma once
// Two line files that only make sense together (line k of one pairs with
// line k of the other) are replaced as one: both or neither.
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

// Writes each list as a line file (UTF-8, CR LF after every line, like
// LineWriter) and replaces first and second only when both new files were
// written completely. First both are written to temporary files beside their
// targets; then first is put in place, then second. Should second fail to go
// in place, the old first file, kept under a hard link (or a copy where the
// file system has no links) taken before it was replaced, goes back. On any
// failure both targets therefore keep their old content, or stay absent, and
// no temporary file is left behind.
//
// Fails, touching nothing, when the file channel is busy or a target is a
// read-only file (the rule of LineWriter: such a file is never replaced).
// A new file gets the permissions the umask allows; a replaced one keeps its
// permission bits.
PairWriteResult writeLineFilePair(const QString& first, const QStringList& firstLines,
                                  const QString& second, const QStringList& secondLines);

}  // namespace tunorama
