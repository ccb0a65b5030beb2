// SPDX-License-Identifier: GPL-3.0-or-later
// LineWriter and the paired write under a file-size limit, as on a full disk:
// whatever the limit, a target holds either its old content or all of the new one.
#include "core/linefile.h"
#include "core/linefilepair.h"
#include "support/testutil.h"

#include <QDir>
#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace tunorama;
using namespace tunorama::test;

// Short files stay in the writer's buffer until close(); a limit that cuts
// them is only seen by the final flush.
TEST(LineWriterUnderLimit, TargetIsOldOrWholeNewAndCloseTellsWhich) {
  const QByteArray before = "old line\r\n";
  const QStringList lines = {"first line", "second line", "third"};
  const QByteArray after = "first line\r\nsecond line\r\nthird\r\n";  // 32 bytes
  for (const rlim_t limit : {0, 1, 9, 31, 32, 33, 4096}) {
    SCOPED_TRACE(limit);
    TempDir dir;
    const QString f = dir.file("t.ini");
    ASSERT_TRUE(writeBytes(f, before));
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      ::signal(SIGXFSZ, SIG_IGN);
      rlimit lim{limit, limit};
      ::setrlimit(RLIMIT_FSIZE, &lim);
      LineWriter w;
      bool ok = w.open(f);
      for (const QString& line : lines) ok = w.writeLine(line) && ok;
      ok = w.close() && ok;
      ::_exit(ok ? 10 : 11);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    const bool fits = qsizetype(limit) >= after.size();
    EXPECT_EQ(WEXITSTATUS(status), fits ? 10 : 11);
    EXPECT_EQ(readBytes(f), fits ? after : before);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"t.ini"});
  }
}

// Two files written as one pair under the same limits: both keep their old
// content or both hold the new, never one of each, and no temporary file is
// left behind.
TEST(LineFilePairUnderLimit, BothOldOrBothNew) {
  const QStringList firstLines = {"first line", "second line", "third"};  // 32 bytes
  const QStringList secondLines = {"x"};                                   // 3 bytes
  for (const rlim_t limit : {0, 3, 9, 31, 32, 4096}) {
    SCOPED_TRACE(limit);
    TempDir dir;
    const QString f1 = dir.file("t.krk1"), f2 = dir.file("t.krk2");
    ASSERT_TRUE(writeBytes(f1, "old one\r\n"));
    ASSERT_TRUE(writeBytes(f2, "old two\r\n"));
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      ::signal(SIGXFSZ, SIG_IGN);
      rlimit lim{limit, limit};
      ::setrlimit(RLIMIT_FSIZE, &lim);
      ::_exit(writeLineFilePair(f1, firstLines, f2, secondLines).ok ? 10 : 11);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    // Besides the two files, the commit's intent record (some hundred bytes)
    // has to fit: at 32 bytes the first file does, the record does not.
    const bool fits = limit >= 4096;
    EXPECT_EQ(WEXITSTATUS(status), fits ? 10 : 11);
    EXPECT_EQ(readBytes(f1), fits ? QByteArray("first line\r\nsecond line\r\nthird\r\n") : QByteArray("old one\r\n"));
    EXPECT_EQ(readBytes(f2), fits ? QByteArray("x\r\n") : QByteArray("old two\r\n"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name), (QStringList{"t.krk1", "t.krk2"}));
  }
}
