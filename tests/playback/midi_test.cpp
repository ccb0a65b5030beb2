// SPDX-License-Identifier: GPL-3.0-or-later
// MIDI files: the parser's timing and its refusals, the WAV stream FluidSynth
// renders into, and MIDI files played through the real MpvEngine (null audio)
// and the wired core with its tick, on songs the tests write themselves.
#include "app/playercore.h"
#include "playback/midifile.h"
#include "playback/midirender.h"
#include "playback/midisource.h"
#include "playback/mpvengine.h"
#include "support/eventloop.h"
#include "support/media.h"
#include "support/midisong.h"
#include "support/realplayer.h"
#include "support/testutil.h"

#include <QDir>
#include <QFileInfo>
#include <QTimer>
#include <gtest/gtest.h>
#include <mpv/client.h>

#include <algorithm>
#include <cmath>
#include <memory>

using namespace tunorama;
using namespace tunorama::test;

namespace {

using States = std::vector<std::optional<PlayState>>;

constexpr int kRate = 44100;

// ---- Parsing -------------------------------------------------------------

struct TimingCase {
  const char* name;
  QByteArray file;
  double seconds;
  size_t events;
};

void PrintTo(const TimingCase& c, std::ostream* os) { *os << c.name; }

class MidiTiming : public ::testing::TestWithParam<TimingCase> {};

TEST_P(MidiTiming, LengthFollowsTheTempoMap) {
  const std::optional<MidiSong> song = parseMidiFile(GetParam().file, kRate);
  ASSERT_TRUE(song);
  EXPECT_NEAR(song->seconds(), GetParam().seconds, 1e-4);
  EXPECT_EQ(song->events.size(), GetParam().events);
  EXPECT_TRUE(std::is_sorted(song->events.begin(), song->events.end(),
                             [](const MidiEvent& a, const MidiEvent& b) { return a.frame < b.frame; }));
}

INSTANTIATE_TEST_SUITE_P(
    Songs, MidiTiming,
    ::testing::Values(
        TimingCase{"format0_default_tempo", format0Song(4), 2.0, 9},
        TimingCase{"format1_tempo_change", format1TempoSong(4, 2), 4 * 0.5 + 2 * 1.0, 13},
        // Three notes after one status byte, then notes off as note-on velocity 0.
        TimingCase{"running_status",
                   midiFile(0, 96, {MidiTrack().event(0, {0x90, 60, 90}).event(0, {64, 90}).event(0, {67, 90})
                                        .event(96, {60, 0}).event(0, {64, 0}).event(0, {67, 0}).end(96)}),
                   1.0, 6},
        // Tempo in a later track of a format 1 file counts too: 200 ticks at 120
        // beats a minute (1 s), then 600 at 240 (1.5 s).
        TimingCase{"tempo_in_second_track",
                   midiFile(1, 100, {MidiTrack().end(800),
                                     MidiTrack().tempo(200, 250000).note(0, 0, 60, 100).end(500)}),
                   1.0 + 1.5, 2},
        // SMPTE: 25 frames a second of 40 ticks each, tempo ignored.
        TimingCase{"smpte_division",
                   midiFile(0, 0xE728, {MidiTrack().tempo(0, 100000).note(0, 0, 60, 1500).end()}), 1.5, 2},
        // Format 2 patterns follow one another.
        TimingCase{"format2_sequential",
                   midiFile(2, 480, {MidiTrack().note(0, 0, 60, 960).end(), MidiTrack().note(0, 0, 62, 480).end()}),
                   1.5, 4},
        // Other chunks and system exclusive messages are passed over or kept.
        TimingCase{"unknown_chunk_and_sysex",
                   midiFile(0, 480, {MidiTrack().event(0, {0xF0, 5, 0x7E, 0x7F, 0x09, 0x01, 0xF7})
                                         .note(0, 0, 60, 480).end()})
                       .insert(14, QByteArray("XFIH\0\0\0\2ab", 10)),
                   0.5, 3}));

TEST(MidiTiming, EventsLandOnTheSampleClockThroughTempoChanges) {
  // 120 bpm for the first 4 beats (2 s), then 60 bpm: the 6th note starts at
  // beat 5, that is 2 s + 1 s.
  const std::optional<MidiSong> song = parseMidiFile(format1TempoSong(4, 2), kRate);
  ASSERT_TRUE(song);
  std::vector<uint64_t> noteOns;
  for (const MidiEvent& e : song->events)
    if ((e.status & 0xF0) == 0x90 && e.data2 > 0) noteOns.push_back(e.frame);
  ASSERT_EQ(noteOns.size(), 6u);
  EXPECT_EQ(noteOns[1], uint64_t(0.5 * kRate));
  EXPECT_EQ(noteOns[5], uint64_t(3.0 * kRate));
}

TEST(MidiTiming, RejectsMalformedFiles) {
  const QByteArray good = format0Song(2);
  auto patched = [&](int at, QByteArray bytes) { return QByteArray(good).replace(at, bytes.size(), bytes); };
  auto oneTrack = [](const MidiTrack& t, int division = 480) { return midiFile(0, division, {t}); };
  const struct {
    const char* name;
    QByteArray file;
  } cases[] = {
      {"not_midi", QByteArray("RIFF\0\0\0\6abcdef", 14)},
      {"huge_track_length", patched(18, QByteArray("\xFF\xFF\xFF\xF0", 4))},
      {"huge_header_length", patched(4, QByteArray("\x7F\xFF\xFF\xFF", 4))},
      {"more_tracks_than_chunks", patched(10, QByteArray("\0\2", 2))},
      {"format_3", patched(8, QByteArray("\0\3", 2))},
      {"zero_division", oneTrack(MidiTrack().note(0, 0, 60, 10).end(), 0)},
      {"bad_smpte_rate", oneTrack(MidiTrack().note(0, 0, 60, 10).end(), 0xEA28)},
      {"data_byte_without_status", oneTrack(MidiTrack().event(0, {60, 100}).end())},
      {"data_byte_over_127", oneTrack(MidiTrack().event(0, {0x90, 0x80, 100}).end())},
      {"event_cut_by_chunk_end", oneTrack(MidiTrack().event(0, {0x90, 60}))},
      {"meta_longer_than_chunk", oneTrack(MidiTrack().event(0, {0xFF, 0x01, 0x40, 'a'}))},
      {"vlq_over_four_bytes", oneTrack(MidiTrack().event(0, {0xFF, 0xFF, 0xFF, 0xFF, 0x7F}))},
      {"system_common_byte", oneTrack(MidiTrack().event(0, {0xF2, 0, 0}).end())},
      {"zero_tempo", oneTrack(MidiTrack().tempo(0, 0).note(0, 0, 60, 10).end())},
      {"no_length", oneTrack(MidiTrack().event(0, {0xC0, 1}).end())},
      // 0x0FFFFFFF ticks at 16.7 s a beat and one tick a beat: centuries.
      {"absurd_length", oneTrack(MidiTrack().tempo(0, 0xFFFFFF).end(0x0FFFFFFF), 1)},
  };
  for (const auto& c : cases) EXPECT_FALSE(parseMidiFile(c.file)) << c.name;
  EXPECT_TRUE(parseMidiFile(good)) << "the file the patches start from";

  // Every cut of a whole file cuts its last chunk.
  for (int keep = 0; keep < good.size(); ++keep) EXPECT_FALSE(parseMidiFile(good.left(keep))) << keep;
  // The size limit holds before any byte is looked at.
  EXPECT_FALSE(parseMidiFile(good + QByteArray(kMaxMidiFileBytes, '\0')));
}

// ---- The rendered WAV stream ---------------------------------------------

class MidiWavStreamTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (defaultSoundFont().isEmpty()) GTEST_SKIP() << "no General MIDI SoundFont installed";
    synth = pool.acquire();
    ASSERT_TRUE(synth) << pool.soundFont().toStdString();
    // Two short notes a second apart: silence between them.
    song = std::make_shared<MidiSong>(*parseMidiFile(
        midiFile(0, 480, {MidiTrack().note(0, 0, 60, 240).note(720, 0, 67, 240).end(240)}), kRate));
    stream = std::make_unique<MidiWavStream>(song, synth);
  }
  void TearDown() override {
    stream.reset();
    pool.release(synth);
  }
  // Largest sample magnitude over the next `frames` frames.
  int peak(int frames) {
    QByteArray pcm(frames * 4, '\0');
    EXPECT_EQ(stream->read(pcm.data(), pcm.size()), pcm.size());
    int most = 0;
    for (int i = 0; i + 1 < pcm.size(); i += 2)
      most = std::max(most, std::abs(int(int16_t(uint8_t(pcm[i]) | (uint8_t(pcm[i + 1]) << 8)))));
    return most;
  }

  MidiSynthPool pool{defaultSoundFont()};
  fluid_synth_t* synth = nullptr;
  std::shared_ptr<MidiSong> song;
  std::unique_ptr<MidiWavStream> stream;
};

