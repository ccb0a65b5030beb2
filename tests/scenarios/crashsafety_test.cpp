// SPDX-License-Identifier: GPL-3.0-or-later
// The program killed (SIGKILL) at random moments while it saves: a playlist
// of thousands of entries and a cue pair, over and over. Every file it was
// replacing must afterwards hold either the whole old or the whole new
// content, never a cut one.
#include "app/playercore.h"
#include "karaoke/cuestore.h"
#include "playlist/playlistfile.h"
#include "support/fakeengine.h"
#include "support/testutil.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QRandomGenerator>

using namespace tunorama;
using namespace tunorama::test;

namespace {

// Fills the playlist and the cue lists with one of two versions.
void fill(MainWindowState& s, int version) {
  s.trackNames.clear();
  s.trackDirs.clear();
  for (int i = 0; i < 5000; ++i) {
    s.trackNames.append(QStringLiteral("v%1 track %2.mp3").arg(version).arg(i));
    s.trackDirs.append(QStringLiteral("/music/album %1/").arg(i % 50));
  }
  s.cueFrames.clear();
  s.cueCaptions.clear();
  for (int i = 0; i < 2000; ++i) {
    s.cueFrames.append(QString::number(i + version));
    s.cueCaptions.append(QStringLiteral("version %1 line %2").arg(version).arg(i));
  }
}

}  // namespace

TEST(CrashSafety, AKillDuringASaveLeavesEveryFileWholeOldOrWholeNew) {
  TempDir wd(true);
  FakeEngine engine;
  FakePrompt prompt;
  FakePump pump;
  PlayerCore core(engine, prompt, pump);
  const PlaylistLocation at{wd.path(), QStringLiteral("big.ply")};
  const QString base = QStringLiteral("song.mp3.krk");

  // The two versions' bytes, as a complete save writes them.
  QByteArray playlist[2], frames[2], captions[2];
  for (int v = 0; v < 2; ++v) {
    fill(core.state, v);
    ASSERT_EQ(savePlaylist(core.state, at).status, PlaylistSaveStatus::Saved);
    ASSERT_TRUE(core.cues().saveCues(base).ok);
    playlist[v] = *readBytes(wd.file("big.ply"));
    frames[v] = *readBytes(wd.file(base + "1"));
    captions[v] = *readBytes(wd.file(base + "2"));
  }
  ASSERT_NE(playlist[0], playlist[1]);

  QRandomGenerator random(20261213);
  int kills = 0, filesChecked = 0, mixedPairs = 0;
  for (int round = 0; round < 40; ++round) {
    std::fflush(nullptr);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      // Saves both versions in turn until it is killed.
      for (int v = 0;; v ^= 1) {
        fill(core.state, v);
        savePlaylist(core.state, at);
        core.cues().saveCues(base);
      }
    }
    ::usleep(random.bounded(20000, 150000));
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status));
    ++kills;
    const auto p = readBytes(wd.file("big.ply")), f = readBytes(wd.file(base + "1")),
               c = readBytes(wd.file(base + "2"));
    ASSERT_TRUE(p && f && c);
    EXPECT_TRUE(*p == playlist[0] || *p == playlist[1]) << "playlist cut in round " << round;
    EXPECT_TRUE(*f == frames[0] || *f == frames[1]) << "frames cut in round " << round;
    EXPECT_TRUE(*c == captions[0] || *c == captions[1]) << "captions cut in round " << round;
    filesChecked += 3;
    mixedPairs += (*f == frames[0]) != (*c == captions[0]);
  }
  std::printf("SIGKILL during saves: %d kills, %d files checked, none cut; %d cue pairs caught between "
              "their two replacements\n",
              kills, filesChecked, mixedPairs);
}
