// SPDX-License-Identifier: GPL-3.0-or-later
// Bad media one after another under AutoPlay with the real engine and the
// program's own pause after a failed open: the good file at the end plays,
// the event loop keeps running between the bad files, and passing them is a
// light load on the processor rather than a busy loop.
#include "app/playercore.h"
#include "playback/mpvengine.h"
#include "support/eventloop.h"
#include "support/media.h"
#include "support/testutil.h"

#include <QFileInfo>
#include <QTimer>
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/time.h>

#include <chrono>
#include <cstdio>
#include <memory>

using namespace tunorama;
using namespace tunorama::test;

namespace {

// Processor time of the whole process (every thread, mpv's included).
double cpuSeconds() {
  rusage u{};
  ::getrusage(RUSAGE_SELF, &u);
  auto secs = [](const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; };
  return secs(u.ru_utime) + secs(u.ru_stime);
}

TEST(BadMedia, AutoPlayPassesBadFilesCalmlyAndPlaysTheGoodOne) {
  const auto good = cachedMedia("mp3", 2.0);
  const auto goodAvi = cachedMedia("avi", 2.0);
  ASSERT_TRUE(good && goodAvi);
  TempDir dir;
  writeBytes(dir.file("empty.wav"), QByteArray());
  writeTruncated(*good, dir.file("truncated.mp3"), 300);
  writeTruncated(*goodAvi, dir.file("truncated.avi"), QFileInfo(*goodAvi).size() / 3);
  writeNoise(dir.file("noise.mp3"), 200000);
  writeNoise(dir.file("noise.avi"), 200000);
  writeNoise(dir.file("noise.mpg"), 200000);
  const QStringList bad = {"missing.mp3", "empty.wav",  "truncated.mp3", "truncated.avi",
                           "noise.mp3",   "noise.avi", "noise.mpg"};

  ensureApp();
  MpvEngineOptions options;  // the program's own failed-open pause
  options.nullAudio = true;
  MpvEngine engine(options);
  ASSERT_TRUE(engine.isValid());
  FakePrompt prompt;
  FakePump pump;
  PlayerCore core(engine, prompt, pump);
  MainWindowState& s = core.state;
  for (const QString& name : bad) {
    s.trackNames.append(name);
    s.trackDirs.append(dir.slashed());
  }
  s.trackNames.append(QFileInfo(*good).fileName());
  s.trackDirs.append(QFileInfo(*good).absolutePath() + QLatin1Char('/'));
  const int goodIndex = int(bad.size());

  // The 1 ms tick of the main window; counting its runs per entry shows the
  // event loop was free while each bad file was passed over.
  QTimer timer;
  timer.setTimerType(Qt::PreciseTimer);
  timer.setInterval(1);
  int ticks = 0;
  QObject::connect(&timer, &QTimer::timeout, [&] {
    ++ticks;
    core.tick().onTick();
  });
  QList<int> ticksPerEntry;
  int ticksAtSelection = 0;
  s.selectedTrack.subscribe([&] {
    ticksPerEntry << ticks - ticksAtSelection;
    ticksAtSelection = ticks;
  });
  timer.start();

  s.clickToPlay = false;
  s.autoPlay = true;
  const double cpuBefore = cpuSeconds();
  const auto wallBefore = std::chrono::steady_clock::now();
  core.transport().playCurrent();
  ASSERT_TRUE(runUntil([&] { return s.currentTrack == goodIndex; }, 60000)) << s.currentTrack;
  const double cpu = cpuSeconds() - cpuBefore;
  const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallBefore).count();

  std::printf("bad stretch: %.2f s of processor time in %.2f s\n", cpu, wall);

  // One selection per entry after the first, each after ticks had run.
  ASSERT_EQ(ticksPerEntry.size(), goodIndex);
  for (int i = 0; i < ticksPerEntry.size(); ++i) EXPECT_GT(ticksPerEntry[i], 0) << "entry " << i;
  // A load measure, not a timing: a loop that retried the bad files at once
  // would keep a processor busy for the whole stretch (a ratio near 1).
  EXPECT_LT(cpu / wall, 0.5) << cpu << " s of processor time in " << wall << " s";

  ASSERT_TRUE(runUntil([&] { return engine.getPlayState() == PlayState::Playing; }));
  ASSERT_TRUE(runUntil([&] { return s.positionText.get() == "1"; }));
  core.transport().stopPlayback();
  EXPECT_EQ(engine.getPlayState(), PlayState::Stopped);
  engine.closeEngine();
}

}  // namespace
