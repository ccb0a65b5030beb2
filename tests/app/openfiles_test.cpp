// SPDX-License-Identifier: GPL-3.0-or-later
// Files handed to the running program (the command line, a second start,
// the media controls): appended, and the first of them started once, as a
// click on it would start it, whatever Click to play says.
#include "app/commandline.h"
#include "playlist/playlistedit.h"
#include "support/headlessprogram.h"

#include <gtest/gtest.h>

namespace tunorama {
namespace {

using test::HeadlessProgram;
using test::TempDir;
using test::writeBytes;

TEST(OpenFiles, AppendsAndStartsTheFirstOnceWithClickToPlayOnOrOff) {
  for (const bool clickToPlay : {true, false}) {
    TempDir dir;
    ASSERT_TRUE(writeBytes(dir.file("one.mp3"), "x"));
    ASSERT_TRUE(writeBytes(dir.file("two.mp3"), "x"));
    HeadlessProgram p;
    p.s().clickToPlay = clickToPlay;
    ASSERT_TRUE(addTrack(p.s(), "old.mp3", "/m/"));
    const IncomingResult r = p.core.openFiles({dir.file("one.mp3"), dir.path(), dir.file("two.mp3")});
    EXPECT_EQ(r.firstAdded, 1);
    EXPECT_TRUE(r.refused.isEmpty());
    EXPECT_EQ(p.s().trackNames.size(), 5);  // the folder adds its two files
    EXPECT_EQ(p.s().selectedTrack.get(), 1);
    EXPECT_EQ(p.s().currentTrack, 1);
    EXPECT_EQ(p.engine.calls.filter("setFileName").join(' '), "setFileName(" + dir.file("one.mp3") + ")")
        << clickToPlay;
    EXPECT_EQ(p.engine.playState, PlayState::Playing);
  }
}

TEST(OpenFiles, NothingAddedPlaysNothing) {
  HeadlessProgram p;
  ASSERT_TRUE(addTrack(p.s(), "old.mp3", "/m/"));
  const IncomingResult r = p.core.openFiles({"/no/such/file.mp3"});
  EXPECT_EQ(r.firstAdded, -1);
  EXPECT_EQ(p.s().selectedTrack.get(), -1);
  EXPECT_TRUE(p.engine.calls.isEmpty());
}

// --help and --version end the start wherever they stand; after "--" every
// argument is a file name, however it begins.
TEST(CommandLineOptions, HelpVersionAndFileNames) {
  using A = CommandLine::Action;
  struct Case {
    QStringList args;
    A action;
    QStringList files;
  } cases[] = {
      {{}, A::Run, {}},
      {{"a.mp3", "b.wav"}, A::Run, {"a.mp3", "b.wav"}},
      {{"--help"}, A::Help, {}},
      {{"-h"}, A::Help, {}},
      {{"a.mp3", "--version", "b.wav"}, A::Version, {}},
      {{"--", "--help", "-h"}, A::Run, {"--help", "-h"}},
      {{"a.mp3", "--", "--version"}, A::Run, {"a.mp3", "--version"}},
      {{"-x.mp3"}, A::Run, {"-x.mp3"}},
  };
  for (const Case& c : cases) {
    const CommandLine parsed = parseCommandLine(c.args);
    EXPECT_EQ(parsed.action, c.action) << c.args.join(' ').toStdString();
    if (c.action == A::Run) {
      EXPECT_EQ(parsed.files, c.files) << c.args.join(' ').toStdString();
    }
  }
  EXPECT_TRUE(usageText().startsWith("Usage: tunorama [FILE...]\n"));
  EXPECT_EQ(versionText(), "tunorama " + programVersion() + "\n");
}

}  // namespace
}  // namespace tunorama
