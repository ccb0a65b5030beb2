// SPDX-License-Identifier: GPL-3.0-or-later
// Track selection and transport against a recording engine, through the whole
// wired core so that the nested handler chains run as in the program.
#include "app/playercore.h"
#include "support/fakeengine.h"
#include "support/testutil.h"

#include <gtest/gtest.h>

using namespace tunorama;
using namespace tunorama::test;

namespace {

class TransportTest : public ::testing::Test {
 protected:
  FakeEngine engine;
  FakePrompt prompt;
  FakePump pump;
  PlayerCore core{engine, prompt, pump};
  MainWindowState& s = core.state;

  void addTracks(std::initializer_list<const char*> names) {
    for (const char* n : names) {
      s.trackNames.append(QString::fromLatin1(n));
      s.trackDirs.append(QStringLiteral("/m/"));
    }
  }
  int opened(const char* name) const { return engine.count(QStringLiteral("setFileName(/m/%1)").arg(name)); }
  int rearms() const { return engine.count("setRearmFlag(false)"); }
};

struct SelectCase {
  const char* what;
  bool clickToPlay;
  int selectedBefore;  // -1: nothing selected
  void (*command)(PlayerCore&);
  int expectSelected;
  const char* expectOpened;
  int opens, plays, rearms;
};

const SelectCase kSelectCases[] = {
    {"click k with Click to play", true, -1, [](PlayerCore& c) { c.state.selectedTrack.set(1); }, 1, "b",
     1, 1, 3},
    {"click k without Click to play", false, -1, [](PlayerCore& c) { c.state.selectedTrack.set(1); },
     1, "b", 0, 0, 0},
    {"click the first entry passes -1", true, 2, [](PlayerCore& c) { c.state.selectedTrack.set(0); }, 0,
     "a", 1, 1, 3},
    {"Next with Click to play", true, 0, [](PlayerCore& c) { c.transport().nextTrack(); }, 1, "b", 2, 2, 5},
    {"Next without Click to play", false, 0, [](PlayerCore& c) { c.transport().nextTrack(); }, 1, "b", 1,
     1, 2},
    {"Next on the last wraps to the first", false, 2, [](PlayerCore& c) { c.transport().nextTrack(); }, 0,
     "a", 1, 1, 2},
    {"Previous with Click to play", true, 2, [](PlayerCore& c) { c.transport().previousTrack(); }, 1, "b",
     2, 2, 3},
    {"Previous on the first wraps to the last", false, 0,
     [](PlayerCore& c) { c.transport().previousTrack(); }, 2, "c", 1, 1, 0},
    {"Play plays currentTrack only", true, 1, [](PlayerCore& c) { c.transport().playCurrent(); }, 1, "b", 1,
     1, 0},
};

}  // namespace

TEST_F(TransportTest, SelectionAndTransportCallSequences) {
  for (const auto& c : kSelectCases) {
    SCOPED_TRACE(c.what);
    engine.calls.clear();
    s.trackNames.clear();
    s.trackDirs.clear();
    addTracks({"a", "b", "c"});
    s.clickToPlay = false;
    if (c.selectedBefore >= 0) s.selectedTrack.set(c.selectedBefore);
    s.currentTrack = std::max(c.selectedBefore, 0);
    s.clickToPlay = c.clickToPlay;
    engine.calls.clear();

    c.command(core);

    EXPECT_EQ(s.selectedTrack, c.expectSelected);
    EXPECT_EQ(s.currentTrack, c.expectSelected);
    EXPECT_EQ(opened(c.expectOpened), c.opens);
    EXPECT_EQ(engine.countPrefix("setFileName"), c.opens);
    EXPECT_EQ(engine.count("play()"), c.plays);
    EXPECT_EQ(rearms(), c.rearms);
  }
}

