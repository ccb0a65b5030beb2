// LineWriter under a file-size limit, as on a full disk: whatever the limit,
// the target holds either its old content or all of the new one.
#include "core/linefile.h"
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
