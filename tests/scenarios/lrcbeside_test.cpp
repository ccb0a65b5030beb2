// SPDX-License-Identifier: GPL-3.0-or-later
// Cues that travel as LRC files beside the songs, through the wired core:
// timed here and shown in another working directory, read from another
// program's file without that file ever changing, and nothing of it while
// the option is off.
#include "app/playercore.h"
#include "app/session.h"
#include "playlist/playlistedit.h"
#include "support/headlessprogram.h"
#include "support/testutil.h"

#include <QDir>
#include <gtest/gtest.h>

using namespace tunorama;
using namespace tunorama::test;

namespace {

// One run of the program in its own working directory, with song.mp3 and
// other.mp3 of the music folder in its playlist.
struct ProgramRun : HeadlessProgram {
  TempDir wd{true};

  ProgramRun(const QString& musicDir, bool lrcBesideSongs = true) {
    s().lrcBesideSongs = lrcBesideSongs;
    addTrack(s(), "song.mp3", musicDir);
    addTrack(s(), "other.mp3", musicDir);
    s().clickToPlay = false;
  }
  // Selects song.mp3, then ticks Karaoke: its cues come up.
  void showSongsCues() {
    s().selectedTrack.set(0);
    s().karaokeMode = true;
  }
  void stamp(const QString& frame, const QString& caption) {
    s().frameText = frame;
    s().pendingCaption = caption;
    core.lyrics().addCue();
  }
  QStringList cueFilesHere() const {
    return QDir(wd.path()).entryList({"*.krk?"}, QDir::Files | QDir::Hidden);
  }
};

const QByteArray kForeign =
    "\xEF\xBB\xBF[ti:Song]\r\n[ar:Someone]\r\n[offset:+500]\r\n"
    "[00:10.20][00:40.00]Chorus line\r\n[00:05.70]<00:05.70>First <00:06.10>line\r\n";

TEST(LrcBesideSongs, CuesTimedHereAreShownInAFreshWorkingDirectory) {
  TempDir music;
  {
    ProgramRun first(music.slashed());
    first.showSongsCues();
    ASSERT_EQ(first.s().cueFrames.size(), 0);
    first.stamp("3", "one");
    first.stamp("7", "");
    first.stamp("75", QStringLiteral(u"drei – three"));
    EXPECT_TRUE(first.closeCompletes());
    EXPECT_EQ(first.prompt.informed, 0);
    EXPECT_EQ(first.cueFilesHere(), (QStringList{"song.mp3.krk1", "song.mp3.krk2"}));
  }
  EXPECT_EQ(readBytes(music.file("song.lrc")),
            "[ti:song]\r\n[re:Tunorama]\r\n[00:03.00]one\r\n[00:07.00]\r\n[01:15.00]drei \xE2\x80\x93 three\r\n");

  ProgramRun second(music.slashed());
  second.showSongsCues();
  EXPECT_EQ(second.s().cueFrames.items(), (QStringList{"3", "7", "75"}));
  EXPECT_EQ(second.s().cueCaptions.items(), (QStringList{"one", "", QStringLiteral(u"drei – three")}));
  // Shown as the program's own cues: the frame's second brings up its caption.
  second.s().positionText = "75";
  second.core.cues().lookupCaption(second.s().positionText);
  EXPECT_EQ(second.s().captionDisplay.get(), QStringLiteral(u"drei – three"));

  // Unchanged, they are written nowhere: no cue files, the LRC file as it was.
  const QByteArray lrc = readBytes(music.file("song.lrc")).value_or("");
  second.s().selectedTrack.set(1);
  EXPECT_TRUE(second.closeCompletes());
  EXPECT_EQ(second.cueFilesHere(), QStringList());
  EXPECT_EQ(readBytes(music.file("song.lrc")), lrc);
}

TEST(LrcBesideSongs, AnotherProgramsFileIsReadAndNeverChanged) {
  TempDir music;
  ASSERT_TRUE(writeBytes(music.file("song.lrc"), kForeign));
  ASSERT_TRUE(writeBytes(music.file("other.lrc"), "[00:01.00]theirs too\n"));
  ProgramRun run(music.slashed());
  run.showSongsCues();
  // Each line's time to the hundredth, its frame the second the tick shows then.
  EXPECT_EQ(run.s().cueFrames.items(), (QStringList{"5", "10", "40"}));
  EXPECT_EQ(run.s().cueTimes.items(), (QStringList{"520", "970", "3950"}));
  EXPECT_EQ(run.s().cueCaptions.items(), (QStringList{"First line", "Chorus line", "Chorus line"}));

  run.stamp("50", "new");
  // Moving on saves song.mp3's cues to its cue files; its LRC file stays.
  run.s().selectedTrack.set(1);
  EXPECT_EQ(readBytes(run.wd.file("song.mp3.krk1")), "5\r\n10\r\n40\r\n50\r\n");
  EXPECT_EQ(readBytes(run.wd.file("song.mp3.krk3")), "520\r\n970\r\n3950\r\n\r\n");
  EXPECT_EQ(readBytes(run.wd.file("song.mp3.krk2")), "First line\r\nChorus line\r\nChorus line\r\nnew\r\n");
  EXPECT_EQ(readBytes(music.file("song.lrc")), kForeign);
  EXPECT_EQ(run.prompt.informed, 0) << "told on the player message line, no box";
  EXPECT_TRUE(run.s().playerMessage.get().contains(music.file("song.lrc"))) << run.s().playerMessage.get().toStdString();

  // other.mp3's file is another program's too: told once a run, not again.
  EXPECT_EQ(run.s().cueCaptions.items(), QStringList{"theirs too"});
  run.stamp("2", "mine");
  EXPECT_TRUE(run.closeCompletes());
  EXPECT_EQ(readBytes(run.wd.file("other.mp3.krk2")), "theirs too\r\nmine\r\n");
  EXPECT_EQ(readBytes(music.file("other.lrc")), "[00:01.00]theirs too\n");
  EXPECT_TRUE(run.s().playerMessage.get().contains(music.file("song.lrc"))) << "told once a run";
}

TEST(LrcBesideSongs, TheProgramsOwnCueFilesComeFirst) {
  TempDir music;
  ASSERT_TRUE(writeBytes(music.file("song.lrc"), "[00:01.00]from lrc\n"));
  ProgramRun run(music.slashed());
  ASSERT_TRUE(writeBytes(run.wd.file("song.mp3.krk1"), "4\r\n"));
  ASSERT_TRUE(writeBytes(run.wd.file("song.mp3.krk2"), "from krk\r\n"));
  run.showSongsCues();
  EXPECT_EQ(run.s().cueCaptions.items(), QStringList{"from krk"});
}

TEST(LrcBesideSongs, AFolderThatCannotBeWrittenIsToldOnceAndTheCueFilesAreSaved) {
  TempDir music;
  const QString gone = music.file("gone/");  // the folder is not there
  ProgramRun run(gone);
  run.showSongsCues();
  run.stamp("1", "a");
  run.s().selectedTrack.set(1);
  run.stamp("2", "b");
  EXPECT_TRUE(run.closeCompletes());
  EXPECT_EQ(readBytes(run.wd.file("song.mp3.krk2")), "a\r\n");
  EXPECT_EQ(readBytes(run.wd.file("other.mp3.krk2")), "b\r\n");
  EXPECT_EQ(run.prompt.informed, 0);
  EXPECT_TRUE(run.s().playerMessage.get().contains(gone + "song.lrc")) << run.s().playerMessage.get().toStdString();
}

// With the option off the program reads and writes no LRC file at all.
TEST(LrcBesideSongs, OffReadsAndWritesNone) {
  TempDir music;
  ASSERT_TRUE(writeBytes(music.file("song.lrc"), "[re:Tunorama]\n[00:01.00]ours\n"));
  ProgramRun run(music.slashed(), false);
  run.showSongsCues();
  EXPECT_EQ(run.s().cueFrames.size(), 0);
  run.stamp("1", "a");
  run.s().selectedTrack.set(1);
  run.stamp("2", "b");
  EXPECT_TRUE(run.closeCompletes());
  EXPECT_EQ(run.cueFilesHere(), (QStringList{"other.mp3.krk1", "other.mp3.krk2", "song.mp3.krk1", "song.mp3.krk2"}));
  EXPECT_EQ(readBytes(music.file("song.lrc")), "[re:Tunorama]\n[00:01.00]ours\n");
  EXPECT_EQ(QDir(music.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"song.lrc"});
  EXPECT_EQ(run.prompt.informed, 0);
}

}  // namespace