TEST_F(TransportTest, OneEntryPlaylistRestartsWithoutReselecting) {
  addTracks({"only"});
  s.karaokeMode = true;
  s.selectedTrack.set(0);
  const int loadsBefore = engine.count("setFileName(/m/only)");
  s.cueFrames.append("7");  // a reload would replace this
  core.transport().nextTrack();
  core.transport().previousTrack();
  EXPECT_EQ(s.selectedTrack, 0);
  EXPECT_EQ(s.currentTrack, 0);
  EXPECT_EQ(engine.count("setFileName(/m/only)") - loadsBefore, 2);
  EXPECT_EQ(s.cueFrames.items(), QStringList{"7"});
}

TEST_F(TransportTest, EmptyPlaylistOpensNothing) {
  core.transport().nextTrack();
  EXPECT_EQ(s.currentTrack, 0);
  core.transport().previousTrack();
  EXPECT_EQ(s.currentTrack, -1);
  core.transport().playCurrent();
  EXPECT_EQ(s.selectedTrack, -1);
  EXPECT_EQ(engine.countPrefix("setFileName"), 0);
  EXPECT_EQ(engine.count("play()"), 3);  // play() acts on whatever is open
}

TEST_F(TransportTest, CurrentTrackPastTheEndAfterRemovals) {
  addTracks({"a", "b", "c", "d"});
  s.clickToPlay = false;
  s.selectedTrack.set(3);
  s.selectedTrack.set(-1);
  s.currentTrack = 3;
  s.trackNames.removeAt(3);
  s.trackDirs.removeAt(3);
  s.trackNames.removeAt(2);
  s.trackDirs.removeAt(2);

  core.transport().nextTrack();  // wraps at once
  EXPECT_EQ(s.currentTrack, 0);
  EXPECT_EQ(opened("a"), 1);

  s.currentTrack = 4;
  s.selectedTrack.set(0);
  s.currentTrack = 4;
  engine.calls.clear();
  core.transport().previousTrack();  // 3: no entry, nothing selected or opened
  EXPECT_EQ(s.currentTrack, 3);
  EXPECT_EQ(s.selectedTrack, 0);
  EXPECT_EQ(engine.countPrefix("setFileName"), 0);
  core.transport().previousTrack();
  core.transport().previousTrack();
  EXPECT_EQ(s.currentTrack, 1);
  EXPECT_EQ(s.selectedTrack, 1);
  EXPECT_EQ(opened("b"), 1);
}

TEST_F(TransportTest, OnTrackSelectedAbandonsAtItsFirstFailure) {
  addTracks({"a", "b"});
  engine.failing = {"setRearmFlag"};
  s.selectedTrack.set(1);
  EXPECT_EQ(s.currentTrack, 0);  // left at selected - 1
  EXPECT_EQ(engine.countPrefix("setFileName"), 0);
  EXPECT_EQ(engine.count("play()"), 0);

  // The inner Next skips its own failures and never ends the handler.
  engine.failing = {"setFileName"};
  engine.calls.clear();
  s.selectedTrack.set(0);
  EXPECT_EQ(s.currentTrack, 0);
  EXPECT_EQ(engine.count("play()"), 1);
}

TEST_F(TransportTest, KaraokeModeLoadsTheSelectedEntrysCues) {
  TempDir dir(true);
  writeBytes(dir.file("song.mp3.krk1"), "3\r\n");
  writeBytes(dir.file("song.mp3.krk2"), "Hello\r\n");
  addTracks({"song.mp3", "other.mp3"});
  s.clickToPlay = false;

  s.selectedTrack.set(0);  // karaoke off: the lists keep their contents
  EXPECT_EQ(s.cueFrames.size(), 0);
  s.karaokeMode = true;
  s.selectedTrack.set(1);
  s.selectedTrack.set(0);
  EXPECT_EQ(s.cueBase, "song.mp3.krk");
  EXPECT_EQ(s.cueFrames.items(), QStringList{"3"});
  EXPECT_EQ(s.cueCaptions.items(), QStringList{"Hello"});
}

