// SPDX-License-Identifier: GPL-3.0-or-later
// Soak driver for scripts/soak.sh: the real program (start-up restores the
// playlist the working directory names) plays with AutoPlay and Loop switched
// on and off by clicking their check boxes, for a given number of seconds, then
// closes its window like a user would. It reports memory in use at the start
// and the end, and fails on any warning the program logs.
//
//   soak SECONDS      run in a directory holding used1ce, lastdir.ini,
//                     lastfile.ini and the playlist they name
#include "app/playercore.h"
#include "playback/mediaengine.h"
#include "shell/application.h"
#include "ui/mainwindow.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <unistd.h>

using namespace tunorama;

namespace {

int g_problems = 0;

void logMessage(QtMsgType type, const QMessageLogContext&, const QString& text) {
  std::fprintf(stderr, "qt: %s\n", text.toLocal8Bit().constData());
  // The offscreen platform says this of every window; it is not ours.
  if (text.contains(QLatin1String("does not support propagateSizeHints"))) return;
  if (type != QtDebugMsg && type != QtInfoMsg) ++g_problems;
}

// Resident set size in KiB.
long rssKb() {
  long pages = 0, resident = 0;
  FILE* f = std::fopen("/proc/self/statm", "r");
  if (!f) return -1;
  const int got = std::fscanf(f, "%ld %ld", &pages, &resident);
  std::fclose(f);
  return got == 2 ? resident * (::sysconf(_SC_PAGESIZE) / 1024) : -1;
}

struct Soak {
  int seconds = 0;
  QElapsedTimer clock;
  long rssStart = -1;
  long rssPeak = 0;
  int toggles = 0;
  int selections = 0;
  int playPresses = 0;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2 || std::atoi(argv[1]) <= 0) {
    std::fprintf(stderr, "usage: soak SECONDS\n");
    return 2;
  }
  qInstallMessageHandler(logMessage);
  auto soak = std::make_shared<Soak>();
  soak->seconds = std::atoi(argv[1]);

  RunOptions options;
  options.nullAudio = true;
  options.afterShow = [soak](MainWindow& w, PlayerCore& core) {
    auto click = [&w](const char* name) {
      if (auto* b = w.findChild<QAbstractButton*>(QLatin1String(name))) b->click();
    };
    if (core.state.trackNames.size() == 0) {
      std::fprintf(stderr, "soak: start-up restored no playlist\n");
      ++g_problems;
    }
    core.state.selectedTrack.subscribe([soak] { ++soak->selections; });
    click("Check4");  // Click to play off: Play starts the current entry
    click("Check3");  // AutoPlay on
    click("Command6");
    soak->clock.start();

    // Every 1.7 s one of the two check boxes flips, in a pattern that runs
    // through all four combinations; a stopped player gets Play again, and
    // every 10 s the memory is sampled.
    auto* driver = new QTimer(&w);
    QObject::connect(driver, &QTimer::timeout, &w, [soak, &w, &core, click] {
      ++soak->toggles;
      click(soak->toggles % 2 ? "Check1" : "Check3");
      if (core.engine().getPlayState() != PlayState::Playing) {
        ++soak->playPresses;
        click("Command6");
      }
      const long rss = rssKb();
      soak->rssPeak = std::max(soak->rssPeak, rss);
      // The start figure is taken after a minute, once every file has played
      // and AddressSanitizer's quarantine of freed memory has filled up.
      if (soak->rssStart < 0 && soak->clock.elapsed() >= 60000) soak->rssStart = rss;
      if (soak->toggles % 6 == 0) {
        std::printf("t=%3llds rss=%ld KiB selections=%d\n", static_cast<long long>(soak->clock.elapsed() / 1000),
                    rss, soak->selections);
        std::fflush(stdout);
      }
      if (soak->clock.elapsed() >= soak->seconds * 1000LL) {
        std::printf("rss start %ld KiB, end %ld KiB, peak %ld KiB; %d toggles, %d selections, %d play presses\n",
                    soak->rssStart, rss, soak->rssPeak, soak->toggles, soak->selections, soak->playPresses);
        std::fflush(stdout);
        w.close();  // the shutdown sequence, then the program quits
      }
    });
    driver->start(1700);
  };
  const int rc = runTunorama(argc, argv, options);
  if (soak->selections == 0) ++g_problems;
  std::printf("soak: %d problem(s)\n", g_problems);
  return rc != 0 ? rc : (g_problems ? 1 : 0);
}
