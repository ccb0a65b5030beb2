// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/mainwindowstate.h"
#include "core/wholeseconds.h"

#include <memory>

#include <gtest/gtest.h>

using namespace tunorama;

TEST(MainWindowState, FreshStateHasItsInitialValues) {
  MainWindowState s;
  EXPECT_EQ(s.trackNames.size(), 0);
  EXPECT_EQ(s.selectedTrack, -1);
  EXPECT_EQ(s.selectedCue, -1);
  EXPECT_EQ(s.currentTrack, 0);
  EXPECT_TRUE(s.clickToPlay.get());
  EXPECT_FALSE(s.loopMode.get() || s.autoPlay.get() || s.karaokeMode.get() || s.muted.get());
  for (const ObservedText* t : {&s.positionText, &s.selStartText, &s.selEndText, &s.frameText})
    EXPECT_EQ(t->get(), "0");
  EXPECT_EQ(s.lyricText, "Please Load a text file\r\nInto this textbox!\r\n");
  EXPECT_EQ(s.pendingCaption.get(), "Testing 123");
  EXPECT_EQ(s.captionDisplay.get(), "Karaoke");
  EXPECT_EQ(s.windowTitle.get(), "Tunorama");
  for (const BoundedValue* b : {&s.progress, &s.selStart, &s.selEnd}) {
    EXPECT_EQ(b->lower(), -1);
    EXPECT_EQ(b->upper(), 32767);
    EXPECT_EQ(b->get(), 0);
  }
}

TEST(ListSelection, FollowsTheSelectionEventRules) {
  MainWindowState s;
  int runs = 0;
  s.selectedTrack.subscribe([&] { ++runs; });
  s.trackNames.append("a");
  s.trackNames.append("b");

  EXPECT_TRUE(s.selectedTrack.set(1));
  EXPECT_EQ(runs, 1);
  EXPECT_TRUE(s.selectedTrack.set(1));  // the same value runs nothing
  EXPECT_EQ(runs, 1);
  EXPECT_FALSE(s.selectedTrack.set(2));  // no such entry: fails, nothing changes
  EXPECT_FALSE(s.selectedTrack.set(-2));
  EXPECT_EQ(s.selectedTrack, 1);
  EXPECT_EQ(runs, 1);

  s.trackNames.append("c");  // appending keeps the selection
  EXPECT_EQ(s.selectedTrack, 1);
  s.trackNames.replace(1, "B");  // so does changing an entry's text
  EXPECT_EQ(s.selectedTrack, 1);
  s.trackNames.removeAt(0);  // removing deselects without an event
  EXPECT_EQ(s.selectedTrack, -1);
  EXPECT_EQ(runs, 1);
  EXPECT_TRUE(s.selectedTrack.set(-1));  // -1 with nothing selected: no change
  EXPECT_EQ(runs, 1);
  s.selectedTrack.set(0);
  s.trackNames.clear();
  EXPECT_EQ(s.selectedTrack, -1);
  EXPECT_EQ(runs, 2);
}

TEST(ListSelection, AboutToChangeSeesTheOldIndex) {
  MainWindowState s;
  s.trackNames.append("a");
  s.trackNames.append("b");
  std::vector<int> seen;
  s.selectedTrack.subscribeAboutToChange([&] { seen.push_back(s.selectedTrack); });
  s.selectedTrack.set(0);
  s.selectedTrack.set(0);
  s.selectedTrack.set(1);
  EXPECT_EQ(seen, (std::vector<int>{-1, 0}));
}

TEST(BoundedValue, FollowsTheScrollBarRules) {
  BoundedValue bar(-1, 32767, 0);
  std::vector<int> changes;
  bar.subscribe([&] { changes.push_back(bar.get()); });

  EXPECT_TRUE(bar.set(100));
  EXPECT_TRUE(bar.set(100));  // the same value: no change
  EXPECT_FALSE(bar.set(-2));
  EXPECT_FALSE(bar.set(32768));
  EXPECT_EQ(bar.get(), 100);
  EXPECT_TRUE(bar.setUpper(200));  // above the value: the value stays
  EXPECT_TRUE(bar.setUpper(40));   // below: the value is pulled down, a change
  EXPECT_EQ(bar.get(), 40);
  EXPECT_FALSE(bar.set(41));
  EXPECT_FALSE(bar.setUpper(-2));
  EXPECT_TRUE(bar.set(-1));
  EXPECT_EQ(changes, (std::vector<int>{100, 40, -1}));
}

