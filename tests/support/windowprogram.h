// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The whole program as the application builds it, for tests of the window:
// the real libmpv engine with null audio, Qt's message boxes and event pump,
// the core, the session and the main window, started up and shown. Header
// only: the shared test library does not link the GUI.
#include "app/playercore.h"
#include "app/session.h"
#include "playback/mpvengine.h"
#include "ui/mainwindow.h"
#include "ui/playerbox.h"
#include "ui/qtservices.h"
#include "ui/videowidget.h"

#include <functional>
#include <memory>

namespace tunorama::test {

// A help opener that opens nothing.
class NoHelp : public HelpOpener {
 public:
  void openHelpPage(std::function<void(const QString&)>) override {}
};

struct WindowProgram {
  // withVideo: the player box that shows video where OpenGL can be had (else
  // the neutral display). failedOpenPauseMs: the engine's pause after a file
  // that cannot be opened.
  explicit WindowProgram(bool withVideo = false, int failedOpenPauseMs = 1000)
      : engine(engineOptions(failedOpenPauseMs)), core(engine, prompt, pump), session(core) {
    window = std::make_unique<MainWindow>(core, session, help, withVideo ? makeVideoBox(engine) : nullptr);
    prompt.setParent(window.get());
    window->quitApplication = [this] { ++quits; };
    window->startUp();
    window->show();
  }
  MainWindowState& s() { return core.state; }
  template <typename T = QWidget>
  T* child(const char* name) const {
    return window->findChild<T*>(QLatin1String(name));
  }

  MpvEngine engine;
  QtPrompt prompt;
  QtEventPump pump;
  NoHelp help;
  PlayerCore core;
  Session session;
  std::unique_ptr<MainWindow> window;
  int quits = 0;  // how often the window asked to end the program

 private:
  static MpvEngineOptions engineOptions(int failedOpenPauseMs) {
    MpvEngineOptions o;
    o.nullAudio = true;
    o.failedOpenPauseMs = failedOpenPauseMs;
    return o;
  }
};

}  // namespace tunorama::test
