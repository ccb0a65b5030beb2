// SPDX-License-Identifier: GPL-3.0-or-later
// MpvEngine against real libmpv with null audio and video, on files that
// ffmpeg makes for the run, driven by a real Qt event loop.
#include "playback/mpvengine.h"
#include "playback/mpvsetup.h"
#include "support/eventloop.h"
#include "support/media.h"
#include "support/testutil.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <functional>
#include <mpv/client.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QTimer>
#include <cmath>
#include <functional>
#include <memory>
#include <vector>

namespace tunorama {
namespace {

using States = std::vector<std::optional<PlayState>>;

using test::cachedMedia;

using test::ensureApp;
using test::runFor;
using test::runUntil;
using test::kDeadlineMs;

double mpvDouble(MpvEngine& engine, const char* name) {
  double value = NAN;
  mpv_get_property(engine.handle(), name, MPV_FORMAT_DOUBLE, &value);
  return value;
}

std::optional<bool> mpvFlag(MpvEngine& engine, const char* name) {
  int value = 0;
  if (mpv_get_property(engine.handle(), name, MPV_FORMAT_FLAG, &value) < 0) return std::nullopt;
  return value != 0;
}

QString mpvString(MpvEngine& engine, const char* name) {
  char* value = mpv_get_property_string(engine.handle(), name);
  const QString text = QString::fromUtf8(value ? value : "");
  mpv_free(value);
  return text;
}

class MpvEngineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ensureApp();
    makeEngine(MpvEngineOptions{}.failedOpenPauseMs);
  }

  void makeEngine(int failedOpenPauseMs) {
    MpvEngineOptions options;
    options.nullAudio = true;
    options.failedOpenPauseMs = failedOpenPauseMs;
    engine = std::make_unique<MpvEngine>(options);
    // As the program has it once its window is up: mpv made and waiting.
    engine->prepareInBackground();
    ASSERT_TRUE(runUntil([&] { return engine->handle() != nullptr; }));
    ASSERT_TRUE(engine->isValid());
    engine->setNotifyHandler([this] {
      notifiedStates.push_back(engine->getPlayState());
      if (insideCall) ++notifiedInsideCall;
    });
  }

  QString media(const QString& extension, double seconds = 2.0) {
    const std::optional<QString> path = cachedMedia(extension, seconds);
    EXPECT_TRUE(path) << "ffmpeg could not make a ." << extension.toStdString() << " file";
    return path.value_or(QString());
  }

  // Opens a file and lets its notification arrive.
  void open(const QString& path) {
    ASSERT_TRUE(engine->setFileName(path));
    ASSERT_TRUE(runUntil([&] { return !notifiedStates.empty(); }));
    notifiedStates.clear();
  }

  double position() { return engine->getPosition().value_or(-1.0); }

  std::unique_ptr<MpvEngine> engine;
  States notifiedStates;
  bool insideCall = false;
  int notifiedInsideCall = 0;
};

TEST_F(MpvEngineTest, WithoutAFileOnlyStateAndSettingsWork) {
  EXPECT_FALSE(engine->getPosition());
  EXPECT_FALSE(engine->getDuration());
  EXPECT_FALSE(engine->setPosition(1.0));
  EXPECT_FALSE(engine->play());
  EXPECT_EQ(engine->getPlayState(), PlayState::Stopped);
  EXPECT_TRUE(engine->stop());
  EXPECT_TRUE(engine->setVolume(-500));
  EXPECT_TRUE(engine->setRate(2.0));
  runFor(100);
  EXPECT_TRUE(notifiedStates.empty());
}

