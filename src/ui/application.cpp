#include "ui/application.h"

#include "app/closesignals.h"
#include "app/commandline.h"
#include "app/mprisplayer.h"
#include "app/playercore.h"
#include "app/session.h"
#include "app/usersettings.h"
#include "desktop/mprisservice.h"
#include "playback/mpvengine.h"
#include "ui/helpopener.h"
#include "ui/mainwindow.h"
#include "ui/qtservices.h"
#include "ui/videowidget.h"

#include <QApplication>
#include <QSessionManager>
#include <cstdio>

namespace tunorama {
namespace {

void tellSkipped(const QStringList& refused) {
  for (const QString& r : refused) std::fprintf(stderr, "%s\n", qPrintable(skippedMessage(r)));
}

}  // namespace

int runTunorama(int argc, char** argv, const RunOptions& options) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Tunorama"));
  QApplication::setDesktopFileName(QStringLiteral("tunorama"));

  // Files named on the command line go to a Tunorama already running in this
  // session, when there is one, and this start ends there.
  const QStringList arguments = options.fileArguments ? QApplication::arguments().mid(1) : QStringList();
  const CommandLineFiles files = filesFromArguments(arguments);
  tellSkipped(files.refused);
  if (!arguments.isEmpty()) {
    const HandOver handed = handOverToRunning(QDBusConnection::sessionBus(), files.paths);
    if (handed.outcome == HandOver::Outcome::HandedOver) {
      tellSkipped(handed.refused);
      return 0;
    }
    if (handed.outcome == HandOver::Outcome::NoAnswer) {
      std::fprintf(stderr, "tunorama: the running Tunorama did not take the files: %s\n",
                   qPrintable(handed.error));
      return 1;
    }
  }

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

  // On the session bus once start-up has restored the playlist, so that files
  // handed over are appended to it.
  MprisPlayer mpris(core);
  DesktopHooks hooks;
  hooks.raise = [&window] {
    if (window.isMinimized()) window.showNormal();
    window.show();
    window.raise();
    window.activateWindow();
  };
  hooks.quit = [&window] { window.close(); };
  hooks.openFiles = [&core](const QStringList& paths) { return core.openFiles(paths).refused; };
  MprisService desktop(mpris, hooks);
  // The desktop's logout and shutdown, and the signals that ask a process to
  // end, take the close box's path.
  CloseSignals closeSignals;
  QObject::connect(&closeSignals, &CloseSignals::received, &window, [&window] { window.closeWithoutQuestions(); });
  QObject::connect(&app, &QGuiApplication::commitDataRequest, &window,
                   [&window](QSessionManager& manager) { window.closeForLogout(manager); });
  desktop.registerOn(QDBusConnection::sessionBus());
  if (!files.paths.isEmpty()) tellSkipped(core.openFiles(files.paths).refused);
  if (options.afterShow) options.afterShow(window, core);
  return QApplication::exec();
}

}  // namespace tunorama