TEST_F(MidiWavStreamTest, IsAWavFileOfTheSongsLengthWithTheNotesAudible) {
  const int64_t dataBytes = int64_t(song->frames) * 4;
  ASSERT_EQ(song->frames, uint64_t(1.5 * kRate));
  EXPECT_EQ(stream->size(), 44 + dataBytes);
  QByteArray header(44, '\0');
  ASSERT_EQ(stream->read(header.data(), 44), 44);
  EXPECT_EQ(header.left(4), "RIFF");
  EXPECT_EQ(header.mid(8, 8), "WAVEfmt ");
  EXPECT_EQ(header.mid(20, 4), QByteArray("\1\0\2\0", 4)) << "PCM, stereo";
  EXPECT_EQ(header.mid(24, 4), QByteArray("\x44\xAC\0\0", 4)) << "44100 Hz";
  EXPECT_EQ(header.mid(36, 4), "data");
  EXPECT_EQ(header.mid(40, 4), QByteArray::fromRawData(reinterpret_cast<const char*>(&dataBytes), 4));

  EXPECT_GT(peak(kRate / 4), 1000) << "the first note sounds";
  // Odd read sizes split frames; the bytes still add up to the size.
  int64_t total = 44 + kRate / 4 * 4;
  char buf[1001];
  for (int64_t n; (n = stream->read(buf, sizeof buf)) > 0;) total += n;
  EXPECT_EQ(total, stream->size());
  EXPECT_EQ(stream->read(buf, sizeof buf), 0);
}