// mpv is made only when a file is opened or the program prepares it in the
// background after its window shows; what was set before it existed (volume,
// mute, speed) is what it plays with either way. A file given while libmpv
// still loads in the background (Play pressed as the window appears) opens
// once mpv is made, with what was asked meanwhile, and the call returns at once.
TEST(MpvEngineLaterTest, SettingsGivenBeforeMpvExistsReachIt) {
  test::ensureApp();
  const std::optional<QString> song = cachedMedia(QStringLiteral("wav"), 2.0);
  ASSERT_TRUE(song);
  enum class Made { ByTheFirstFile, InTheBackground, WhileTheFileWaits };
  for (const Made made : {Made::ByTheFirstFile, Made::InTheBackground, Made::WhileTheFileWaits}) {
    SCOPED_TRACE(int(made));
    MpvEngineOptions options;
    options.nullAudio = true;
    MpvEngine engine(options);
    EXPECT_TRUE(engine.setVolume(-1000));
    EXPECT_TRUE(engine.setMute(true));
    EXPECT_TRUE(engine.setRate(2.0));
    EXPECT_TRUE(engine.stop());
    EXPECT_EQ(engine.getPlayState(), PlayState::Stopped);
    EXPECT_EQ(engine.getVolume(), -1000);
    EXPECT_EQ(engine.handle(), nullptr) << "nothing so far needed mpv";
    if (made == Made::InTheBackground) {
      engine.prepareInBackground();
      ASSERT_TRUE(runUntil([&] { return engine.handle() != nullptr; }));
    }
    if (made == Made::WhileTheFileWaits) {
      engine.prepareInBackground();
      ASSERT_TRUE(engine.setFileName(*song));
      EXPECT_EQ(engine.handle(), nullptr) << "the open waits for mpv in the event queue";
      EXPECT_TRUE(engine.opening());
      ASSERT_TRUE(engine.setPosition(0.5));
      ASSERT_TRUE(engine.play());
      EXPECT_EQ(engine.getPosition(), 0.5);
      ASSERT_TRUE(runUntil([&] { return !engine.opening(); }));
      EXPECT_FALSE(engine.lastOpenFailed());
      EXPECT_EQ(engine.getPlayState(), PlayState::Playing);
    } else {
      ASSERT_TRUE(engine.setFileName(*song));
      ASSERT_TRUE(engine.play());
    }
    ASSERT_NE(engine.handle(), nullptr);
    EXPECT_NEAR(mpvDouble(engine, "volume"), 68.129, 0.001);
    EXPECT_EQ(mpvFlag(engine, "mute"), true);
    EXPECT_EQ(mpvDouble(engine, "speed"), 2.0);
    ASSERT_TRUE(runUntil([&] { return engine.getPosition().value_or(0.0) > 0.6; }));
    if (made == Made::WhileTheFileWaits) {
      double heard = 0;
      mpv_get_property(engine.handle(), "time-pos", MPV_FORMAT_DOUBLE, &heard);
      EXPECT_GT(heard, 0.5) << "the seek asked for while it waited was made";
    }
    EXPECT_TRUE(engine.closeEngine());
  }
}

// Each format of the Add Files list that ffmpeg can write opens paused with
// its duration known, and plays through to a stop at the end.
struct Format {
  const char* extension;
  // MPEG program streams carry no length: FFmpeg estimates it from
  // timestamps, and comes out short by a few frames.
  double durationTolerance = 0.1;
};

class MpvEngineFormatTest : public MpvEngineTest, public ::testing::WithParamInterface<Format> {};

TEST_P(MpvEngineFormatTest, OpensWithItsDurationAndPlaysToTheEnd) {
  const QString path = media(QString::fromLatin1(GetParam().extension), 1.0);
  ASSERT_FALSE(path.isEmpty());
  ASSERT_TRUE(engine->setFileName(path));
  EXPECT_EQ(engine->getPlayState(), PlayState::Paused);
  // Played at once, as the Play command does: it plays once it is open, and
  // stands at the start until then.
  ASSERT_TRUE(engine->play());
  EXPECT_EQ(position(), 0.0);
  ASSERT_TRUE(runUntil([&] { return !engine->opening(); }));
  ASSERT_TRUE(engine->getDuration());
  EXPECT_NEAR(*engine->getDuration(), 1.0, GetParam().durationTolerance);
  // At the start, give or take mpv's first timestamp.
  EXPECT_LT(position(), 0.05);

  ASSERT_TRUE(runUntil([&] { return position() > 0.3; })) << "the clock runs without a sound device";
  ASSERT_TRUE(runUntil([&] { return notifiedStates.size() == 2; }));
  // The notification of the open is delivered after play() started; starting
  // to play notifies nothing.
  EXPECT_EQ(notifiedStates, (States{PlayState::Playing, PlayState::Stopped}));
  EXPECT_EQ(engine->getPlayState(), PlayState::Stopped);
  ASSERT_TRUE(engine->getDuration()) << "the file stays open at its end";
  EXPECT_NEAR(position(), *engine->getDuration(), 0.1);
}