TEST_F(TransportTest, VolumeAndMuteFollowTheEngine) {
  core.transport().volumeDown();
  core.transport().volumeDown();
  core.transport().volumeUp();
  EXPECT_EQ(engine.volume, -500);
  core.transport().volumeUp();
  core.transport().volumeUp();  // +500 refused by the engine: stays
  EXPECT_EQ(engine.volume, 0);

  core.transport().toggleMute();
  EXPECT_TRUE(engine.muted);
  EXPECT_TRUE(s.muted.get());
  core.transport().toggleMute();
  EXPECT_FALSE(engine.muted);
  EXPECT_FALSE(s.muted.get());

  // An unreadable mute state counts as muted: the command unmutes.
  engine.muted = true;
  s.muted = true;
  engine.failing = {"getMute", "getVolume"};
  core.transport().toggleMute();
  EXPECT_FALSE(engine.muted);
  EXPECT_FALSE(s.muted.get());
  engine.calls.clear();
  core.transport().volumeUp();  // a failed read writes nothing
  EXPECT_EQ(engine.countPrefix("setVolume"), 0);

  for (double r : {2.0, 1.0, 0.5}) core.transport().setSpeed(r);
  EXPECT_EQ(engine.calls.mid(engine.calls.size() - 3),
            (QStringList{"setRate(2)", "setRate(1)", "setRate(0.5)"}));
}

TEST_F(TransportTest, AuthoredCuesAreSavedWhenAutoPlayMovesOn) {
  for (const bool authored : {true, false}) {
    SCOPED_TRACE(authored ? "authored" : "nothing authored");
    TempDir dir(true);
    s.trackNames.clear();
    s.trackDirs.clear();
    addTracks({"a.mp3", "b.mp3"});
    s.clickToPlay = false;
    s.karaokeMode = true;
    s.selectedTrack.set(0);  // a.mp3 has no cue files: the lists are empty
    if (authored) core.lyrics().addCue();
    s.autoPlay = true;
    engine.playState = PlayState::Stopped;
    core.tick().onPlayerNotify();  // the end of a.mp3: AutoPlay selects b.mp3
    ASSERT_EQ(s.selectedTrack, 1);
    EXPECT_EQ(readBytes(dir.file("a.mp3.krk1")).has_value(), authored);
    if (authored) {
      EXPECT_EQ(readBytes(dir.file("a.mp3.krk1")), QByteArray("0\r\n"));
      EXPECT_EQ(readBytes(dir.file("a.mp3.krk2")), QByteArray("Testing 123\r\n"));
    }
    s.selectedTrack.set(-1);
    s.karaokeMode = false;
  }
}

// An entry that cannot be opened is told in the window until another entry
// opens, and AutoPlay passes over it in the direction the user was moving.
TEST_F(TransportTest, AutoPlayPassesOverBadEntriesTheWayTheUserMoves) {
  addTracks({"a.mp3", "bad.mp3", "c.mp3", "d.mp3"});
  engine.badFiles << "/m/bad.mp3";
  s.autoPlay = true;
  for (const bool clickToPlay : {false, true}) {
    SCOPED_TRACE(clickToPlay);
    s.clickToPlay = clickToPlay;
    s.selectedTrack.set(2);
    s.currentTrack = 2;
    engine.deliverNotifications();

    core.transport().previousTrack();  // onto the bad entry
    EXPECT_EQ(s.currentTrack, 1);
    EXPECT_EQ(s.playerMessage.get(), "Cannot play bad.mp3");
    engine.playState = PlayState::Stopped;
    core.tick().onPlayerNotify();  // the failed open counts as a stop
    EXPECT_EQ(s.currentTrack, 0) << "went back past the bad entry, not forward again";
    EXPECT_EQ(s.selectedTrack.get(), 0);
    EXPECT_EQ(s.playerMessage.get(), "");

    // Going forward, AutoPlay passes over it forward.
    core.transport().nextTrack();
    EXPECT_EQ(s.currentTrack, 1);
    EXPECT_EQ(s.playerMessage.get(), "Cannot play bad.mp3");
    engine.playState = PlayState::Stopped;
    core.tick().onPlayerNotify();
    EXPECT_EQ(s.currentTrack, 2);
    EXPECT_EQ(s.playerMessage.get(), "");

    // A track that ends after Previous moved to it goes on forward as always.
    core.transport().previousTrack();
    core.transport().previousTrack();
    EXPECT_EQ(s.currentTrack, 0);
    engine.playState = PlayState::Stopped;
    core.tick().onPlayerNotify();
    EXPECT_EQ(s.currentTrack, 1);
  }
}

