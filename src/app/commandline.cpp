// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/commandline.h"

#include "playlist/incoming.h"

namespace tunorama {

// Scans left to right. The first --help, -h or --version returns at once with no files, whatever
// came before it. A lone "--" is dropped and stops option matching, and every other argument,
// unknown dashes included, becomes a file. Example: a, --, --help gives Run with files a and
// --help.
CommandLine parseCommandLine(const QStringList& arguments) {
  CommandLine out;
  bool optionsEnded = false;
  for (const QString& argument : arguments) {
    if (!optionsEnded) {
      if (argument == u"--") {
        optionsEnded = true;
        continue;
      }
      if (argument == u"--help" || argument == u"-h") {
        out.action = CommandLine::Action::Help;
        return out;
      }
      if (argument == u"--version") {
        out.action = CommandLine::Action::Version;
        return out;
      }
    }
    out.files.append(argument);
  }
  return out;
}

// QStringLiteral needs a literal, so TUNORAMA_VERSION must expand to a string literal when this is
// built.
QString programVersion() { return QStringLiteral(TUNORAMA_VERSION); }

QString versionText() { return QStringLiteral("tunorama %1\n").arg(programVersion()); }

QString usageText() {
  return QStringLiteral(
      "Usage: tunorama [FILE...]\n"
      "A media player built around a playlist, with a karaoke mode for timing\n"
      "lyric lines to a song.\n"
      "\n"
      "Appends the media files and playlist files named (paths or file:// URLs)\n"
      "to the playlist and plays the first of them. When Tunorama already runs\n"
      "in this session, the files go to its window and this start ends.\n"
      "Without files, a start in the directory of a running Tunorama brings its\n"
      "window up; anywhere else it starts a player of its own.\n"
      "\n"
      "  -h, --help     show this help and exit\n"
      "      --version  show the version and exit\n"
      "  --             every argument after it names a file\n");
}

// Keeps the given order; localPathOfArgument decides what counts as local, and a refusal carries
// the argument as typed, not a resolved path.
CommandLineFiles filesFromArguments(const QStringList& arguments) {
  CommandLineFiles out;
  for (const QString& argument : arguments) {
    if (const auto path = localPathOfArgument(argument)) {
      out.paths.append(*path);
    } else {
      out.refused.append(argument + QStringLiteral(": not a file on this computer"));
    }
  }
  return out;
}

// Example: the refusal "x: not a file on this computer" prints as "tunorama: skipped x: not a file
// on this computer".
QString skippedMessage(const QString& refusal) {
  return QStringLiteral("tunorama: skipped %1").arg(refusal);
}

}  // namespace tunorama