INSTANTIATE_TEST_SUITE_P(AddFilesPatterns, MpvEngineFormatTest,
                         ::testing::Values(Format{"mp3"}, Format{"wav"}, Format{"avi"}, Format{"mpg", 0.25},
                                           Format{"mpeg", 0.25}, Format{"mov"}, Format{"qt"}, Format{"au"},
                                           Format{"asf"}, Format{"wm"}, Format{"wma"}),
                         [](const ::testing::TestParamInfo<Format>& info) {
                           return std::string(info.param.extension);
                         });

TEST_F(MpvEngineTest, SetFileNameNotifiesAfterItReturns) {
  const QString path = media("mp3");
  insideCall = true;
  ASSERT_TRUE(engine->setFileName(path));
  insideCall = false;
  EXPECT_TRUE(notifiedStates.empty());
  ASSERT_TRUE(runUntil([&] { return !notifiedStates.empty(); }));
  runFor(100);
  EXPECT_EQ(notifiedStates, States{PlayState::Paused});

  // Stop notifies too, never inside the call; play does not notify.
  insideCall = true;
  engine->play();
  engine->stop();
  insideCall = false;
  ASSERT_TRUE(runUntil([&] { return notifiedStates.size() == 2; }));
  EXPECT_EQ(notifiedStates, (States{PlayState::Paused, PlayState::Stopped}));
  EXPECT_EQ(notifiedInsideCall, 0);
}

