/*
 * Wires up the real program: the mpv engine, the Qt prompt and the event pump feed one PlayerCore,
 * which the session and main window share; the window runs startUp(), is shown, and the event loop
 * runs until quit.
 */
#include "app/playercore.h"
#include "app/session.h"
#include "playback/mpvengine.h"
#include "ui/helpopener.h"
#include "ui/mainwindow.h"
#include "ui/qtservices.h"
#include "ui/videowidget.h"

#include <QApplication>

using namespace tunorama;

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Tunorama"));
  QApplication::setDesktopFileName(QStringLiteral("tunorama"));

  MpvEngine engine;
  QtPrompt prompt;
  QtEventPump pump;
  PlayerCore core(engine, prompt, pump);
  Session session(core);
  DesktopHelpOpener help;

  MainWindow window(core, session, help, makeVideoBox(engine.handle()));
  prompt.setParent(&window);
  window.startUp();
  window.show();
  return app.exec();
}