// Play on an entry that cannot be opened says so, with AutoPlay off too.
// Play after a pause goes on from the held place only while the engine
// still holds that entry and it is still the current one.
struct PauseCase {
  const char* what;
  void (*between)(PlayerCore&);  // runs between Pause and Play
  bool resumes;
};

const PauseCase kPauseCases[] = {
    {"Play right after Pause", [](PlayerCore&) {}, true},
    {"a second Pause changes nothing", [](PlayerCore& c) { c.transport().pausePlayback(); }, true},
    {"Stop in between", [](PlayerCore& c) { c.transport().stopPlayback(); }, false},
    {"another entry selected", [](PlayerCore& c) { c.state.selectedTrack.set(2); }, false},
    {"the entry removed, another in its place",
     [](PlayerCore& c) {
       c.state.trackNames.removeAt(1);
       c.state.trackDirs.removeAt(1);
     },
     false},
};

TEST_F(TransportTest, PlayAfterPauseResumesTheHeldEntryOnly) {
  for (const PauseCase& c : kPauseCases) {
    SCOPED_TRACE(c.what);
    s.trackNames.clear();
    s.trackDirs.clear();
    addTracks({"a.mp3", "b.mp3", "c.mp3"});
    s.clickToPlay = false;
    s.selectedTrack.set(1);
    core.transport().playCurrent();
    engine.position = 5;
    engine.calls.clear();

    core.transport().pausePlayback();
    EXPECT_EQ(engine.count("pause()"), 1);
    EXPECT_EQ(engine.playState, PlayState::Paused);
    c.between(core);
    engine.calls.clear();
    core.transport().playCurrent();
    EXPECT_EQ(engine.count("play()"), 1);
    EXPECT_EQ(engine.countPrefix("setFileName"), c.resumes ? 0 : 1) << engine.calls.join(' ').toStdString();
    EXPECT_EQ(engine.position, c.resumes ? 5 : 0);
    core.transport().stopPlayback();
  }
}

TEST_F(TransportTest, PauseWithNothingPlayingDoesNothing) {
  addTracks({"a.mp3"});
  s.clickToPlay = false;
  core.transport().pausePlayback();
  EXPECT_EQ(engine.count("pause()"), 0);
  core.transport().playCurrent();  // opens and plays from the start
  EXPECT_EQ(opened("a.mp3"), 1);
  // Next from a pause goes on to the next entry, as from a stop.
  core.transport().pausePlayback();
  core.transport().nextTrack();
  EXPECT_EQ(opened("a.mp3"), 2);
  EXPECT_EQ(engine.playState, PlayState::Playing);
}

TEST_F(TransportTest, PlayOnABadEntryIsTold) {
  addTracks({"bad.mp3", "a.mp3"});
  engine.badFiles << "/m/bad.mp3";
  s.clickToPlay = false;
  s.currentTrack = 0;
  core.transport().playCurrent();
  EXPECT_EQ(s.playerMessage.get(), "Cannot play bad.mp3");
  s.currentTrack = 1;
  core.transport().playCurrent();
  EXPECT_EQ(s.playerMessage.get(), "");
}
