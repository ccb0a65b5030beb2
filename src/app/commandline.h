// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The command line: tunorama [FILE...]. Each argument names a media file or a
// playlist file, as a path (relative ones from the working directory) or a
// file:// URL; the files are appended to the playlist and the first of them
// played. With no argument the program starts as it always has.
#include <QString>
#include <QStringList>

namespace tunorama {

// What the command line asks for: --help (or -h) and --version print and
// end the program; every other argument names a file, and after "--" every
// argument does, however it starts.
struct CommandLine {
  enum class Action { Run, Help, Version };
  Action action = Action::Run;
  QStringList files;
};
CommandLine parseCommandLine(const QStringList& arguments);

// The texts --help and --version print.
QString usageText();
QString versionText();
// The program's version, as the package carries it.
QString programVersion();

struct CommandLineFiles {
  QStringList paths;    // absolute local paths, in the order given
  QStringList refused;  // "<argument>: <reason>" for each argument left out here
};

// Sorts the arguments (without the program's name) into local paths and
// refusals: URLs other than local file:// ones are refused here; missing
// files and folders are refused when the paths are appended.
CommandLineFiles filesFromArguments(const QStringList& arguments);

// The one line standard error gets for each item left out.
QString skippedMessage(const QString& refusal);

}  // namespace tunorama
