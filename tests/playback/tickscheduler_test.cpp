// SPDX-License-Identifier: GPL-3.0-or-later
// When the playback tick runs: at once after a change, at the moments the
// engine's clock predicts while playing, never while nothing plays; and what
// the user sees is the same as with the every-millisecond poll.
#include "app/playercore.h"
#include "playback/tickscheduler.h"
#include "support/eventloop.h"
#include "support/fakeengine.h"
#include "support/media.h"
#include "support/realplayer.h"
#include "support/testutil.h"

#include <gtest/gtest.h>

using namespace tunorama;
using namespace tunorama::test;

TEST(TickScheduler, DelayToTheNextVisibleChangeOrSelectEnd) {
  struct Case {
    double position;
    int selEnd;
    double rate;
    int delayMs;
  } cases[] = {
      {0.0, 10, 1.0, 501},    // "0" turns to "1" halfway to the next second
      {0.5, 10, 1.0, 1001},   // exactly halfway still shows the even neighbour
      {0.49, 10, 1.0, 11},
      {3.7, 10, 1.0, 801},
      {1.9, 2, 1.0, 101},     // Select End comes before the next change
      {2.0, 2, 1.0, 0},       // at or past Select End: now
      {7.5, 3, 1.0, 0},
      {0.0, 10, 2.0, 251},    // the media clock runs twice as fast
      {0.0, 10, 0.5, 1001},
  };
  for (const Case& c : cases)
    EXPECT_EQ(TickScheduler::delayToNextChange(c.position, c.selEnd, c.rate), c.delayMs)
        << c.position << " " << c.selEnd << " " << c.rate;
}

TEST(TickScheduler, RunsAfterChangesAndOnlyWhilePlayingByItself) {
  ensureApp();
  FakeEngine engine;
  FakePrompt prompt;
  FakePump pump;
  PlayerCore core(engine, prompt, pump);
  MainWindowState& s = core.state;
  s.trackNames.append(QStringLiteral("a.mp3"));
  s.trackDirs.append(QStringLiteral("/m/"));
  s.clickToPlay = false;
  core.scheduler().start();
  runFor(20);
  EXPECT_EQ(core.scheduler().pendingDelayMs(), -1) << "nothing plays: no timer";

  const long long before = core.scheduler().ticksRun();
  s.loopMode = true;  // a change the tick reads
  runFor(20);
  EXPECT_GT(core.scheduler().ticksRun(), before);
  EXPECT_EQ(core.scheduler().pendingDelayMs(), -1);

  engine.duration = 10;
  core.transport().playCurrent();
  engine.deliverNotifications();
  engine.position = 0.2;
  runFor(20);
  const int delay = core.scheduler().pendingDelayMs();
  EXPECT_GT(delay, 200);
  EXPECT_LE(delay, 301);

  core.transport().stopPlayback();
  runFor(20);
  EXPECT_EQ(core.scheduler().pendingDelayMs(), -1);
  const long long idle = core.scheduler().ticksRun();
  runFor(300);
  EXPECT_EQ(core.scheduler().ticksRun(), idle);
}

namespace {

// Plays a script through the real engine and returns every visible change:
// the position text, the caption line, the selected entry and the play state.
QStringList visibleStates(TickScheduler::Mode mode, const QString& song, const QString& next,
                          long long* ticks) {
  RealPlayer p(mode);
  p.add(song);
  p.add(next);
  MainWindowState& s = p.s();
  for (int second = 0; second < 6; ++second) {
    s.cueFrames.append(QString::number(second));
    s.cueCaptions.append(QStringLiteral("line %1").arg(second));
  }
  QStringList seen;
  auto record = [&] {
    const QString now = QStringLiteral("%1|%2|%3|%4")
                            .arg(s.positionText.get(), s.captionDisplay.get())
                            .arg(s.selectedTrack.get())
                            .arg(p.playState() == PlayState::Playing ? "playing" : "stopped");
    if (seen.isEmpty() || seen.last() != now) seen << now;
  };
  s.positionText.subscribe(record);
  s.captionDisplay.subscribe(record);
  s.selectedTrack.subscribe(record);
  auto shows = [&](const char* text) { return runUntil([&] { return s.positionText.get() == text; }); };
  auto shownTimes = [&](const char* text) { return int(seen.filter(QString::fromLatin1(text) + "|").size()); };

  s.clickToPlay = true;
  s.selectedTrack.set(0);
  EXPECT_TRUE(shows("2"));
  p.core->transport().setSpeed(2.0);
  EXPECT_TRUE(shows("4"));
  s.progress.set(1);
  p.core->tick().seekFromProgress();
  EXPECT_TRUE(shows("1"));
  p.core->transport().setSpeed(0.5);
  EXPECT_TRUE(shows("2"));
  p.core->transport().setSpeed(1.0);
  // Two passes through the play window 1..3.
  s.selStartText = QStringLiteral("1");
  s.selEnd.set(3);
  s.loopMode = true;
  const int passesBefore = shownTimes("1");
  EXPECT_TRUE(runUntil([&] { return shownTimes("1") >= passesBefore + 2; }));
  // Without Loop it stops at Select End, and AutoPlay goes on to the next
  // entry, which plays to its end and wraps to the first.
  s.autoPlay = true;
  s.loopMode = false;
  EXPECT_TRUE(runUntil([&] { return s.selectedTrack.get() == 1; }));
  EXPECT_TRUE(runUntil([&] { return s.selectedTrack.get() == 0; }, 20000));
  s.autoPlay = false;
  EXPECT_TRUE(shows("1"));
  p.core->transport().stopPlayback();
  runFor(100);
  record();
  *ticks = p.core->scheduler().ticksRun();
  return seen;
}

}  // namespace

TEST(TickScheduler, DeadlinesShowWhatTheMillisecondPollShows) {
  // The second file ends 0.4 s after its whole-second Select End, so the
  // tick's stop there never races the end of the file.
  const auto song = cachedMedia("wav", 6.0), next = cachedMedia("mp3", 2.4);
  ASSERT_TRUE(song && next);
  long long polled = 0, scheduled = 0;
  const QStringList expected = visibleStates(TickScheduler::Mode::EveryMillisecond, *song, *next, &polled);
  const QStringList got = visibleStates(TickScheduler::Mode::Deadlines, *song, *next, &scheduled);
  EXPECT_EQ(got, expected) << "poll:\n" << expected.join('\n').toStdString() << "\ndeadlines:\n"
                           << got.join('\n').toStdString();
  EXPECT_LT(scheduled * 20, polled) << "the deadline tick runs a small fraction of the poll's runs";
}
