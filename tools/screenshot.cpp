// SPDX-License-Identifier: GPL-3.0-or-later
// Renders the main window with the karaoke panel open, a small playlist and
// a few cues, and saves it as a PNG: the pictures in the README.
//   screenshot <output.png>             the main window, the lyrics in the player box
//   screenshot <output.png> fullscreen  Full Screen Lyrics
//   screenshot <output.png> video       the lines over a playing video (the real
//                                       engine; needs ffmpeg and OpenGL)
#include "app/playercore.h"
#include "app/session.h"
#include "core/services.h"
#include "support/fakeengine.h"
#include "ui/controlnames.h"
#include "ui/mainwindow.h"
#include "playback/mpvengine.h"
#include "support/media.h"
#include "ui/playerbox.h"
#include "ui/qtservices.h"
#include "ui/singview.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTimer>

using namespace tunorama;

namespace {
class NoHelp : public HelpOpener {
 public:
  void openHelpPage(std::function<void(const QString&)>) override {}
};

// The song's lines, stamped to the hundredth as Add gives them.
const char* const kCues[][3] = {{"31", "3112", "Out past the lighthouse"},
                                {"38", "3847", "where the grey gulls call"},
                                {"44", "4409", "I left my heart a-sailing"},
                                {"47", "4662", "and never came back at all"},
                                {"53", "5290", "Oh the tide turns slowly"}};

// The lines over a video: the real engine plays a generated clip with cues
// a second apart and is held while the third line is sung.
int videoShot(QApplication& app, const QString& out) {
  const QString clip = QDir::current().absoluteFilePath(QStringLiteral("clip.mp4"));
  if (!test::makeMedia(clip, 8.0)) return 1;
  {
    QFile frames(QStringLiteral("clip.mp4.krk1")), times(QStringLiteral("clip.mp4.krk3")),
        captions(QStringLiteral("clip.mp4.krk2"));
    if (!frames.open(QIODevice::WriteOnly) || !times.open(QIODevice::WriteOnly) ||
        !captions.open(QIODevice::WriteOnly))
      return 1;
    for (int i = 0; i < 5; ++i) {
      frames.write(QByteArray::number(i + 1) + "\r\n");
      times.write(QByteArray::number((i + 1) * 100) + "\r\n");
      captions.write(QByteArray(kCues[i][2]) + "\r\n");
    }
  }
  MpvEngineOptions options;
  options.nullAudio = true;
  MpvEngine engine(options);
  QtPrompt prompt;
  QtEventPump pump;
  PlayerCore core(engine, prompt, pump);
  Session session(core);
  NoHelp help;
  MainWindow window(core, session, help, makeVideoBox(engine));
  window.quitApplication = [] {};
  window.startUp();
  MainWindowState& s = core.state;
  s.lrcBesideSongs = false;
  s.trackNames.append(QStringLiteral("clip.mp4"));
  s.trackDirs.append(QDir::currentPath() + QLatin1Char('/'));
  window.findChild<QCheckBox*>(QLatin1String(control::kKaraoke))->click();
  window.show();
  s.clickToPlay = false;
  s.selectedTrack.set(0);
  core.transport().playCurrent();
  QElapsedTimer clock;
  clock.start();
  while (engine.getPosition().value_or(0) < 3.5 && clock.elapsed() < 20000) app.processEvents(QEventLoop::AllEvents, 20);
  core.transport().pausePlayback();
  QTimer::singleShot(800, &app, [&] {
    window.flushLists();
    const bool ok = window.grab().save(out);
    app.exit(ok ? 0 : 1);
  });
  const int status = app.exec();
  core.engine().closeEngine();
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  if (argc != 2 && argc != 3) return 2;
  const QString mode = argc == 3 ? QString::fromLocal8Bit(argv[2]) : QString();
  const QString out = QDir::current().absoluteFilePath(QString::fromLocal8Bit(argv[1]));
  QTemporaryDir wd;
  QDir::setCurrent(wd.path());
  QFile marker(QStringLiteral("used1ce"));
  marker.open(QIODevice::WriteOnly);
  marker.write("7C0FFEE\r\n");
  marker.close();
  if (mode == QLatin1String("video")) return videoShot(app, out);

  test::FakeEngine engine;
  engine.duration = 214;
  QtPrompt prompt;
  QtEventPump pump;
  PlayerCore core(engine, prompt, pump);
  Session session(core);
  NoHelp help;
  MainWindow window(core, session, help);
  window.quitApplication = [] {};
  window.startUp();
  MainWindowState& s = core.state;
  s.lrcBesideSongs = false;  // the autosave writes nothing beside the made-up songs
  for (const char* name : {"01 - Morning Light.mp3", "02 - Harbour Song.mp3", "03 - Paper Moon.wav",
                           "04 - Slow Rain.mp3", "05 - Northern Road.ogg"}) {
    s.trackNames.append(QString::fromUtf8(name));
    s.trackDirs.append(QStringLiteral("/home/listener/Music/"));
  }
  s.clickToPlay = false;
  s.selectedTrack.set(1);
  // Play opens the entry: the engine's notification after the open fits the
  // play window to the track's length.
  core.transport().playCurrent();
  core.tick().onPlayerNotify();
  s.selStart.set(12);
  // Two thirds through the second line.
  engine.position = 42.2;
  s.loopMode = true;
  s.karaokeMode = true;
  core.tick().onTick();
  for (const auto& c : kCues) {
    s.cueFrames.append(QString::fromUtf8(c[0]));
    s.cueTimes.append(QString::fromUtf8(c[1]));
    s.cueCaptions.append(QString::fromUtf8(c[2]));
  }
  core.tick().onTick();
  s.pendingCaption = QStringLiteral("and the lights burn low");
  s.nextCaption = QStringLiteral("as I sail for home");
  s.lyricLoaded = true;  // "Text File loaded!" shows under Load Text File
  window.findChild<QCheckBox*>(QLatin1String(control::kKaraoke))->setChecked(true);
  window.onKaraokeToggled();
  window.show();
  QTimer::singleShot(500, &app, [&] {
    window.flushLists();
    QWidget* shot = &window;
    if (mode == QLatin1String("fullscreen")) {
      window.toggleFullScreenLyrics();
      shot = window.fullScreenLyrics();
    }
    QTimer::singleShot(500, &app, [&, shot] {
      const bool ok = shot && shot->grab().save(out);
      app.exit(ok ? 0 : 1);
    });
  });
  return app.exec();
}
