// SPDX-License-Identifier: GPL-3.0-or-later
// The sing-along view's model: the cues in time order and what shows at a
// position (the previous, current and next lines, the wipe, coming and fading).
#include "karaoke/singalong.h"

#include <gtest/gtest.h>

using namespace tunorama;

namespace {

using Phase = SingFrame::Phase;

QStringList lines(const QVector<SingCue>& cues) {
  QStringList out;
  for (const SingCue& c : cues) out << c.line;
  return out;
}

TEST(SingAlongTest, CuesInTimeOrder) {
  // Precise times where there are, whole seconds elsewhere; equal times keep
  // the lists' order; frames that are no second and frames past the last
  // caption are left out.
  const auto cues = cuesInTimeOrder({"4", "2", "x", "3", "2", "9"}, {"", "250", "", "", "", ""},
                                    {"four", "two-fifty", "typed", "three", "two", });
  EXPECT_EQ(lines(cues), (QStringList{"two", "two-fifty", "three", "four"}));
  EXPECT_EQ(cues[1].hundredths, 250);
  EXPECT_EQ(cues[1].second, 2);  // 2.50 shows as second 2 (halves to even)
  EXPECT_TRUE(cuesInTimeOrder({}, {}, {}).isEmpty());
}

struct FrameCase {
  double at;
  Phase phase;
  QString previous, current;
  QStringList next;
  double wipe;
  double opacity;
};

TEST(SingAlongTest, FrameAtAPosition) {
  const auto cues = cuesInTimeOrder({"1", "3", "4", "6"}, {"100", "250", "400", ""}, {"one", "two", "three", "four"});
  const FrameCase table[] = {
      {0.0, Phase::Coming, "", "one", {"two", "three"}, 0.0, 1.0},
      {0.99, Phase::Coming, "", "one", {"two", "three"}, 0.0, 1.0},
      {1.0, Phase::Singing, "", "one", {"two", "three"}, 0.0, 1.0},
      {1.75, Phase::Singing, "", "one", {"two", "three"}, 0.5, 1.0},
      {2.5, Phase::Singing, "one", "two", {"three", "four"}, 0.0, 1.0},
      {3.25, Phase::Singing, "one", "two", {"three", "four"}, 0.5, 1.0},
      {4.0, Phase::Singing, "two", "three", {"four"}, 0.0, 1.0},
      {6.0, Phase::Singing, "three", "four", {}, 0.0, 1.0},
      {6.0 + kLastLineSeconds / 2, Phase::Singing, "three", "four", {}, 0.5, 1.0},
      {6.0 + kLastLineSeconds + kFadeSeconds / 2, Phase::Fading, "three", "four", {}, 1.0, 0.5},
      {6.0 + kLastLineSeconds + kFadeSeconds + 0.01, Phase::Done, "three", "four", {}, 1.0, 0.0},
  };
  for (const FrameCase& c : table) {
    SCOPED_TRACE(c.at);
    const SingFrame f = singFrameAt(cues, c.at);
    EXPECT_EQ(f.phase, c.phase);
    EXPECT_EQ(f.previous, c.previous);
    EXPECT_EQ(f.current, c.current);
    EXPECT_EQ(f.next, c.next);
    EXPECT_NEAR(f.wipe, c.wipe, 1e-6);
    EXPECT_NEAR(f.opacity, c.opacity, 1e-6);
  }
  // The next change of line, for a deadline timer.
  EXPECT_NEAR(singFrameAt(cues, 0.5).untilNextLine.value_or(-1), 0.5, 1e-6);
  EXPECT_NEAR(singFrameAt(cues, 2.0).untilNextLine.value_or(-1), 0.5, 1e-6);
  EXPECT_FALSE(singFrameAt(cues, 100.0).untilNextLine);
  EXPECT_EQ(singFrameAt({}, 1.0).phase, Phase::Empty);
}

TEST(SingAlongTest, CuesOfOneTimeShowTheLastOfThem) {
  const auto cues = cuesInTimeOrder({"2", "2", "5"}, {"", "", ""}, {"first", "second", "later"});
  const SingFrame f = singFrameAt(cues, 3.0);
  EXPECT_EQ(f.previous, QStringLiteral("first"));
  EXPECT_EQ(f.current, QStringLiteral("second"));
  EXPECT_EQ(blueLineAt(cues, 2), 1);
  EXPECT_EQ(blueLineAt(cues, 1), std::nullopt);
}

TEST(SingAlongTest, TheViewStepsWhenTheWipeHasMovedAPixelAndWaitsThriceThatForAWake) {
  // Lines of 1.5, 1.5 and 2 s, then the last line's own time.
  const auto cues = cuesInTimeOrder({"1", "3", "4", "6"}, {"100", "250", "400", ""}, {"one", "two", "three", "four"});
  const struct {
    double at, rate;
    int pixels;
    qint64 sinceStep;
    std::optional<WipeStep> step;
  } table[] = {
      {0.5, 1.0, 400, 0, WipeStep{502, 502}},  // coming: wakes just after the first line's time
      {0.5, 2.0, 400, 0, WipeStep{252, 252}},  // at double speed, in half the time
      {0.5, 1.0, 400, 400, WipeStep{502, 502}},  // however long ago the last step was
      {0.99, 1.0, 400, 0, WipeStep{34, 34}},  // never sooner than the shortest step
      {1.0, 1.0, 400, 0, WipeStep{34, 102}},  // a fast wipe steps at the screen's rate
      {1.0, 1.0, 400, 20, WipeStep{14, 82}},  // counted from the last step
      {1.0, 1.0, 400, 90, WipeStep{0, 12}},  // overdue: at the next wake
      {1.0, 1.0, 400, 200, WipeStep{0, 0}},  // or at once
      {1.0, 1.0, 10, 0, WipeStep{150, 450}},  // a slow one once a pixel
      {4.0, 1.0, 10, 0, WipeStep{200, 600}},
      {4.0, 2.0, 10, 0, WipeStep{100, 300}},
      {2.375, 1.0, 10, 0, WipeStep{127, 127}},  // and wakes for the next line on time
      {2.25, 1.0, 10, 0, WipeStep{150, 252}},  // waiting no longer than that
      {2.49, 1.0, 10, 30, WipeStep{12, 12}},  // the line changes even soon after a step
      {6.0, 1.0, 0, 0, WipeStep{34, 102}},  // a width not known yet: the screen's rate
      {6.0 + kLastLineSeconds + kFadeSeconds / 2, 1.0, 10, 0, WipeStep{34, 102}},  // the fade runs at the screen's rate
      {100.0, 1.0, 400, 0, std::nullopt},  // done: nothing moves
  };
  for (const auto& c : table) {
    SCOPED_TRACE(testing::Message() << c.at << " s, " << c.sinceStep << " ms after a step");
    const auto step = nextWipeStep(singFrameAt(cues, c.at), c.rate, c.pixels, 34, c.sinceStep);
    EXPECT_EQ(step.has_value(), c.step.has_value());
    if (step && c.step) {
      EXPECT_EQ(step->dueMs, c.step->dueMs);
      EXPECT_EQ(step->waitMs, c.step->waitMs);
    }
  }
  EXPECT_EQ(nextWipeStep(singFrameAt({}, 1.0), 1.0, 400, 34), std::nullopt);
}

}  // namespace