TEST_F(MidiWavStreamTest, SeeksAnywhereAndRendersFromThere) {
  const int64_t size = stream->size();
  char buf[4096];
  for (int64_t offset : {size, size - 3, int64_t(44 + 4 * kRate + 2), int64_t(7), int64_t(0)}) {
    ASSERT_TRUE(stream->seek(offset)) << offset;
    int64_t total = 0;
    for (int64_t n; (n = stream->read(buf, sizeof buf)) > 0;) total += n;
    EXPECT_EQ(total, size - offset) << offset;
  }
  EXPECT_FALSE(stream->seek(size + 1));
  EXPECT_FALSE(stream->seek(-1));

  // Back into the quiet between the notes, and on into the second note.
  ASSERT_TRUE(stream->seek(44 + int64_t(0.7 * kRate) * 4));
  EXPECT_LT(peak(kRate / 10), 200);
  EXPECT_GT(peak(kRate / 2), 1000) << "the note after the seek point sounds";
}

// ---- Through the engine --------------------------------------------------

class MidiEngineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (defaultSoundFont().isEmpty()) GTEST_SKIP() << "no General MIDI SoundFont installed";
    ensureApp();
    MpvEngineOptions options;
    options.nullAudio = true;
    options.failedOpenPauseMs = 100;
    engine = std::make_unique<MpvEngine>(options);
    ASSERT_TRUE(engine->isValid());
    engine->setNotifyHandler([this] { notified.push_back(engine->getPlayState()); });
  }
  QString write(const QString& name, const QByteArray& bytes) {
    EXPECT_TRUE(writeBytes(dir.file(name), bytes));
    return dir.file(name);
  }
  double position() { return engine->getPosition().value_or(-1.0); }
  // Gives the engine a file and lets its open finish: whether it opened.
  bool opened(const QString& path) {
    if (!engine->setFileName(path)) return false;
    EXPECT_TRUE(runUntil([&] { return !engine->opening(); }));
    return !engine->lastOpenFailed();
  }

  TempDir dir;
  std::unique_ptr<MpvEngine> engine;
  States notified;
};

