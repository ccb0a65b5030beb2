// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Builds the running program: the engine, the core, start-up and the main
// window, then runs the event loop until the program ends.
#include <functional>

namespace tunorama {

class MainWindow;
class PlayerCore;

struct RunOptions {
  // Audio decoded to nothing (benchmarks).
  bool nullAudio = false;
  // The arguments name files to open (the program itself); drivers that
  // read arguments of their own leave this off.
  bool fileArguments = false;
  // Runs once the main window is shown, before the event loop starts.
  std::function<void(MainWindow&, PlayerCore&)> afterShow;
};

int runTunorama(int argc, char** argv, const RunOptions& options = {});

}  // namespace tunorama
