// Files handed to the running program (the command line, a second start,
// the media controls): appended, and the first of them started once, as a
// click on it would start it, whatever Click to play says.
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
    EXPECT_EQ(p.engine.playState, Playing);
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

}  // namespace
}  // namespace tunorama
