// SPDX-License-Identifier: GPL-3.0-or-later
// The tick, the player notification and the scroll-bar handlers against a
// recording engine, through the wired core.
#include "app/playercore.h"
#include "support/fakeengine.h"
#include "support/testutil.h"

#include <gtest/gtest.h>

using namespace tunorama;
using namespace tunorama::test;

namespace {

class TickTest : public ::testing::Test {
 protected:
  FakeEngine engine;
  FakePrompt prompt;
  FakePump pump;
  PlayerCore core{engine, prompt, pump};
  MainWindowState& s = core.state;
  PlaybackTick& tick = core.tick();
};

}  // namespace

TEST_F(TickTest, BeforeTheFirstNotificationEveryTickStopsOrLoops) {
  engine.position = 0;
  tick.onTick();
  EXPECT_EQ(engine.count("stop()"), 1);
  s.loopMode = true;
  engine.calls.clear();
  tick.onTick();
  EXPECT_EQ(engine.count("stop()"), 0);
  EXPECT_EQ(engine.count("setPosition(0)"), 1);
}

TEST_F(TickTest, PositionIsRoundedHalvesToEven) {
  engine.duration = 100;
  engine.setFileName("/m/a.mp3");
  tick.onPlayerNotify();
  struct Case {
    double pos;
    int progress;
    const char* text;
  };
  for (const Case c : {Case{2.5, 2, "2"}, Case{3.5, 4, "4"}, Case{7.49, 7, "7"}}) {
    engine.position = c.pos;
    tick.onTick();
    EXPECT_EQ(s.progress, c.progress) << c.pos;
    EXPECT_EQ(s.positionText.get(), c.text);
    EXPECT_EQ(s.frameText.get(), c.text);
  }
}

TEST_F(TickTest, PlayWindowAndLoop) {
  engine.duration = 60;
  tick.onPlayerNotify();
  s.selStart.set(10);
  s.selEnd.set(20);

  engine.position = 3;  // before the window: seek to its start
  tick.onTick();
  EXPECT_EQ(engine.position, 10);
  EXPECT_EQ(s.progress, 10);

  engine.position = 20;  // at its end: stop without Loop
  engine.playState = PlayState::Playing;
  tick.onTick();
  EXPECT_EQ(engine.playState, PlayState::Stopped);

  s.loopMode = true;
  engine.position = 25;  // with Loop: back to the start
  tick.onTick();
  EXPECT_EQ(engine.position, 10);

  s.selStart.set(30);  // start at or above the end: every tick seeks to the start
  engine.calls.clear();
  tick.onTick();
  EXPECT_GE(engine.count("setPosition(30)"), 1);
}

TEST_F(TickTest, UnreadablePositionCountsAsOutsideTheWindow) {
  engine.duration = 60;
  tick.onPlayerNotify();
  s.selStart.set(5);
  s.progress.set(8);
  engine.failing = {"getPosition"};
  engine.calls.clear();
  tick.onTick();
  EXPECT_EQ(engine.count("setPosition(5)"), 1);
  EXPECT_EQ(engine.count("stop()"), 1);
  EXPECT_EQ(s.progress, 8);
  EXPECT_EQ(s.positionText.get(), "8");
}

TEST_F(TickTest, NotificationFitsTheBarsAndMovesSelectEnd) {
  s.selStart.set(500);
  s.selEnd.set(400);
  engine.duration = 200.5;  // rounds to 200
  engine.setFileName("/m/a.mp3");
  tick.onPlayerNotify();
  for (const BoundedValue* b : {&s.progress, &s.selStart, &s.selEnd}) EXPECT_EQ(b->upper(), 200);
  EXPECT_EQ(s.selStart, 200);  // pulled down by the lower bound
  EXPECT_EQ(s.selStartText.get(), "200");
  EXPECT_EQ(s.selEnd, 200);
  EXPECT_EQ(s.selEndText.get(), "200");
  EXPECT_EQ(engine.count("setSelectionEnd(200)"), 1);

  // A stop of the same file keeps the play window the user set.
  s.selEnd.set(50);
  engine.playState = PlayState::Stopped;
  tick.onPlayerNotify();
  EXPECT_EQ(s.selEnd, 50);

  // A track too long for 16 bits leaves the bounds; Select End still moves.
  engine.duration = 32767.5;
  engine.setFileName("/m/b.mp3");
  tick.onPlayerNotify();
  EXPECT_EQ(s.selEnd.upper(), 200);
  EXPECT_EQ(s.selEnd, 200);
}

// The first tick after an open acts on the new file's play window, also when
// the open's notification is still queued behind it; a failed open leaves
// bars that hold nothing instead of the previous track's.
TEST_F(TickTest, TheFirstTickAfterAnOpenSeesTheNewBounds) {
  engine.duration = 60;
  engine.setFileName("/m/long.mp3");
  tick.onPlayerNotify();
  engine.deliverNotifications();
  s.selEnd.set(5);

  engine.duration = 0.3;  // a short track: its whole-second end is 0
  engine.setFileName("/m/short.wav");
  engine.play();
  engine.calls.clear();
  engine.position = 0.1;
  tick.onTick();  // before the notification
  EXPECT_EQ(s.selEnd.upper(), 0);
  EXPECT_EQ(s.selEnd, 0);
  engine.duration = 60;
  engine.setFileName("/m/next.mp3");
  engine.play();
  engine.position = 1.0;
  engine.calls.clear();
  tick.onTick();
  EXPECT_EQ(s.selEnd, 60);
  EXPECT_EQ(engine.count("stop()"), 0) << "stopped at the short track's end";
  EXPECT_EQ(s.positionText.get(), "1");

  engine.failing << "setFileName";
  engine.setFileName("/m/missing.mp3");
  engine.failing.clear();
  engine.failing << "getDuration";
  tick.onTick();
  for (const BoundedValue* b : {&s.progress, &s.selStart, &s.selEnd}) EXPECT_EQ(b->upper(), 0);
}

