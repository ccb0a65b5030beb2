// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/application.h"

#include "app/closesignals.h"
#include "app/commandline.h"
#include "app/mprisplayer.h"
#include "app/playercore.h"
#include "app/session.h"
#include "app/usersettings.h"
#include "desktop/mprisservice.h"
#include "desktop/singleinstance.h"
#include "playback/mpvengine.h"
#include "ui/helpopener.h"
#include "ui/mainwindow.h"
#include "ui/playerbox.h"
#include "ui/qtservices.h"
#include "ui/videowidget.h"

#include <QApplication>
#include <QDir>
#include <QSessionManager>
#include <optional>
#include <cstdio>

namespace tunorama {
namespace {

void tellSkipped(const QStringList& refused) {
  for (const QString& r : refused) std::fprintf(stderr, "%s\n", qPrintable(skippedMessage(r)));
}

// The arguments after the program's name, read before any application
// object, without the options QApplication takes for itself (-platform
// offscreen, -style=fusion, -reverse, ...), which it would have removed.
QStringList argumentsOf(int argc, char** argv) {
  static const QStringList withValue = {"-platform", "-platformpluginpath", "-platformtheme", "-plugin",
                                        "-style",    "-stylesheet",         "-session",       "-display",
                                        "-geometry", "-qwindowgeometry",    "-qwindowtitle",  "-qwindowicon",
                                        "-title",    "-name"};
  static const QStringList alone = {"-reverse", "-widgetcount", "-nograb", "-dograb", "-sync"};
  QStringList out;
  bool optionsEnded = false;
  for (int i = 1; i < argc; ++i) {
    const QString a = QString::fromLocal8Bit(argv[i]);
    optionsEnded = optionsEnded || a == u"--";
    if (!optionsEnded) {
      if (withValue.contains(a)) {
        ++i;
        continue;
      }
      if (alone.contains(a) || withValue.contains(a.section(u'=', 0, 0))) continue;
    }
    out << a;
  }
  return out;
}

// The program's own connection to the session bus: it claims the
// single-instance name before the window exists and later carries the
// window's object, so the name and the object are always together.
QDBusConnection programBus() {
  return QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("tunorama"));
}

// Before any GUI exists (a hand-over needs no display): claims the
// single-instance name, or hands the files to the player that holds it, or,
// without files, brings up the player of this working directory. The exit
// status when this start ends here.
std::optional<int> startWithRunningPlayer(int argc, char** argv, const QStringList& paths, bool withFiles) {
  QCoreApplication app(argc, argv);  // the bus needs an application object, not a display
  const StartDecision start = decideStart(programBus(), paths, withFiles, QDir::currentPath());
  switch (start.outcome) {
    case StartDecision::Outcome::HandedOver:
      tellSkipped(start.refused);
      return 0;
    case StartDecision::Outcome::Raised:
      return 0;
    case StartDecision::Outcome::NoAnswer:
      std::fprintf(stderr, "tunorama: the running Tunorama did not take the files: %s\n", qPrintable(start.error));
      return 1;
    case StartDecision::Outcome::Player:
    case StartDecision::Outcome::OwnPlayer:
      break;
  }
  return std::nullopt;
}

}  // namespace

int runTunorama(int argc, char** argv, const RunOptions& options) {
  const CommandLine commandLine = parseCommandLine(options.fileArguments ? argumentsOf(argc, argv) : QStringList());
  if (commandLine.action == CommandLine::Action::Help) {
    std::fputs(qPrintable(usageText()), stdout);
    return 0;
  }
  if (commandLine.action == CommandLine::Action::Version) {
    std::fputs(qPrintable(versionText()), stdout);
    return 0;
  }
  const CommandLineFiles files = filesFromArguments(commandLine.files);
  tellSkipped(files.refused);
  if (options.fileArguments) {
    if (const auto ended = startWithRunningPlayer(argc, argv, files.paths, !commandLine.files.isEmpty()))
      return *ended;
  }

  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Tunorama"));
  QApplication::setApplicationVersion(programVersion());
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
  // libmpv loads while the window comes up; mpv is made once it has (or at
  // the first file, should that come first).
  engine.prepareInBackground();

  // On the session bus once start-up has restored the playlist, so that files
  // handed over are appended to it; starts that came meanwhile have waited.
  MprisPlayer mpris(core);
  DesktopHooks hooks;
  hooks.raise = [&window] {
    if (window.isMinimized()) window.showNormal();
    window.show();
    window.raise();
    window.activateWindow();
  };
  // A request from outside the window, like a signal: nothing asks, nothing blocks.
  hooks.quit = [&window] { window.closeWithoutQuestions(); };
  hooks.openFiles = [&core](const QStringList& paths) { return core.openFiles(paths).refused; };
  MprisService desktop(mpris, hooks);
  // The desktop's logout and shutdown, and the signals that ask a process to
  // end, take the close box's path.
  CloseSignals closeSignals;
  QObject::connect(&closeSignals, &CloseSignals::received, &window, [&window] { window.closeWithoutQuestions(); });
  QObject::connect(&app, &QGuiApplication::commitDataRequest, &window,
                   [&window](QSessionManager& manager) { window.closeForLogout(manager); });
  desktop.registerOn(programBus());
  if (!files.paths.isEmpty()) tellSkipped(core.openFiles(files.paths).refused);
  if (options.afterShow) options.afterShow(window, core);
  return QApplication::exec();
}

}  // namespace tunorama
