// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/application.h"

// Runs the program with fileArguments turned on in its options.
int main(int argc, char** argv) {
  tunorama::RunOptions options;
  options.fileArguments = true;
  return tunorama::runTunorama(argc, argv, options);
}