TEST_F(TickTest, AutoPlayAdvancesOnlyWhenStopped) {
  for (const char* n : {"a", "b"}) {
    s.trackNames.append(n);
    s.trackDirs.append("/m/");
  }
  s.clickToPlay = false;
  struct Case {
    bool autoPlay;
    PlayState playState;
    bool failState;
    bool advances;
  };
  const Case cases[] = {{false, PlayState::Stopped, false, false},
                        {true, PlayState::Playing, false, false},
                        {true, PlayState::Stopped, false, true},
                        {false, PlayState::Playing, true, true}};  // unreadable state: Next either way
  for (const auto& c : cases) {
    s.autoPlay = c.autoPlay;
    engine.playState = c.playState;
    engine.failing.clear();
    if (c.failState) engine.failing = {"getPlayState"};
    engine.calls.clear();
    tick.onPlayerNotify();
    EXPECT_EQ(engine.count("play()"), c.advances ? 1 : 0) << c.autoPlay << int(c.playState);
  }
}

// Loop over a window that reaches the end of the file: when the file ends
// before the tick saw Select End, playback goes back to Select Start and
// plays on; AutoPlay does not move on. A Stop rewinds and is no such end.
TEST_F(TickTest, AnEndOfTheFileInsideALoopWindowIsAnotherPass) {
  s.trackNames.append("a");
  s.trackDirs.append("/m/");
  s.clickToPlay = false;
  s.autoPlay = true;
  struct Case {
    const char* what;
    bool loop;
    double duration;
    double stoppedAt;
    bool loopsBack;
  };
  const Case cases[] = {
      {"window 3..4 of a 4.0 s file", true, 4.0, 4.0, true},
      {"window 3..4 of a 4.3 s file, the tick late", true, 4.3, 4.3, true},
      {"window 3..4 past the end of a 3.6 s file", true, 3.6, 3.6, true},
      {"the user's Stop, rewound", true, 4.0, 0.0, false},
      {"Loop off", false, 4.0, 4.0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    s.loopMode = c.loop;
    engine.duration = c.duration;
    s.selEnd.setUpper(5);
    s.selStart.set(3);
    s.selEnd.set(4);
    engine.position = c.stoppedAt;
    engine.playState = PlayState::Stopped;
    engine.calls.clear();
    tick.onPlayerNotify();
    EXPECT_EQ(engine.count("setPosition(3)"), c.loopsBack ? 1 : 0) << engine.calls.join(' ').toStdString();
    EXPECT_EQ(engine.countPrefix("setFileName"), c.loopsBack ? 0 : 1) << "AutoPlay moves on only after a stop";
    EXPECT_EQ(engine.count("play()"), 1);
  }
}

TEST_F(TickTest, SelectTextBoxesAndBarsFollowEachOther) {
  struct Case {
    const char* startText;
    int start;
    const char* shown;
  };
  // 07 and 3.7 are rewritten as plain whole seconds; non-numbers and values
  // outside the bar's bounds change nothing and stay as typed.
  const Case cases[] = {{"5", 5, "5"},     {"07", 7, "7"},      {"3.7", 4, "4"},
                        {"abc", 4, "abc"}, {"-2", 4, "-2"},     {"40000", 4, "40000"},
                        {"4", 4, "4"}};
  for (const auto& c : cases) {
    s.selStartText = QString::fromLatin1(c.startText);
    EXPECT_EQ(s.selStart, c.start) << c.startText;
    EXPECT_EQ(s.selStartText.get(), c.shown) << c.startText;
  }

  s.selEndText = QStringLiteral("5");  // one character: nothing
  EXPECT_EQ(s.selEnd, 0);
  s.selEndText = QStringLiteral("15");
  EXPECT_EQ(s.selEnd, 15);
  EXPECT_EQ(engine.count("setSelectionEnd(15)"), 1);

  s.selEnd.set(9);  // moving the bar rewrites the box
  EXPECT_EQ(s.selEndText.get(), "9");
}

TEST_F(TickTest, ProgressSeeksOnlyWhenDragged) {
  engine.duration = 60;
  tick.onPlayerNotify();
  engine.calls.clear();
  s.progress.set(20);  // a write from code runs nothing
  EXPECT_EQ(engine.countPrefix("setPosition"), 0);
  tick.seekFromProgress();
  EXPECT_EQ(engine.count("setPosition(20)"), 1);
}

TEST_F(TickTest, TypedPositionGoesToFrameUntilTheNextTick) {
  s.positionText = QStringLiteral("42");
  EXPECT_EQ(s.frameText.get(), "42");
  engine.position = 0;
  s.loopMode = true;
  tick.onTick();
  EXPECT_EQ(s.frameText.get(), "0");
}
