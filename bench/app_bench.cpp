// SPDX-License-Identifier: GPL-3.0-or-later
// Whole-program measurements of the real player, for hyperfine and
// /usr/bin/time -v (run in a directory of its own):
//
//   app_bench --startup      starts the program, which restores the playlist
//                            that lastdir.ini and lastfile.ini name, and exits
//                            once the main window is shown and idle
//   app_bench --play FILE    starts the program, plays FILE to its end through
//                            the real engine (null audio) and exits, printing
//                            whether the top level's native window changed
//                            meanwhile and how many video frames were shown
//   app_bench --sing FILE    the same in karaoke mode with cues every 1.5 s
//                            (written beside it in the working directory), so
//                            the sing-along view shows and wipes its lines
//   app_bench --idle SECONDS starts the program, lets it sit that long with the
//                            window open and nothing playing, prints the
//                            processor time used meanwhile and exits
//   app_bench --first-play FILE MS    starts the program, presses Play on FILE
//                            MS milliseconds after the window is shown, prints
//                            the milliseconds from the press until it plays
//                            (the engine's open included) and how long the
//                            press held the window, and exits
//   app_bench --make-playlist DIR N   writes list.ply with N entries and the
//                            start-up files naming it into DIR
#include "app/playercore.h"
#include "karaoke/cuestore.h"
#include "karaoke/cuetimes.h"
#include "playback/mediaengine.h"
#include "shell/application.h"
#include "ui/controlnames.h"
#include "ui/mainwindow.h"
#include "ui/playerbox.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTimer>

#include <sys/resource.h>

#include <cstdio>
#include <cstring>

using namespace tunorama;

