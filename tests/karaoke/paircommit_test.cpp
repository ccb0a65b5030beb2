// SPDX-License-Identifier: GPL-3.0-or-later
// The cue pair's save killed at each of its steps: the next load gives the
// whole old pair or the whole new one, never new frames beside old captions,
// and no hidden file of the save is left behind.
#include "core/linefilepair.h"
#include "core/mainwindowstate.h"
#include "karaoke/cuestore.h"
#include "support/testutil.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdio>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Every rename the program makes passes through here. A child process told
// to die at rename N ends with _exit just before or just after that rename,
// as a SIGKILL there would: nothing of the program runs after it.
int g_renames = 0;
int g_dieAt = 0;
bool g_dieAfter = false;
constexpr int kDied = 42;

}  // namespace

extern "C" int rename(const char* from, const char* to) noexcept {
  ++g_renames;
  if (g_renames == g_dieAt && !g_dieAfter) ::_exit(kDied);
  const int r = ::renameat(AT_FDCWD, from, AT_FDCWD, to);
  if (g_renames == g_dieAt && g_dieAfter) ::_exit(kDied);
  return r;
}

namespace tunorama {
namespace {

using test::FakePrompt;
using test::readBytes;
using test::TempDir;
using test::writeBytes;

// Runs work in a child that dies at rename dieAt (before or after it).
// Returns whether it died there.
template <typename Work>
bool dieDuring(int dieAt, bool after, Work work) {
  std::fflush(nullptr);
  const pid_t pid = ::fork();
  if (pid == 0) {
    g_renames = 0;
    g_dieAt = dieAt;
    g_dieAfter = after;
    work();
    ::_exit(0);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == kDied;
}

QStringList allFiles(const QString& dir) {
  return QDir(dir).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

const QStringList kOldFrames = {"1", "2", "3"}, kOldCaptions = {"old one", "old two", "old three"};
const QStringList kNewFrames = {"5", "6", "7", "8"}, kNewCaptions = {"new a", "new b", "new c", "new d"};

struct KillCase {
  const char* name;
  int dieAt;  // the save's renames: 1 its intent record, 2 the frames, 3 the captions
  bool after;
  bool expectNew;
};

void PrintTo(const KillCase& c, std::ostream* os) { *os << c.name; }

class PairCommitKill : public ::testing::TestWithParam<KillCase> {};

TEST_P(PairCommitKill, NextLoadGivesAWholePairAndNoLeftovers) {
  const KillCase& c = GetParam();
  TempDir wd(true);
  // Another entry's leftovers are not this load's business.
  ASSERT_TRUE(writeBytes(wd.file(".other.mp3.krk1.1a2b3c"), "x\r\n"));
  MainWindowState state;
  FakePrompt prompt;
  CueStore store(state);
  const QString base = QStringLiteral("song.mp3.krk");
  state.cueFrames.assign(kOldFrames);
  state.cueCaptions.assign(kOldCaptions);
  ASSERT_TRUE(store.saveCues(base).ok);

  ASSERT_TRUE(dieDuring(c.dieAt, c.after, [&] {
    state.cueFrames.assign(kNewFrames);
    state.cueCaptions.assign(kNewCaptions);
    store.saveCues(base);
  }));

  EXPECT_TRUE(store.loadCues(base));
  EXPECT_EQ(state.cueFrames.items(), c.expectNew ? kNewFrames : kOldFrames);
  EXPECT_EQ(state.cueCaptions.items(), c.expectNew ? kNewCaptions : kOldCaptions);
  EXPECT_EQ(allFiles(wd.path()), (QStringList{".other.mp3.krk1.1a2b3c", base + "1", base + "2"}));
}

INSTANTIATE_TEST_SUITE_P(
    EachStep, PairCommitKill,
    ::testing::Values(KillCase{"before the intent record", 1, false, false},
                      KillCase{"with the record in place, no file renamed", 1, true, true},
                      KillCase{"between the two renames", 2, true, true},
                      KillCase{"after both renames, the record still there", 3, true, true}),
    [](const auto& info) { return std::to_string(info.index); });

// A commit of three files (a third file joins the pair later) rolls forward
// as one, whichever rename it was killed at.
TEST(LineFileCommit, ThreeFilesKilledBetweenRenamesAllComeOutNew) {
  for (int dieAt = 2; dieAt <= 4; ++dieAt) {
    SCOPED_TRACE(dieAt);
    TempDir dir;
    const QStringList paths = {dir.file("s.krk1"), dir.file("s.krk2"), dir.file("s.krk3")};
    for (const QString& p : paths) ASSERT_TRUE(writeBytes(p, "old\r\n"));
    ASSERT_TRUE(dieDuring(dieAt, false, [&] {
      writeLineFiles({{paths[0], {"n1"}}, {paths[1], {"n2"}}, {paths[2], {"n3"}}});
    }));
    EXPECT_TRUE(recoverLineFiles(paths));
    EXPECT_EQ(readBytes(paths[0]), QByteArray("n1\r\n"));
    EXPECT_EQ(readBytes(paths[1]), QByteArray("n2\r\n"));
    EXPECT_EQ(readBytes(paths[2]), QByteArray("n3\r\n"));
    EXPECT_EQ(allFiles(dir.path()), (QStringList{"s.krk1", "s.krk2", "s.krk3"}));
  }
}

// Cue files that are symbolic links (kept in another folder, say) stay links:
// the files they lead to get the new cues.
TEST(LineFileCommit, SymbolicLinksAreWrittenThrough) {
  TempDir wd(true);
  ASSERT_TRUE(QDir(wd.path()).mkdir("kept"));
  ASSERT_TRUE(writeBytes(wd.file("kept/real1"), "1\r\n"));
  ASSERT_TRUE(writeBytes(wd.file("kept/real2"), "one\r\n"));
  ASSERT_EQ(::symlink("kept/real1", "song.krk1"), 0);
  ASSERT_EQ(::symlink("kept/real2", "song.krk2"), 0);
  MainWindowState state;
  FakePrompt prompt;
  CueStore store(state);
  state.cueFrames.assign({"4", "9"});
  state.cueCaptions.assign({"four", "nine"});
  ASSERT_TRUE(store.saveCues("song.krk").ok);

  EXPECT_TRUE(QFileInfo(wd.file("song.krk1")).isSymLink());
  EXPECT_TRUE(QFileInfo(wd.file("song.krk2")).isSymLink());
  EXPECT_EQ(readBytes(wd.file("kept/real1")), QByteArray("4\r\n9\r\n"));
  EXPECT_EQ(readBytes(wd.file("kept/real2")), QByteArray("four\r\nnine\r\n"));
  EXPECT_EQ(allFiles(wd.path()), (QStringList{"song.krk1", "song.krk2"}));
  EXPECT_EQ(allFiles(wd.file("kept")), (QStringList{"real1", "real2"}));

  // Killed between its renames, the save through the links still completes
  // at the next load.
  ASSERT_TRUE(dieDuring(2, true, [&] {
    state.cueFrames.assign({"5"});
    state.cueCaptions.assign({"five"});
    store.saveCues("song.krk");
  }));
  EXPECT_TRUE(store.loadCues("song.krk"));
  EXPECT_EQ(state.cueFrames.items(), QStringList{"5"});
  EXPECT_EQ(state.cueCaptions.items(), QStringList{"five"});
  EXPECT_TRUE(QFileInfo(wd.file("song.krk1")).isSymLink());
  EXPECT_EQ(allFiles(wd.file("kept")), (QStringList{"real1", "real2"}));
}

}  // namespace
}  // namespace tunorama
