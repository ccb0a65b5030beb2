// SPDX-License-Identifier: GPL-3.0-or-later
// Cues stamped by the user are not lost at the edges of a run: saved on their
// own a second after the last edit, never saved over files that were read
// only in part, never written into an LRC file that is not ours any more,
// and a question (Remove All, New) acts only on what it asked about while
// AutoPlay and handed-over files go on under its box. Driven through the
// wired core with the recording engine and real files.
#include "app/playercore.h"
#include "app/session.h"
#include "karaoke/lrcfile.h"
#include "playlist/playlistedit.h"
#include "support/eventloop.h"
#include "support/headlessprogram.h"
#include "support/testutil.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

using namespace tunorama;
using namespace tunorama::test;

namespace {

struct Rig : HeadlessProgram {
  TempDir wd{true};
  void add(const QString& name, const QString& dir = {}) { addTrack(s(), name, dir.isEmpty() ? wd.slashed() : dir); }
  void select(const QString& name) { ASSERT_TRUE(s().selectedTrack.set(int(s().trackNames.items().indexOf(name)))); }
  void stamp(const QString& frame, const QString& caption) {
    s().frameText = frame;
    s().pendingCaption = caption;
    core.lyrics().addCue();
  }
};

bool runEventsUntil(const std::function<bool()>& done, int ms) {
  const QDeadlineTimer deadline(ms);
  while (!done()) {
    if (deadline.hasExpired()) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  }
  return true;
}

TEST(KeepingCues, ChangedCuesAreSavedASecondAfterTheLastEditWithoutAnyClose) {
  ensureApp();
  Rig r;
  r.add("song.mp3");
  r.s().clickToPlay = false;
  r.select("song.mp3");
  r.s().karaokeMode = true;
  r.stamp("3", "one");
  EXPECT_FALSE(QFile::exists(r.wd.file("song.mp3.krk1"))) << "saved at once, not after the edits pause";
  ASSERT_TRUE(r.core.cues().autosavePending());
  ASSERT_TRUE(runEventsUntil([&] { return !r.core.cues().autosavePending(); }, 10000));
  EXPECT_EQ(readBytes(r.wd.file("song.mp3.krk1")), "3\r\n");
  EXPECT_EQ(readBytes(r.wd.file("song.mp3.krk2")), "one\r\n");
  EXPECT_FALSE(r.core.cues().hasUnsavedChanges());

  // Unchanged cues are never written: a reload and a wait write nothing.
  const QStringList before = snapshotDir(r.wd.path());
  r.select("song.mp3");
  runFor(1500);
  EXPECT_EQ(snapshotDir(r.wd.path()), before);
}

TEST(KeepingCues, ListsReadOnlyInPartAreNeverSavedOverTheirFiles) {
  struct Case {
    const char* what;
    std::function<void(const TempDir&)> make;
  };
  const Case cases[] = {
      {"more lines than a list holds",
       [](const TempDir& wd) {
         QByteArray frames, captions;
         for (int i = 0; i < 40000; ++i) {
           frames += QByteArray::number(i) + "\r\n";
           captions += "line " + QByteArray::number(i) + "\r\n";
         }
         writeBytes(wd.file("song.mp3.krk1"), frames);
         writeBytes(wd.file("song.mp3.krk2"), captions);
       }},
      {"a captions file that cannot be read",
       [](const TempDir& wd) {
         writeBytes(wd.file("song.mp3.krk1"), "1\r\n2\r\n");
         QDir(wd.path()).mkdir("song.mp3.krk2");
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Rig r;
    c.make(r.wd);
    const QStringList before = snapshotDir(r.wd.path());
    r.add("song.mp3");
    r.s().clickToPlay = false;
    r.select("song.mp3");
    r.s().karaokeMode = true;
    EXPECT_FALSE(r.s().cueEditBlock.isEmpty());

    const QStringList frames = r.s().cueFrames.items();
    r.stamp("9", "stamped");
    r.core.lyrics().removeCue();
    r.core.lyrics().clearCues();
    EXPECT_EQ(r.s().cueFrames.items(), frames) << "no editing command changes the lists";
    EXPECT_EQ(r.prompt.asked, 0);
    EXPECT_EQ(r.s().playerMessage.get(), r.s().cueEditBlock);
    EXPECT_TRUE(r.s().playerMessage.get().contains("could not be read whole"));
    EXPECT_TRUE(r.closeCompletes());
    EXPECT_EQ(snapshotDir(r.wd.path()).filter("krk"), before.filter("krk"));
  }
}

TEST(KeepingCues, OurLrcFileIsReplacedOnlyWhileItHoldsWhatWeWrote) {
  TempDir x, y;
  const QByteArray ours = "[ti:song]\r\n[re:Tunorama]\r\n[00:02.00]ours\r\n";
  struct Case {
    const char* what;
    std::function<void(Rig&)> act;
    QByteArray lrcBefore;
    QString lrcPath;  // the LRC file that must keep lrcBefore
  };
  const Case cases[] = {
      {"the same song name in another folder",
       [&](Rig& r) {
         // song.mp3 of folder x is timed; folder y's song.lrc is ours, made
         // for y's song.
         r.add("song.mp3", y.slashed());
         r.add("song.mp3", x.slashed());
         r.s().selectedTrack.set(0);
         r.s().karaokeMode = true;
         r.s().selectedTrack.set(1);
         r.stamp("5", "x's line");
         // Back on y's song, the lists hold the cue files of that name,
         // which are x's: a stamp must not put them into y's LRC file.
         r.s().selectedTrack.set(0);
         r.stamp("7", "more");
         r.session.shutDown({});
       },
       ours, y.file("song.lrc")},
      {"our file edited in another program that kept our header",
       [&](Rig& r) {
         r.add("song.mp3", y.slashed());
         r.s().selectedTrack.set(0);
         r.s().karaokeMode = true;
         r.stamp("5", "new");
         r.session.shutDown({});
       },
       "[ti:song]\r\n[re:Tunorama]\r\n[ar:Someone]\r\n[offset:+250]\r\n[00:02.00]<00:02.00>ours\r\n"
       "[00:03.00]added\r\n",
       y.file("song.lrc")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Rig r;
    r.s().clickToPlay = false;
    writeBytes(y.file("song.lrc"), c.lrcBefore);
    c.act(r);
    EXPECT_EQ(readBytes(c.lrcPath), c.lrcBefore);
    EXPECT_TRUE(r.s().playerMessage.get().contains("another program")) << r.s().playerMessage.get().toStdString();
    EXPECT_EQ(r.prompt.informed, 0) << "told on the message line, no box";
    QFile::remove(r.wd.file("song.mp3.krk1"));
    QFile::remove(r.wd.file("song.mp3.krk2"));
  }

  // While it still holds exactly what we wrote, it follows the cues.
  Rig r;
  r.s().clickToPlay = false;
  writeBytes(y.file("song.lrc"), ours);
  r.add("song.mp3", y.slashed());
  r.s().selectedTrack.set(0);
  r.s().karaokeMode = true;
  ASSERT_EQ(r.s().cueCaptions.items(), QStringList{"ours"});
  r.stamp("5", "more");
  EXPECT_TRUE(r.closeCompletes());
  EXPECT_EQ(readBytes(y.file("song.lrc")), QByteArray(ours + "[00:05.00]more\r\n"));
}

TEST(KeepingCues, TickingLrcBesideSongsOnBringsUpTheOwnersLrcCues) {
  TempDir music;
  writeBytes(music.file("song.lrc"), "[ti:Theirs]\r\n[00:04.00]their line\r\n");
  Rig r;
  r.s().lrcBesideSongs = false;
  r.s().clickToPlay = false;
  r.add("song.mp3", music.slashed());
  r.s().selectedTrack.set(0);
  r.s().karaokeMode = true;
  ASSERT_EQ(r.s().cueFrames.size(), 0);
  r.s().lrcBesideSongs = true;
  EXPECT_EQ(r.s().cueCaptions.items(), QStringList{"their line"});
  r.stamp("6", "mine");
  EXPECT_TRUE(r.closeCompletes());
  EXPECT_EQ(readBytes(music.file("song.lrc")), "[ti:Theirs]\r\n[00:04.00]their line\r\n")
      << "their file is read, never replaced";
  EXPECT_EQ(readBytes(r.wd.file("song.mp3.krk2")), "their line\r\nmine\r\n");
}

// What a modal question's box lets run under it, as the window's tick and
// AutoPlay or the session bus would.
struct Underneath {
  const char* what;
  std::function<void(Rig&)> run;
};

TEST(KeepingCues, RemoveAllAnsweredYesActsOnlyOnTheListsItAskedAbout) {
  const Underneath cases[] = {
      {"AutoPlay moves on to the next song",
       [](Rig& r) {
         r.s().autoPlay = true;
         r.engine.playState = PlayState::Stopped;
         r.core.tick().onPlayerNotify();
       }},
      {"a cue is added", [](Rig& r) { r.stamp("8", "late"); }},
  };
  for (const Underneath& c : cases) {
    SCOPED_TRACE(c.what);
    Rig r;
    writeBytes(r.wd.file("a.wav.krk1"), "1\r\n");
    writeBytes(r.wd.file("a.wav.krk2"), "ay\r\n");
    writeBytes(r.wd.file("c.wav.krk1"), "3\r\n");
    writeBytes(r.wd.file("c.wav.krk2"), "sea\r\n");
    r.add("a.wav");
    r.add("c.wav");
    r.s().karaokeMode = true;
    r.select("a.wav");
    const QStringList before = snapshotDir(r.wd.path());
    r.prompt.answer = true;
    r.prompt.whileAsking = [&] { c.run(r); };
    r.core.lyrics().clearCues();
    EXPECT_EQ(r.prompt.asked, 1);
    EXPECT_GT(r.s().cueFrames.size(), 0) << "Yes removed nothing";
    r.prompt.whileAsking = {};
    r.session.shutDown({});
    EXPECT_EQ(snapshotDir(r.wd.path()).filter("c.wav.krk"), before.filter("c.wav.krk"));
  }
}

TEST(KeepingCues, NewAnsweredYesKeepsAPlaylistThatChangedUnderItsQuestion) {
  Rig r;
  r.add("a.wav");
  r.prompt.answer = true;
  r.prompt.whileAsking = [&] { r.core.openFiles({r.wd.file("b.wav")}); };
  writeBytes(r.wd.file("b.wav"), "RIFF");
  r.core.newPlaylist();
  EXPECT_EQ(r.s().trackNames.items(), (QStringList{"a.wav", "b.wav"}));
  r.prompt.whileAsking = {};
  r.core.newPlaylist();
  EXPECT_EQ(r.s().trackNames.size(), 0);
}

}  // namespace