// The open finishes after setFileName returns; what the user asked for
// meanwhile (Play, a seek, Stop) is what the file does once it is open.
TEST_F(MpvEngineTest, WhatIsAskedWhileAFileOpensHappensOnceItIsOpen) {
  const QString path = media("wav", 3.0);
  const struct {
    const char* what;
    std::function<void(MediaEngine&)> meanwhile;
    PlayState state;
    double from;  // where it stands, or starts playing from
    States told;
  } cases[] = {
      {"play", [](MediaEngine& e) { e.play(); }, PlayState::Playing, 0.0, {PlayState::Playing}},
      {"seek", [](MediaEngine& e) { e.setPosition(1.5); }, PlayState::Paused, 1.5, {PlayState::Paused}},
      {"seek and play", [](MediaEngine& e) { e.setPosition(1.5), e.play(); }, PlayState::Playing, 1.5,
       {PlayState::Playing}},
      {"play and pause", [](MediaEngine& e) { e.play(), e.pause(); }, PlayState::Paused, 0.0, {PlayState::Paused}},
      {"play, seek and stop", [](MediaEngine& e) { e.play(), e.setPosition(2.0), e.stop(); }, PlayState::Stopped, 0.0,
       {PlayState::Stopped, PlayState::Stopped}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    open(media("mp3"));  // something else open before
    ASSERT_TRUE(engine->setFileName(path));
    ASSERT_TRUE(engine->opening());
    c.meanwhile(*engine);
    EXPECT_EQ(engine->getPlayState(), c.state);
    EXPECT_EQ(position(), c.from) << "stands where it will start while it opens";
    EXPECT_FALSE(engine->getDuration()) << "not known before it is open";
    ASSERT_TRUE(runUntil([&] { return !engine->opening(); }));
    EXPECT_FALSE(engine->lastOpenFailed());
    EXPECT_NEAR(engine->getDuration().value_or(0), 3.0, 0.1);
    runFor(300);
    EXPECT_EQ(notifiedStates, c.told);
    EXPECT_EQ(engine->getPlayState(), c.state);
    if (c.state == PlayState::Playing) {
      EXPECT_GT(position(), c.from + 0.1);
      EXPECT_LT(position(), c.from + 1.0);
    } else {
      EXPECT_NEAR(position(), c.from, 0.05);
    }
    engine->stop();
    runFor(50);
    notifiedStates.clear();
  }
}

TEST_F(MpvEngineTest, PlayingAdvancesUntilTheEndStopsWithTheFileOpen) {
  open(media("mp3"));
  ASSERT_TRUE(engine->play());
  EXPECT_EQ(engine->getPlayState(), PlayState::Playing);
  EXPECT_TRUE(engine->play()) << "play while playing";
  ASSERT_TRUE(runUntil([&] { return position() > 0.5; }));
  ASSERT_TRUE(runUntil([&] { return notifiedStates.size() == 1; }));
  EXPECT_EQ(notifiedStates, (States{PlayState::Stopped}));
  EXPECT_EQ(engine->getPlayState(), PlayState::Stopped);
  ASSERT_TRUE(engine->getDuration());
  EXPECT_NEAR(*engine->getDuration(), 2.0, 0.15);

  // Playing again after the end starts over.
  ASSERT_TRUE(engine->play());
  EXPECT_LT(position(), 0.5);
  ASSERT_TRUE(runUntil([&] { return position() > 0.2; }));
  EXPECT_EQ(engine->getPlayState(), PlayState::Playing);
}

// A Loop window that reaches the end goes round inside the engine: it never
// shows a stop between passes (a stamp pressed then would lose its time), and
// a cleared restart point makes the end a stop again.
TEST_F(MpvEngineTest, ARestartPointAtTheEndGoesRoundWithoutAStop) {
  open(media("wav", 1.5));
  engine->setRestartAtEnd(0.5);
  ASSERT_TRUE(engine->setPosition(1.0));
  ASSERT_TRUE(engine->play());
  bool stoppedBetween = false;
  int passes = 0;
  double last = position();
  ASSERT_TRUE(runUntil([&] {
    stoppedBetween = stoppedBetween || engine->getPlayState() != PlayState::Playing;
    const double now = position();
    if (now < last - 0.5) ++passes;
    last = now;
    return stoppedBetween || passes == 2;
  }));
  EXPECT_FALSE(stoppedBetween);
  EXPECT_EQ(passes, 2);
  // Each pass is told, from the event queue, once it went round.
  runUntil([&] { return notifiedStates.size() >= 2; });
  EXPECT_EQ(notifiedStates, (States{PlayState::Playing, PlayState::Playing}));

  engine->setRestartAtEnd(std::nullopt);
  ASSERT_TRUE(runUntil([&] { return engine->getPlayState() == PlayState::Stopped; }));
  EXPECT_NEAR(position(), 1.5, 0.1);
}

TEST_F(MpvEngineTest, StopRewindsAndNotifiesOnceAndAStoppedEngineNeverNotifies) {
  open(media("mp3", 3.0));
  ASSERT_TRUE(engine->play());
  ASSERT_TRUE(runUntil([&] { return position() > 0.5; }));
  notifiedStates.clear();

  ASSERT_TRUE(engine->stop());
  EXPECT_EQ(engine->getPlayState(), PlayState::Stopped);
  EXPECT_EQ(position(), 0.0);
  // The tick stops a stopped engine every millisecond.
  for (int i = 0; i < 200; ++i) {
    ASSERT_TRUE(engine->stop());
    QCoreApplication::processEvents();
  }
  runFor(300);
  EXPECT_EQ(notifiedStates, States{PlayState::Stopped});
  // Paused mpv reports the start less the audio it holds buffered.
  EXPECT_LT(mpvDouble(*engine, "time-pos"), 0.05) << "mpv itself went back to the start";
  EXPECT_EQ(position(), 0.0);
  EXPECT_TRUE(engine->getDuration());
}

// Pause holds the place and says nothing; play goes on from there.
TEST_F(MpvEngineTest, PauseHoldsThePositionAndPlayGoesOnFromIt) {
  open(media("mp3", 4.0));
  EXPECT_TRUE(engine->pause()) << "a pause with nothing playing";
  EXPECT_EQ(engine->getPlayState(), PlayState::Paused);
  ASSERT_TRUE(engine->play());
  ASSERT_TRUE(runUntil([&] { return position() > 1.0; }));
  notifiedStates.clear();

  ASSERT_TRUE(engine->pause());
  EXPECT_EQ(engine->getPlayState(), PlayState::Paused);
  const double held = position();
  runFor(400);
  EXPECT_NEAR(position(), held, 0.1) << "the position ran on while paused";
  EXPECT_EQ(mpvFlag(*engine, "pause"), true);
  EXPECT_TRUE(notifiedStates.empty()) << "a pause is no stop";

  ASSERT_TRUE(engine->play());
  EXPECT_GE(position(), held - 0.1);
  ASSERT_TRUE(runUntil([&] { return position() > held + 0.3; }));
  EXPECT_EQ(engine->getPlayState(), PlayState::Playing);
  EXPECT_TRUE(notifiedStates.empty());
}

TEST_F(MpvEngineTest, TheEndOfTheFileRewindsOnTheNextStopWithoutANotification) {
  open(media("wav", 1.0));
  ASSERT_TRUE(engine->play());
  ASSERT_TRUE(runUntil([&] { return engine->getPlayState() == PlayState::Stopped; }));
  runFor(50);
  notifiedStates.clear();
  ASSERT_TRUE(engine->stop());
  EXPECT_EQ(position(), 0.0);
  runFor(200);
  EXPECT_TRUE(notifiedStates.empty());
}

TEST_F(MpvEngineTest, SeekingMovesThePositionExactly) {
  open(media("mp3", 3.0));
  ASSERT_TRUE(engine->setPosition(1.25));
  EXPECT_EQ(position(), 1.25);
  runFor(200);
  EXPECT_NEAR(position(), 1.25, 0.03);
  EXPECT_EQ(engine->getPlayState(), PlayState::Paused) << "a seek does not start playback";

  ASSERT_TRUE(engine->play());
  ASSERT_TRUE(runUntil([&] { return position() > 1.6; }));
  EXPECT_GE(mpvDouble(*engine, "time-pos"), 1.25);

  // Seeking past the end while playing is the end of the file.
  notifiedStates.clear();
  ASSERT_TRUE(engine->setPosition(100.0));
  ASSERT_TRUE(runUntil([&] { return !notifiedStates.empty(); }));
  EXPECT_EQ(notifiedStates, States{PlayState::Stopped});
  EXPECT_FALSE(engine->setPosition(NAN));
}

TEST_F(MpvEngineTest, DoubleSpeedAdvancesAboutTwiceAsFastWithPitchKept) {
  open(media("mp3", 3.0));
  ASSERT_TRUE(engine->play());
  ASSERT_TRUE(runUntil([&] { return position() > 0.2; }));

  // Position gained per unit of wall-clock time over a window of events.
  auto advanceRate = [&] {
    QElapsedTimer clock;
    clock.start();
    const double from = position();
    runFor(500);
    return (position() - from) / static_cast<double>(clock.nsecsElapsed());
  };
  const double normal = advanceRate();
  ASSERT_TRUE(engine->setRate(2.0));
  runFor(100);
  const double fast = advanceRate();
  EXPECT_GT(fast / normal, 1.5);
  EXPECT_LT(fast / normal, 2.7);
  EXPECT_EQ(mpvDouble(*engine, "speed"), 2.0);
  EXPECT_EQ(mpvFlag(*engine, "audio-pitch-correction"), true);
  EXPECT_FALSE(engine->setRate(0.0));
  EXPECT_FALSE(engine->setRate(NAN));
  EXPECT_EQ(mpvDouble(*engine, "speed"), 2.0);
}

TEST_F(MpvEngineTest, VolumeStepsAreDecibelsOnMpvsCubicScale) {
  // mpv's gain is (volume/100)^3: 60*log10(volume/100) decibels.
  const struct {
    int hundredthsDb;
    double mpvVolume;
  } cases[] = {{0, 100.0}, {-500, 82.540}, {-1000, 68.129}, {-3000, 31.623}, {-6000, 10.0}, {-10000, 0.0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.hundredthsDb);
    ASSERT_TRUE(engine->setVolume(c.hundredthsDb));
    EXPECT_EQ(engine->getVolume(), c.hundredthsDb);
    EXPECT_NEAR(mpvDouble(*engine, "volume"), c.mpvVolume, 0.001);
  }

  ASSERT_TRUE(engine->setVolume(-1500));
  for (int refused : {1, 500, -10001, -20000}) {
    EXPECT_FALSE(engine->setVolume(refused)) << refused;
    EXPECT_EQ(engine->getVolume(), -1500);
    EXPECT_NEAR(mpvDouble(*engine, "volume"), 56.234, 0.001);
  }

  open(media("mp3"));
  ASSERT_TRUE(engine->play());
  ASSERT_TRUE(engine->setVolume(-1000));
  EXPECT_NEAR(mpvDouble(*engine, "volume"), 68.129, 0.001);
  ASSERT_TRUE(engine->setMute(true));
  EXPECT_EQ(engine->getMute(), true);
  EXPECT_EQ(mpvFlag(*engine, "mute"), true);
  ASSERT_TRUE(engine->setMute(false));
  EXPECT_EQ(engine->getMute(), false);
  EXPECT_EQ(mpvFlag(*engine, "mute"), false);
}

TEST_F(MpvEngineTest, CloseEngineReleasesTheFileWithoutANotification) {
  open(media("mp3"));
  ASSERT_TRUE(engine->play());
  ASSERT_TRUE(engine->closeEngine());
  EXPECT_EQ(engine->getPlayState(), PlayState::Stopped);
  EXPECT_FALSE(engine->getDuration());
  EXPECT_FALSE(engine->play());
  runFor(200);
  EXPECT_TRUE(notifiedStates.empty());
  EXPECT_EQ(mpvFlag(*engine, "idle-active"), true);
}

// Anything but a readable local media file fails like a missing file: no
// hang, nothing followed, nothing left open, and the next good file plays.
TEST_F(MpvEngineTest, BadPathsFailCleanlyAndAGoodFilePlaysAfterwards) {
  test::TempDir dir;
  const QString good = media("mp3");
  const QString other = media("wav");
  ASSERT_TRUE(test::writeNoise(dir.file("noise.mp3"), 20000));
  ASSERT_TRUE(test::writeTruncated(good, dir.file("header.mp3"), 40));
  ASSERT_TRUE(test::writeBytes(dir.file("empty.mp3"), {}));
  ASSERT_TRUE(test::writeBytes(dir.file("list.m3u"), (good + "\n" + other + "\nhttp://127.0.0.1:9/x.mp3\n").toUtf8()));
  ASSERT_TRUE(test::writeBytes(dir.file("list.mp3"), ("#EXTM3U\n#EXTINF:2,tone\n" + good + "\n").toUtf8()));
  ASSERT_TRUE(test::writeBytes(dir.file("hls.m3u8"),
                               ("#EXTM3U\n#EXT-X-TARGETDURATION:2\n#EXTINF:2,\n" + good + "\n#EXT-X-ENDLIST\n").toUtf8()));
  ASSERT_TRUE(test::writeBytes(dir.file("cut.mp3"), ("# mpv EDL v0\n" + good + ",0,1\n").toUtf8()));
  ASSERT_TRUE(QFile::copy(good, dir.file("tone.mp3")));
  ASSERT_TRUE(test::writeBytes(dir.file("concat.mp3"), "ffconcat version 1.0\nfile tone.mp3\n"));
  // Lists whose demuxers would open a FIFO beside them and wait on it for good.
  ASSERT_EQ(::mkfifo(QFile::encodeName(dir.file("pipe.wav")).constData(), 0600), 0);
  ASSERT_EQ(::mkfifo(QFile::encodeName(dir.file("subs.sub")).constData(), 0600), 0);
  ASSERT_TRUE(test::writeBytes(dir.file("pipes.mp3"), "ffconcat version 1.0\nfile pipe.wav\n"));
  ASSERT_TRUE(test::writeBytes(dir.file("subs.idx"), "# VobSub index file, v7 (do not modify this line!)\nsize: 720x576\n"));
  ASSERT_TRUE(test::writeBytes(dir.file("tone.cue"), "FILE \"tone.mp3\" MP3\n  TRACK 01 AUDIO\n    INDEX 01 00:00:00\n"));
  const QString cases[] = {
      dir.file("missing.mp3"),
      QString(),
      dir.path(),
      dir.file("noise.mp3"),
      dir.file("header.mp3"),
      dir.file("empty.mp3"),
      "/dev/null",
      "http://127.0.0.1:9/x.mp3",
      "file://" + good,
      "av://lavfi:sine=frequency=440",
      "--ao=pcm",
      "-",
      dir.file("list.m3u"),
      dir.file("list.mp3"),
      dir.file("hls.m3u8"),
      dir.file("cut.mp3"),
      dir.file("concat.mp3"),
      dir.file("pipes.mp3"),
      dir.file("subs.idx"),
      dir.file("tone.cue"),
  };

  makeEngine(50);
  for (const QString& bad : cases) {
    SCOPED_TRACE(bad.toStdString());
    // A failed open also ends what played before, with one notification
    // after the pause.
    open(other);
    ASSERT_TRUE(engine->play());
    notifiedStates.clear();

    // Refused at once, or once mpv has looked at it; Play given meanwhile
    // (as the Play command gives it) plays nothing.
    engine->setFileName(bad);
    engine->play();
    ASSERT_TRUE(runUntil([&] { return !notifiedStates.empty(); }));
    runFor(150);
    EXPECT_EQ(notifiedStates, States{PlayState::Stopped});
    EXPECT_TRUE(engine->lastOpenFailed());
    EXPECT_EQ(engine->getPlayState(), PlayState::Stopped);
    EXPECT_FALSE(engine->getDuration());
    EXPECT_FALSE(engine->play());
    int64_t entries = -1;
    mpv_get_property(engine->handle(), "playlist-count", MPV_FORMAT_INT64, &entries);
    EXPECT_EQ(entries, 0) << "no playlist entry was followed";
    notifiedStates.clear();
  }

  open(good);
  ASSERT_TRUE(engine->play());
  EXPECT_TRUE(runUntil([&] { return position() > 0.3; }));
}

// A name that looks like an option or a URL is still just a file name.
TEST_F(MpvEngineTest, AFailedOpenNotifiesOnceAfterAPauseUnlessAFileOpensFirst) {
  test::TempDir dir;
  // Two failures in a row (as a click with Click to play opens an entry
  // twice) give one notification, with the engine stopped.
  EXPECT_FALSE(engine->setFileName(dir.file("missing.mp3")));
  EXPECT_FALSE(engine->setFileName(dir.file("missing.mp3")));
  QCoreApplication::processEvents();
  EXPECT_TRUE(notifiedStates.empty()) << "the notification waits for its pause";
  ASSERT_TRUE(runUntil([&] { return !notifiedStates.empty(); }));
  runFor(1500);
  EXPECT_EQ(notifiedStates, States{PlayState::Stopped});

  // A file that opens within the pause replaces the failure's notification.
  notifiedStates.clear();
  EXPECT_FALSE(engine->setFileName(dir.file("missing.mp3")));
  open(media("wav", 1.0));
  runFor(1500);
  EXPECT_EQ(notifiedStates, States{});
}

TEST_F(MpvEngineTest, OddFileNamesAreOpenedAsPlainFiles) {
  test::TempDir dir(true);
  const QString good = media("mp3");
  for (const QString name : {"--start=1.mp3", "-", "http:", "ytdl:x.mp3"}) {
    SCOPED_TRACE(name.toStdString());
    ASSERT_TRUE(QFile::copy(good, dir.file(name)));
    open(name);
    // Taken as an option, the name would have started playback at 1 s.
    EXPECT_LT(position(), 0.5);
    EXPECT_EQ(mpvString(*engine, "path"), dir.file(name));
  }
}

// A file cut in half is missing data, not a broken file: it opens (with the
// length its header claims) and ends early with the usual stop at the end.
TEST_F(MpvEngineTest, AHalfFileOpensAndEndsWithAStop) {
  test::TempDir dir;
  const QString good = media("mp3", 2.0);
  ASSERT_TRUE(test::writeTruncated(good, dir.file("half.mp3"), QFile(good).size() / 2));
  open(dir.file("half.mp3"));
  ASSERT_TRUE(engine->getDuration());
  ASSERT_TRUE(engine->play());
  ASSERT_TRUE(runUntil([&] { return notifiedStates.size() == 1; }));
  EXPECT_EQ(notifiedStates, (States{PlayState::Stopped}));
  EXPECT_TRUE(engine->getDuration());
}

}  // namespace
}  // namespace tunorama

// The engine's position and end-of-file reports rest on these observations;
// a refused one must be seen, not ignored.
TEST(MpvSetup, ARefusedObservationIsReported) {
  tunorama::MpvEngineOptions options;
  options.nullAudio = true;
  mpv_handle* mpv = tunorama::createConfiguredMpv(options);
  ASSERT_NE(mpv, nullptr);
  EXPECT_TRUE(tunorama::observeProperties(mpv, {{1, "time-pos", MPV_FORMAT_DOUBLE}, {2, "eof-reached", MPV_FORMAT_FLAG}}));
  EXPECT_FALSE(tunorama::observeProperties(mpv, {{3, "duration", MPV_FORMAT_DOUBLE}, {4, "time-pos", 99}}));
  mpv_terminate_destroy(mpv);
}