namespace {

double cpuSeconds() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

int makePlaylist(const char* dir, int n) {
  const QString d = QString::fromLocal8Bit(dir);
  QFile list(d + "/list.ply");
  if (!list.open(QIODevice::WriteOnly)) return 1;
  for (int i = 0; i < n; ++i) {
    list.write(QStringLiteral("/home/listener/Music/Some Artist/Album %1/%2 - Track title.mp3\r\n")
                   .arg(i % 97, 3, 10, QLatin1Char('0'))
                   .arg(i, 5, 10, QLatin1Char('0'))
                   .toUtf8());
  }
  QFile lastdir(d + "/lastdir.ini"), lastfile(d + "/lastfile.ini"), marker(d + "/used1ce");
  if (!lastdir.open(QIODevice::WriteOnly) || !lastfile.open(QIODevice::WriteOnly) ||
      !marker.open(QIODevice::WriteOnly))
    return 1;
  lastdir.write(QFile::encodeName(QFileInfo(d).absoluteFilePath()) + "/\r\n");
  lastfile.write("list.ply\r\n");
  marker.write("7C0FFEE\r\n");
  return 0;
}

// Cue files of a line every 1.5 s for the first minute, times to the hundredth.
bool writeCues(const QString& base) {
  QFile frames(base + "1"), captions(base + "2"), times(base + "3");
  if (!frames.open(QIODevice::WriteOnly) || !captions.open(QIODevice::WriteOnly) || !times.open(QIODevice::WriteOnly))
    return false;
  for (int i = 0; i < 40; ++i) {
    const int hundredths = 50 + i * 150;
    frames.write(frameOfHundredths(hundredths).toLatin1() + "\r\n");
    times.write(QByteArray::number(hundredths) + "\r\n");
    captions.write("Line " + QByteArray::number(i + 1) + " of the song, sung along word by word\r\n");
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 4 && std::strcmp(argv[1], "--make-playlist") == 0) return makePlaylist(argv[2], std::atoi(argv[3]));
  RunOptions options;
  options.nullAudio = true;
  if (argc == 2 && std::strcmp(argv[1], "--startup") == 0) {
    options.afterShow = [](MainWindow& w, PlayerCore& core) {
      // Idle: every event that start-up and showing the window queued has run.
      QTimer::singleShot(0, &w, [&w, &core] {
        w.flushLists();
        std::printf("%d entries\n", core.state.trackNames.size());
        QCoreApplication::exit(0);
      });
    };
  } else if (argc == 3 && (std::strcmp(argv[1], "--play") == 0 || std::strcmp(argv[1], "--sing") == 0)) {
    const QFileInfo file(QString::fromLocal8Bit(argv[2]));
    const bool sing = std::strcmp(argv[1], "--sing") == 0;
    if (sing && !writeCues(CueStore::baseFor(file.fileName()))) return 1;
    options.afterShow = [file, sing](MainWindow& w, PlayerCore& core) {
      core.state.karaokeMode = sing;
      core.state.trackNames.append(file.fileName());
      core.state.trackDirs.append(file.absolutePath() + QLatin1Char('/'));
      core.state.clickToPlay = false;
      const WId before = w.winId();
      core.transport().playCurrent();
      auto* watch = new QTimer(&w);
      auto started = std::make_shared<bool>(false);
      QObject::connect(watch, &QTimer::timeout, [&w, &core, started, before] {
        const PlayState s = core.engine().getPlayState().value_or(PlayState::Stopped);
        if (s == PlayState::Playing) *started = true;
        if (*started && s == PlayState::Stopped) {
          const auto* box = w.findChild<PlayerBox*>(QLatin1String(control::kVideo));
          std::printf("top level re-created: %s; frames shown: %d\n", w.winId() == before ? "no" : "yes",
                      box ? box->framesShown() : 0);
          QCoreApplication::exit(0);
        }
      });
      watch->start(250);
    };
  } else if (argc == 4 && std::strcmp(argv[1], "--first-play") == 0) {
    const QFileInfo file(QString::fromLocal8Bit(argv[2]));
    const int delayMs = std::atoi(argv[3]);
    options.afterShow = [file, delayMs](MainWindow& w, PlayerCore& core) {
      core.state.trackNames.append(file.fileName());
      core.state.trackDirs.append(file.absolutePath() + QLatin1Char('/'));
      core.state.storedPlaylist = core.state.playlistPaths();
      core.state.clickToPlay = false;
      QTimer::singleShot(delayMs, &w, [&w, &core] {
        QElapsedTimer pressed;
        pressed.start();
        core.transport().playCurrent();
        const double held = double(pressed.nsecsElapsed()) / 1e6;
        auto* watch = new QTimer(&w);
        QObject::connect(watch, &QTimer::timeout, [&core, pressed, held] {
          // Playing once the open has finished (Play is taken at once).
          if (core.engine().opening() ||
              core.engine().getPlayState().value_or(PlayState::Stopped) != PlayState::Playing)
            return;
          std::printf("%.1f %.1f\n", double(pressed.nsecsElapsed()) / 1e6, held);
          QCoreApplication::exit(0);
        });
        watch->start(1);
      });
    };
  } else if (argc == 3 && std::strcmp(argv[1], "--idle") == 0) {
    const int seconds = std::atoi(argv[2]);
    options.afterShow = [seconds](MainWindow& w, PlayerCore& core) {
      // Measured from the first idle moment after start-up.
      QTimer::singleShot(500, &w, [&w, &core, seconds] {
        w.flushLists();
        const double from = cpuSeconds();
        QTimer::singleShot(seconds * 1000, &w, [from, seconds, &core] {
          const double used = cpuSeconds() - from;
          std::printf("%d entries, idle %d s: %.3f s of processor time, %.3f %% of a core\n",
                      core.state.trackNames.size(), seconds, used, used / seconds * 100.0);
          QCoreApplication::exit(0);
        });
      });
    };
  } else {
    std::fprintf(stderr, "usage: app_bench --startup | --play FILE | --sing FILE | --first-play FILE MS | "
                 "--idle SECONDS | --make-playlist DIR N\n");
    return 2;
  }
  return runTunorama(argc, argv, options);
}
