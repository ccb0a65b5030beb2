#include "ui/application.h"

#include "app/playercore.h"
#include "app/session.h"
#include "app/usersettings.h"
#include "playback/mpvengine.h"
#include "ui/helpopener.h"
#include "ui/mainwindow.h"
#include "ui/qtservices.h"
#include "ui/videowidget.h"

#include <QApplication>

namespace tunorama {

int runTunorama(int argc, char** argv, const RunOptions& options) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Tunorama"));
  QApplication::setDesktopFileName(QStringLiteral("tunorama"));

  MpvEngineOptions engineOptions;
  engineOptions.nullAudio = options.nullAudio;
  MpvEngine engine(engineOptions);
  QtPrompt prompt;
  QtEventPump pump;
  PlayerCore core(engine, prompt, pump);
  followUserSettings(core.state);
  Session session(core);
  // The every-millisecond poll of the playback tick, to compare against.
  if (qEnvironmentVariable("TUNORAMA_TICK") == QLatin1String("1ms"))
    core.scheduler().setMode(TickScheduler::Mode::EveryMillisecond);
  DesktopHelpOpener help;

  MainWindow window(core, session, help, makeVideoBox(engine));
  prompt.setParent(&window);
  window.startUp();
  window.show();
  if (options.afterShow) options.afterShow(window, core);
  return QApplication::exec();
}

}  // namespace tunorama
