// SPDX-License-Identifier: GPL-3.0-or-later
// Renders the main window with the karaoke panel open, a small playlist and
// a few cues, and saves it as a PNG: the picture in the README.
//   screenshot <output.png>
#include "app/playercore.h"
#include "app/session.h"
#include "core/services.h"
#include "support/fakeengine.h"
#include "ui/controlnames.h"
#include "ui/mainwindow.h"
#include "ui/qtservices.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QTemporaryDir>
#include <QTimer>

using namespace tunorama;

namespace {
class NoHelp : public HelpOpener {
 public:
  void openHelpPage(std::function<void(const QString&)>) override {}
};
}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  if (argc != 2) return 2;
  const QString out = QDir::current().absoluteFilePath(QString::fromLocal8Bit(argv[1]));
  QTemporaryDir wd;
  QDir::setCurrent(wd.path());
  QFile marker(QStringLiteral("used1ce"));
  marker.open(QIODevice::WriteOnly);
  marker.write("7C0FFEE\r\n");
  marker.close();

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
  engine.position = 47;
  s.loopMode = true;
  s.karaokeMode = true;
  core.tick().onTick();
  // Cues stamped to the hundredth, as Add gives them while the song plays.
  const char* cues[][3] = {{"31", "3112", "Out past the lighthouse"},
                           {"38", "3847", "where the grey gulls call"},
                           {"44", "4409", "I left my heart a-sailing"},
                           {"47", "4662", "and never came back at all"}};
  for (const auto& c : cues) {
    s.cueFrames.append(QString::fromUtf8(c[0]));
    s.cueTimes.append(QString::fromUtf8(c[1]));
    s.cueCaptions.append(QString::fromUtf8(c[2]));
  }
  core.tick().onTick();
  s.pendingCaption = QStringLiteral("Oh the tide turns slowly");
  s.nextCaption = QStringLiteral("and the harbour lights burn low");
  s.lyricLoaded = true;  // "Text File loaded!" shows under Load Text File
  window.findChild<QCheckBox*>(QLatin1String(control::kKaraoke))->setChecked(true);
  window.onKaraokeToggled();
  window.show();
  QTimer::singleShot(500, &app, [&] {
    window.flushLists();
    const bool ok = window.grab().save(out);
    app.exit(ok ? 0 : 1);
  });
  return app.exec();
}