TEST_F(MidiEngineTest, OpensWithTheTempoMapsLengthAndPlaysToTheEndWhateverTheName) {
  const struct {
    const char* name;
    QByteArray file;
    double seconds;
  } cases[] = {
      {"format0.mid", format0Song(3), 1.5},
      {"tempo.MID", format1TempoSong(2, 1), 2.0},
      {"actually-midi.mp3", format0Song(2), 1.0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    notified.clear();
    ASSERT_TRUE(engine->setFileName(write(c.name, c.file)));
    EXPECT_EQ(engine->getPlayState(), PlayState::Paused);
    ASSERT_TRUE(runUntil([&] { return !notified.empty(); }));
    ASSERT_TRUE(engine->getDuration());
    EXPECT_NEAR(*engine->getDuration(), c.seconds, 0.1);
    notified.clear();
    ASSERT_TRUE(engine->play());
    ASSERT_TRUE(runUntil([&] { return position() > 0.3; }));
    ASSERT_TRUE(runUntil([&] { return engine->getPlayState() == PlayState::Stopped; }));
    EXPECT_NEAR(position(), c.seconds, 0.1);
    runFor(20);
    EXPECT_EQ(notified, (States{PlayState::Stopped}));
  }
}

TEST_F(MidiEngineTest, SeekingMovesThePositionAndPlayingGoesOnFromThere) {
  ASSERT_TRUE(engine->setFileName(write("song.mid", format0Song(8))));
  ASSERT_TRUE(engine->setPosition(2.5));
  runFor(200);
  EXPECT_NEAR(position(), 2.5, 0.03);
  ASSERT_TRUE(engine->play());
  ASSERT_TRUE(runUntil([&] { return position() > 2.8; }));
  double timePos = NAN;
  mpv_get_property(engine->handle(), "time-pos", MPV_FORMAT_DOUBLE, &timePos);
  EXPECT_GE(timePos, 2.5);
  // Backwards while playing, as Loop does.
  ASSERT_TRUE(engine->setPosition(0.5));
  ASSERT_TRUE(runUntil([&] { return position() > 0.7; }));
  EXPECT_LT(position(), 2.0);
  EXPECT_EQ(engine->getPlayState(), PlayState::Playing);
}

TEST_F(MidiEngineTest, MalformedMidiFailsLikeACorruptFileAndTheNextFilePlays) {
  const QByteArray good = format0Song(4);
  QByteArray hugeChunk = good;
  hugeChunk.replace(18, 4, QByteArray("\x7F\xFF\xFF\xFF", 4));
  const QString bad[] = {
      write("truncated.mid", good.left(good.size() - 5)),
      write("huge-chunk.mid", hugeChunk),
      write("header-only.mp3", good.left(14)),
  };
  for (const QString& path : bad) {
    SCOPED_TRACE(path.toStdString());
    EXPECT_FALSE(opened(path));
    EXPECT_FALSE(engine->getDuration());
    EXPECT_FALSE(engine->play());
    EXPECT_EQ(engine->getPlayState(), PlayState::Stopped);
  }
  const QString ok = write("good.mid", good);
  ASSERT_TRUE(opened(ok));
  EXPECT_NEAR(engine->getDuration().value_or(0), 2.0, 0.1);
}

// The engine's private stream address, given as a path, is a path: the local
// file of that name if there is one, never the stream of the song open now.
TEST_F(MidiEngineTest, ThePrivateStreamAddressIsOnlyEverAPath) {
  const QString address = QString::fromLatin1(MidiSource::kProtocol) + "://1";
  ASSERT_TRUE(opened(write("open.mid", format0Song(4))));  // 2 s, under address 1
  EXPECT_FALSE(opened(address));
  TempDir cwd(true);
  ASSERT_TRUE(QDir().mkdir(QString::fromLatin1(MidiSource::kProtocol) + ":"));
  ASSERT_TRUE(writeBytes(cwd.file(address.section('/', 0, 0) + "/1"), format0Song(6)));  // 3 s
  ASSERT_TRUE(opened(write("open.mid", format0Song(4))));
  ASSERT_TRUE(opened(address));
  EXPECT_NEAR(engine->getDuration().value_or(0), 3.0, 0.1);
}

// ---- Through the wired core and its tick ---------------------------------

// Plays through the wired core with Click to play off, as the tests select
// entries only to make them current.
struct Player : RealPlayer {
  Player() { s().clickToPlay = false; }
};

TEST(MidiRealPlayback, CountsUpAndLoopsInsideThePlayWindow) {
  if (defaultSoundFont().isEmpty()) GTEST_SKIP() << "no General MIDI SoundFont installed";
  TempDir dir;
  ASSERT_TRUE(writeBytes(dir.file("song.mid"), format1TempoSong(4, 2)));  // 4 s
  Player p;
  p.add(dir.file("song.mid"));
  p.core->transport().playCurrent();
  ASSERT_TRUE(runUntil([&] { return p.s().selEnd.upper() == 4; }));
  // A tick late on a busy machine may show 2 without ever showing 1.
  ASSERT_TRUE(runUntil([&] { return p.s().positionText.get().toInt() >= 1; })) << "the position counts up";
  const QStringList shown = p.loopAndWatch(2, 3, 2500);  // more than one pass through the window
  EXPECT_EQ(p.playState(), PlayState::Playing);
  EXPECT_FALSE(shown.isEmpty());
  for (const QString& at : shown) EXPECT_TRUE(at == "2" || at == "3") << at.toStdString();
}

TEST(MidiRealPlayback, AutoPlayGoesFromMidiToWavAndWraps) {
  if (defaultSoundFont().isEmpty()) GTEST_SKIP() << "no General MIDI SoundFont installed";
  TempDir dir;
  const auto wav = cachedMedia("wav", 1.0);
  ASSERT_TRUE(wav);
  ASSERT_TRUE(writeBytes(dir.file("a.mid"), format0Song(2)));
  ASSERT_TRUE(writeBytes(dir.file("b.kar"), format1TempoSong(1, 1)));
  Player p;
  for (const QString& f : {dir.file("a.mid"), *wav, dir.file("b.kar")}) p.add(f);
  p.s().autoPlay = true;
  QList<int> selections;
  p.s().selectedTrack.subscribe([&] { selections << p.s().selectedTrack.get(); });
  p.core->transport().playCurrent();
  ASSERT_TRUE(runUntil([&] { return selections.size() >= 3; }, 30000)) << selections.size();
  EXPECT_EQ(selections.mid(0, 3), (QList<int>{1, 2, 0}));
}

}  // namespace
