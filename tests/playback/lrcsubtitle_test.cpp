// SPDX-License-Identifier: GPL-3.0-or-later
// An LRC file beside a video is the song's lyrics for the karaoke panel, not a
// subtitle track: the real engine, which would load it as one on its own,
// leaves it alone.
#include "playback/mpvengine.h"
#include "support/eventloop.h"
#include "support/media.h"
#include "support/testutil.h"

#include <gtest/gtest.h>
#include <mpv/client.h>

#include <QFile>

namespace tunorama {
namespace {

int subtitleTracks(MpvEngine& engine) {
  int64_t count = 0;
  if (mpv_get_property(engine.handle(), "track-list/count", MPV_FORMAT_INT64, &count) < 0) return -1;
  int subs = 0;
  for (int64_t i = 0; i < count; ++i) {
    const QByteArray name = "track-list/" + QByteArray::number(i) + "/type";
    char* type = mpv_get_property_string(engine.handle(), name.constData());
    if (type && qstrcmp(type, "sub") == 0) ++subs;
    mpv_free(type);
  }
  return subs;
}

TEST(LrcBesideAVideo, IsNoSubtitleTrackOfIt) {
  test::ensureApp();
  test::TempDir dir;
  const std::optional<QString> video = test::cachedMedia("mkv");
  ASSERT_TRUE(video) << "ffmpeg could not make a video";
  ASSERT_TRUE(QFile::copy(*video, dir.file("clip.mkv")));
  ASSERT_TRUE(test::writeBytes(dir.file("clip.lrc"),
                               "[ti:clip]\r\n[re:Tunorama]\r\n[00:00.00]hello\r\n[00:01.00]world\r\n"));

  MpvEngineOptions options;
  options.nullAudio = true;
  MpvEngine engine(options);
  ASSERT_TRUE(engine.isValid());
  int notified = 0;
  engine.setNotifyHandler([&] { ++notified; });
  auto open = [&] {
    notified = 0;
    EXPECT_TRUE(engine.setFileName(dir.file("clip.mkv")));
    EXPECT_TRUE(test::runUntil([&] { return notified > 0; }));
  };

  open();
  EXPECT_EQ(subtitleTracks(engine), 0);

  // The same engine told to pick up files beside the media does take it: the
  // file above is one the engine would have loaded.
  ASSERT_GE(mpv_set_property_string(engine.handle(), "autoload-files", "yes"), 0);
  ASSERT_GE(mpv_set_property_string(engine.handle(), "sub-auto", "exact"), 0);
  open();
  EXPECT_EQ(subtitleTracks(engine), 1);
}

}  // namespace
}  // namespace tunorama
