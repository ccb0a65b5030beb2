// SPDX-License-Identifier: GPL-3.0-or-later
// The cost of the 1 ms tick, and a headless player for whole-process timing.
//
//   playback_bench                 Google Benchmark: one onTick with 1000 cues,
//                                  with the real libmpv engine holding a paused file
//   playback_bench --play FILE     plays FILE through the real core, engine and
//                                  1 ms tick with null outputs, then exits; time it
//                                  against `mpv --no-config --vo=null --ao=null FILE`
#include "app/playercore.h"
#include "core/services.h"
#include "playback/mpvengine.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <benchmark/benchmark.h>

#include <cstring>

using namespace tunorama;

namespace {

class NoPrompt : public Prompt {
 public:
  bool askYesNo(const QString&, const QString&, Default) override { return false; }
  void inform(const QString&, const QString&) override {}
  int ask(const QString&, const QString&, const QStringList&, int, int escape) override { return escape; }
};
class NoPump : public EventPump {
 public:
  void processPendingEvents() override {}
};

struct Rig {
  MpvEngine engine{[] {
    MpvEngineOptions o;
    o.nullAudio = true;
    return o;
  }()};
  NoPrompt prompt;
  NoPump pump;
  PlayerCore core{engine, prompt, pump};

  void add(const QString& path) {
    const QFileInfo f(path);
    core.state.trackNames.append(f.fileName());
    core.state.trackDirs.append(f.absolutePath() + QLatin1Char('/'));
  }
};

void BM_TickWith1000Cues(benchmark::State& state) {
  QTemporaryDir dir;
  const QString file = dir.filePath("tone.wav");
  QProcess::execute("ffmpeg", {"-v", "error", "-y", "-f", "lavfi", "-i", "sine=d=5", file});
  Rig rig;
  rig.add(file);
  rig.core.state.clickToPlay = false;
  rig.core.transport().playCurrent();
  rig.core.transport().stopPlayback();
  QCoreApplication::processEvents();
  rig.core.state.loopMode = true;
  for (int i = 0; i < 1000; ++i) {
    // Seconds spread over a five-minute song, so some frames match the position.
    rig.core.state.cueFrames.append(QString::number(i % 300));
    rig.core.state.cueCaptions.append(QStringLiteral("a caption line of ordinary length %1").arg(i));
  }
  for (auto _ : state) rig.core.tick().onTick();
}
BENCHMARK(BM_TickWith1000Cues);

int play(const QString& file) {
  Rig rig;
  rig.add(file);
  rig.core.state.clickToPlay = false;
  QTimer tick;
  tick.setTimerType(Qt::PreciseTimer);
  tick.setInterval(1);
  QObject::connect(&tick, &QTimer::timeout, [&] { rig.core.tick().onTick(); });
  bool started = false;
  QTimer watch;
  watch.setInterval(50);
  QObject::connect(&watch, &QTimer::timeout, [&] {
    const PlayState s = rig.engine.getPlayState().value_or(PlayState::Stopped);
    if (s == PlayState::Playing) started = true;
    if (started && s == PlayState::Stopped) QCoreApplication::quit();
  });
  rig.core.transport().playCurrent();
  tick.start();
  watch.start();
  return QCoreApplication::exec();
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  if (argc == 3 && std::strcmp(argv[1], "--play") == 0) return play(QString::fromLocal8Bit(argv[2]));
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  return 0;
}