TEST(ObservedText, EveryChangeRunsItsHandlerAndTheSameTextNothing) {
  MainWindowState s;
  // The app wires positionText into frameText this way.
  s.positionText.subscribe([&] { s.frameText = s.positionText.get(); });
  int frameChanges = 0;
  s.frameText.subscribe([&] { ++frameChanges; });
  s.positionText = QStringLiteral("7");
  s.positionText = QStringLiteral("7");
  EXPECT_EQ(s.frameText.get(), "7");
  EXPECT_EQ(frameChanges, 1);
}

TEST(WholeSeconds, RoundsHalvesToEvenWithin16Bits) {
  struct Case {
    double in;
    std::optional<int> out;
  };
  const Case cases[] = {{2.5, 2},       {3.5, 4},         {-0.5, 0},      {0.49, 0},
                        {32767.4, 32767}, {32767.5, std::nullopt}, {-32768.5, -32768},
                        {-32769, std::nullopt}, {std::nan(""), std::nullopt},
                        {INFINITY, std::nullopt}};
  for (const auto& c : cases) {
    const auto r = toWholeSeconds(c.in);
    EXPECT_EQ(r ? std::optional<int>(*r) : std::nullopt, c.out) << c.in;
  }
}

TEST(WholeSeconds, TextToSeconds) {
  struct Case {
    const char* in;
    std::optional<int> out;
  };
  const Case cases[] = {{"5", 5},   {"07", 7},  {"3.7", 4},  {" 12 ", 12}, {"-1", -1},
                        {"2.5", 2}, {"", {}},   {"abc", {}}, {"40000", {}}, {"1e2", 100},
                        {"inf", {}}, {"nan", {}}, {"5x", {}}};
  for (const auto& c : cases) {
    const auto r = textToWholeSeconds(QString::fromLatin1(c.in));
    EXPECT_EQ(r ? std::optional<int>(*r) : std::nullopt, c.out) << c.in;
  }
  EXPECT_EQ(secondsText(-5), "-5");
}

// A view that closes drops what it subscribed: by its handle, or with the
// object it gave as context. Other subscribers run on, in their order.
TEST(Subscription, ACancelledHandlerRunsNoMore) {
  ObservedText text;
  QStringList runs;
  text.subscribe([&] { runs << "first"; });
  Subscription second = text.subscribe([&] { runs << "second"; });
  Subscription selfCancelling;
  selfCancelling = text.subscribe([&] {
    runs << "once";
    selfCancelling.cancel();  // finishes this run, never runs again
  });
  text.subscribe([&] { runs << "last"; });
  EXPECT_TRUE(second.active());

  text = QStringLiteral("a");
  EXPECT_EQ(runs, QStringList({"first", "second", "once", "last"}));
  second.cancel();
  second.cancel();  // twice is harmless
  EXPECT_FALSE(second.active());
  EXPECT_FALSE(selfCancelling.active());
  runs.clear();
  text = QStringLiteral("b");
  EXPECT_EQ(runs, QStringList({"first", "last"}));

  // A handler subscribed after others were cancelled runs after the rest.
  text.subscribe([&] { runs << "new"; });
  runs.clear();
  text = QStringLiteral("c");
  EXPECT_EQ(runs, QStringList({"first", "last", "new"}));
}

TEST(Subscription, GoesWithItsContextAndOutlivesItsSignal) {
  Subscription left;
  int runs = 0;
  {
    BoundedValue bar(0, 10, 0);
    auto context = std::make_unique<QObject>();
    bar.subscribe(context.get(), [&] { ++runs; });
    bar.subscribeBounds(context.get(), [&] { ++runs; });
    left = bar.subscribe([] {});
    bar.set(1);
    bar.setUpper(5);
    EXPECT_EQ(runs, 2);
    context.reset();
    bar.set(2);
    bar.setUpper(8);
    EXPECT_EQ(runs, 2);
  }
  // The signal is gone: the handle neither runs nor crashes.
  EXPECT_FALSE(left.active());
  left.cancel();
}
