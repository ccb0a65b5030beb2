// SPDX-License-Identifier: GPL-3.0-or-later
// The lines over a picture, through the wired core: the engine's on-screen
// text holds the line being sung and the next one, follows a seek at once,
// waits for the next line only while playing, and goes with karaoke mode.
#include "app/playercore.h"
#include "support/eventloop.h"
#include "support/headlessprogram.h"
#include "support/testutil.h"

#include <gtest/gtest.h>

using namespace tunorama;
using namespace tunorama::test;

namespace {

TEST(SingOverlay, FollowsTheLinesOverAPictureOnly) {
  ensureApp();
  TempDir wd(true);
  HeadlessProgram p;
  p.s().trackNames.append("clip.mp4");
  p.s().trackDirs.append("/videos/");
  p.engine.picture = true;
  p.s().karaokeMode = true;
  p.s().cueFrames.assign({"1", "2", "4"});
  p.s().cueTimes.assign({"100", "250", "400"});
  p.s().cueCaptions.assign({"first", "second {\\b1}bold", "third"});
  p.engine.playState = PlayState::Playing;
  const QString& shown = p.engine.overlay;

  ASSERT_TRUE(p.core.engine().setPosition(2.6));
  // The caption's braces and backslash are text, no markup of its own.
  EXPECT_TRUE(shown.contains(QStringLiteral(u"second \\{\\\u2060b1\\}bold"))) << shown.toStdString();
  EXPECT_GT(shown.indexOf("\\N"), shown.indexOf("second"));
  EXPECT_GT(shown.indexOf("third"), shown.indexOf("\\N"));
  EXPECT_TRUE(p.core.sing().overlayTimerActive());

  ASSERT_TRUE(p.core.engine().setPosition(0.5));
  EXPECT_TRUE(shown.contains("first")) << shown.toStdString();
  EXPECT_FALSE(shown.contains("second")) << "a coming line shows alone";

  // Held: the line stays, nothing waits for the next one.
  ASSERT_TRUE(p.core.engine().setPosition(4.5));
  p.core.transport().pausePlayback();
  EXPECT_EQ(p.engine.playState, PlayState::Paused);
  EXPECT_TRUE(shown.contains("third"));
  EXPECT_FALSE(p.core.sing().overlayTimerActive());

  p.s().karaokeMode = false;
  EXPECT_TRUE(shown.isEmpty());
  p.s().karaokeMode = true;
  EXPECT_TRUE(shown.contains("third"));

  // Without a picture the view shows the lines, not the engine.
  p.engine.picture = false;
  p.core.sing().changed();
  EXPECT_TRUE(shown.isEmpty());
}

}  // namespace
