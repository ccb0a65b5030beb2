// SPDX-License-Identifier: GPL-3.0-or-later
// Timing lyric lines through the wired core: what Add stamps, with the
// recording engine standing in for the player.
#include "app/playercore.h"
#include "support/headlessprogram.h"
#include "support/testutil.h"

#include <functional>
#include <vector>

#include <gtest/gtest.h>

using namespace tunorama;
using namespace tunorama::test;

namespace {

// Add takes the engine's position at the press only while the frame box
// holds what the tick wrote there and a track plays or is held; a frame typed
// by hand stays a cue without a precise time.
TEST(CueTiming, AddStampsThePositionOnlyOverTheTicksFrame) {
  struct Case {
    const char* what;
    PlayState playState;
    const char* typed;      // typed into the frame box after the tick, or null
    bool tickAfterTyping;   // the tick writes the box again after the typing
    const char* frame;
    const char* time;
    const char* label;
  } const cases[] = {
      {"playing", PlayState::Playing, nullptr, false, "12", "1235", "12.35"},
      {"held", PlayState::Paused, nullptr, false, "12", "1235", "12.35"},
      {"stopped", PlayState::Stopped, nullptr, false, "11", "", "11"},
      {"typed by hand", PlayState::Playing, "15", false, "15", "", "15"},
      {"typed, then the tick again", PlayState::Playing, "15", true, "12", "1235", "12.35"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir wd(true);
    HeadlessProgram p;
    p.engine.playState = c.playState;
    p.engine.position = 12.347;
    p.s().positionText = "11";  // what the tick showed last
    if (c.typed) p.s().frameText = c.typed;
    if (c.tickAfterTyping) p.s().positionText = "12";
    p.core.lyrics().addCue();
    EXPECT_EQ(p.s().cueFrames.items(), QStringList{c.frame});
    EXPECT_EQ(p.s().cueTimes.items(), QStringList{c.time});
    EXPECT_EQ(p.s().cueLabels.items(), QStringList{c.label});
  }
}

// What the timer sees after a command.
struct Seen {
  QStringList labels, captions, times;
  int selected;
  QString pending;
  bool operator==(const Seen&) const = default;
};

void PrintTo(const Seen& s, std::ostream* os) {
  *os << "labels " << s.labels.join(',').toStdString() << " captions " << s.captions.join(',').toStdString()
      << " times " << s.times.join(',').toStdString() << " selected " << s.selected << " pending "
      << s.pending.toStdString();
}

// Every editing command through the wired core, then Undo back to the start
// and Redo forward to the end: after each step the lists, the selection and
// the pending line (with the cursor behind it) are as they were at that
// step, and the cue files agree once saved.
TEST(CueTiming, EveryCommandUndoesAndRedoes) {
  TempDir wd(true);
  HeadlessProgram p;
  ASSERT_TRUE(writeBytes(wd.file("lyrics.txt"), "one\r\ntwo\r\nthree\r\nfour\r\n"));
  ASSERT_TRUE(p.core.lyrics().loadLyricText(wd.path(), "lyrics.txt"));
  p.engine.playState = PlayState::Playing;
  LyricAuthoring& l = p.core.lyrics();
  const auto at = [&](double seconds, const char* shown) {
    p.engine.position = seconds;
    p.s().positionText = shown;
  };
  const auto seen = [&] {
    return Seen{p.s().cueLabels.items(), p.s().cueCaptions.items(), p.s().cueTimes.items(),
                p.s().selectedCue.get(), p.s().pendingCaption.get()};
  };
  struct Step {
    const char* what;
    std::function<void()> prepare;  // what the timer does before: select, play on
    std::function<void()> run;
    Seen after;
  };
  const auto none = [] {};
  const auto select = [&](int i) { return [&, i] { p.s().selectedCue.set(i); }; };
  const std::vector<Step> steps = {
      {"Start", none, [&] { l.skipLyricLine(); }, {{}, {}, {}, -1, "one"}},
      {"Add at 2.5 s", [&] { at(2.5, "2"); }, [&] { l.addCue(); }, {{"2.50"}, {"one"}, {"250"}, -1, "two"}},
      {"Skip", none, [&] { l.skipLyricLine(); }, {{"2.50"}, {"one"}, {"250"}, -1, "three"}},
      {"Add a typed frame", [&] { p.s().frameText = "5"; }, [&] { l.addCue(); },
       {{"2.50", "5"}, {"one", "three"}, {"250", ""}, -1, "four"}},
      {"Nudge later 0.1 s", select(0), [&] { l.nudgeCue(10); },
       {{"2.60", "5"}, {"one", "three"}, {"260", ""}, 0, "four"}},
      {"Nudge earlier 1 s", none, [&] { l.nudgeCue(-100); },
       {{"1.60", "5"}, {"one", "three"}, {"160", ""}, 0, "four"}},
      {"Nudge a typed frame", select(1), [&] { l.nudgeCue(-10); },
       {{"1.60", "4.90"}, {"one", "three"}, {"160", "490"}, 1, "four"}},
      {"Shift all earlier 0.1 s", none, [&] { l.shiftAllCues(-10); },
       {{"1.50", "4.80"}, {"one", "three"}, {"150", "480"}, 1, "four"}},
      {"Nudge below the start", select(0), [&] { l.nudgeCue(-1000); },
       {{"0.00", "4.80"}, {"one", "three"}, {"0", "480"}, 0, "four"}},
      {"Re-stamp at 61.234 s", [&] { at(61.234, "61"); }, [&] { l.restampCue(); },
       {{"1:01.23", "4.80"}, {"one", "three"}, {"6123", "480"}, 0, "four"}},
      {"Remove", select(1), [&] { l.removeCue(); }, {{"1:01.23"}, {"one"}, {"6123"}, -1, "four"}},
      {"Remove All", none, [&] { l.clearCues(); }, {{}, {}, {}, -1, "four"}},
  };
  std::vector<Seen> before;
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    step.prepare();
    before.push_back(seen());
    step.run();
    EXPECT_EQ(seen(), step.after);
  }
  // Undo brings back what the timer saw when giving the command.
  for (size_t i = steps.size(); i-- > 0;) {
    SCOPED_TRACE(std::string("Undo of ") + steps[i].what);
    EXPECT_TRUE(p.s().canUndoCues.get());
    l.undo();
    EXPECT_EQ(seen(), before[i]);
  }
  EXPECT_FALSE(p.s().canUndoCues.get());
  for (const Step& step : steps) {
    SCOPED_TRACE(std::string("Redo of ") + step.what);
    EXPECT_TRUE(p.s().canRedoCues.get());
    l.redo();
    EXPECT_EQ(seen(), step.after);
  }
  EXPECT_FALSE(p.s().canRedoCues.get());

  // Back to the re-stamped cues, then saved: the files hold what the lists show.
  l.undo();
  l.undo();
  ASSERT_TRUE(p.core.cues().saveChanges());
  EXPECT_EQ(readBytes(".krk1"), "61\r\n5\r\n");
  EXPECT_EQ(readBytes(".krk2"), "one\r\nthree\r\n");
  EXPECT_EQ(readBytes(".krk3"), "6123\r\n480\r\n");
  // Other cues replacing the lists end the history.
  p.core.cues().loadCues("other.krk");
  EXPECT_FALSE(p.s().canUndoCues.get());
  EXPECT_FALSE(p.s().canRedoCues.get());
}

// The line after the pending one follows every read, load and Undo.
TEST(CueTiming, TheNextLineFollowsTheCursor) {
  TempDir wd(true);
  HeadlessProgram p;
  LyricAuthoring& l = p.core.lyrics();
  EXPECT_EQ(p.s().nextCaption.get(), "Please Load a text file");
  ASSERT_TRUE(writeBytes(wd.file("lyrics.txt"), "one\r\ntwo\r\nthree\r\n"));
  ASSERT_TRUE(l.loadLyricText(wd.path(), "lyrics.txt"));
  EXPECT_EQ(p.s().nextCaption.get(), "one");
  l.skipLyricLine();
  EXPECT_EQ(p.s().pendingCaption.get(), "one");
  EXPECT_EQ(p.s().nextCaption.get(), "two");
  l.addCue();
  EXPECT_EQ(p.s().nextCaption.get(), "three");
  l.undo();
  EXPECT_EQ(p.s().pendingCaption.get(), "one");
  EXPECT_EQ(p.s().nextCaption.get(), "two");
  l.skipLyricLine();
  l.skipLyricLine();
  EXPECT_EQ(p.s().pendingCaption.get(), "three");
  EXPECT_EQ(p.s().nextCaption.get(), "") << "past the last line nothing comes";
}

// Play from a cue goes to 2 s before its time, starting a stopped or held
// track; a cue without a time does nothing.
TEST(CueTiming, PlayFromACueStartsTwoSecondsBeforeIt) {
  struct Case {
    const char* what;
    PlayState playState;
    int cue;
    const char* calls;  // the engine calls it makes, after the set-up's
  } const cases[] = {
      {"precise, playing", PlayState::Playing, 0, "setPosition(5.3)"},
      {"whole second, playing", PlayState::Playing, 1, "setPosition(7)"},
      {"near the start", PlayState::Playing, 2, "setPosition(0)"},
      {"a typed frame", PlayState::Playing, 3, ""},
      {"no such cue", PlayState::Playing, 9, ""},
      {"stopped", PlayState::Stopped, 0, "play,setPosition(5.3)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir wd(true);
    HeadlessProgram p;
    p.s().trackNames.append("song.mp3");
    p.s().trackDirs.append(wd.slashed());
    p.s().cueFrames.assign({"7", "9", "1", "x"});
    p.s().cueTimes.assign({"730", "", "150", ""});
    p.engine.playState = c.playState;
    p.engine.calls.clear();
    p.core.playFromCue(c.cue);
    QStringList made;
    for (const QString& call : p.engine.calls) {
      if (call.startsWith("play(")) made << "play";
      if (call.startsWith("setPosition(")) made << call;
    }
    EXPECT_EQ(made.join(','), c.calls);
  }
}

// A press just past the half second shows the tick's second, not the one
// its hundredths alone would round to.
TEST(CueTiming, AStampsFrameIsTheSecondTheTickShowed) {
  const struct {
    double position;
    const char* shown;
    const char* time;
  } cases[] = {{0.5001, "1", "51"}, {2.5, "2", "250"}, {3.4999, "3", "349"}, {3.5, "4", "350"}, {7.994, "8", "799"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.position);
    TempDir wd(true);
    HeadlessProgram p;
    p.engine.playState = PlayState::Playing;
    p.engine.position = c.position;
    p.s().positionText = c.shown;
    p.core.lyrics().addCue();
    EXPECT_EQ(p.s().cueFrames.items(), QStringList{c.shown});
    EXPECT_EQ(p.s().cueTimes.items(), QStringList{c.time});
  }
}

}  // namespace
