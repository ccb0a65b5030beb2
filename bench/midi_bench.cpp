// SPDX-License-Identifier: GPL-3.0-or-later
// MIDI playback against the same piece as a WAV file, both through MpvEngine
// with null audio in one run:
// - start: from setFileName to mpv's first advance of time-pos after play(),
//   which needs audio decoded and taken by the audio output; "cold" is the
//   first MIDI file an engine opens (the SoundFont loads then), "warm" later ones;
// - CPU: process CPU time over a stretch of playing, as a share of one core;
// - the time to render the whole song at once, which a player that renders
//   before it plays would make the user wait.
//
//   midi_bench [--runs N] [--cpu-seconds S] [--keep DIR]
//
// The song is made here: five minutes at 120 beats a minute, six tracks
// (tempo, drums, bass, piano chords, string pads, a flute line), about 4700
// notes, written as a format 1 file; the WAV is rendered from it by the same
// renderer the engine streams from.
#include "playback/midifile.h"
#include "playback/midirender.h"
#include "playback/mpvengine.h"

#include <mpv/client.h>
#include <sys/resource.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <vector>

using namespace tunorama;

namespace {

constexpr int kDivision = 480;
constexpr int kBeats = 600;  // five minutes at 120

// One track as absolute ticks, written out with delta times.
class Track {
 public:
  void at(uint32_t tick, std::vector<uint8_t> bytes) { events_.emplace(tick, std::move(bytes)); }
  void note(uint32_t tick, int channel, int key, uint32_t length, int velocity) {
    at(tick, {uint8_t(0x90 | channel), uint8_t(key), uint8_t(velocity)});
    at(tick + length, {uint8_t(0x80 | channel), uint8_t(key), 0});
  }
  QByteArray chunk(uint32_t endTick) const {
    QByteArray body;
    uint32_t last = 0;
    auto delta = [&](uint32_t tick) {
      uint32_t v = tick - last;
      last = tick;
      QByteArray vlq(1, char(v & 0x7F));
      while (v >>= 7) vlq.prepend(char(0x80 | (v & 0x7F)));
      body += vlq;
    };
    for (const auto& [tick, bytes] : events_) {
      delta(tick);
      body.append(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size()));
    }
    delta(std::max(endTick, last));
    body.append("\xFF\x2F\x00", 3);
    QByteArray out("MTrk");
    for (int i = 3; i >= 0; --i) out.append(char((body.size() >> (8 * i)) & 0xFF));
    return out + body;
  }

 private:
  std::multimap<uint32_t, std::vector<uint8_t>> events_;
};

QByteArray fiveMinuteSong() {
  const uint32_t beat = kDivision, bar = 4 * beat, end = kBeats * beat;
  const int roots[] = {48, 45, 41, 43};  // C, A minor, F, G
  const int thirds[] = {4, 3, 4, 4};
  std::vector<Track> tracks(6);
  tracks[0].at(0, {0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20});  // 500000 us a beat
  tracks[2].at(0, {0xC1, 33});
  tracks[3].at(0, {0xC0, 0});
  tracks[4].at(0, {0xC2, 48});
  tracks[5].at(0, {0xC3, 73});
  tracks[4].at(0, {0xB2, 7, 80});
  tracks[5].at(0, {0xB3, 10, 40});
  uint32_t seed = 1;
  auto rnd = [&seed](int n) {
    seed = seed * 1103515245u + 12345u;
    return int((seed >> 16) % uint32_t(n));
  };
  for (uint32_t t = 0; t < end; t += bar) {
    const int chord = int(t / bar) % 4;
    const int root = roots[chord], third = root + thirds[chord], fifth = root + 7;
    for (uint32_t e = 0; e < bar; e += beat / 2) {
      tracks[1].note(t + e, 9, 42, 60, 70);                      // hi-hat on eighths
      if (e % (2 * beat) == 0) tracks[1].note(t + e, 9, 36, 120, 110);  // kick on 1 and 3
      if (e % (2 * beat) == beat) tracks[1].note(t + e, 9, 38, 120, 100);  // snare on 2 and 4
    }
    for (uint32_t b = 0; b < bar; b += beat) tracks[2].note(t + b, 1, root - 12, beat - 40, 100);
    for (uint32_t h = 0; h < bar; h += 2 * beat)
      for (int key : {root + 12, third + 12, fifth + 12}) tracks[3].note(t + h, 0, key, 2 * beat - 60, 80);
    for (int key : {root + 24, third + 24, fifth + 24}) tracks[4].note(t, 2, key, bar - 20, 70);
    const int scale[] = {0, 2, 4, 5, 7, 9, 11, 12};
    for (uint32_t e = 0; e < bar; e += beat / 2)
      if (rnd(4)) tracks[5].note(t + e, 3, 72 + scale[rnd(8)], beat / 2 - 20, 90);
    tracks[5].at(t + bar - beat, {0xE3, 0x00, uint8_t(0x40 + rnd(16))});
    tracks[5].at(t + bar - 10, {0xE3, 0x00, 0x40});
  }
  QByteArray file("MThd\0\0\0\6\0\1\0\6", 12);
  file.append(char(kDivision >> 8)).append(char(kDivision & 0xFF));
  for (const Track& t : tracks) file += t.chunk(end);
  return file;
}

double cpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  auto s = [](const timeval& tv) { return double(tv.tv_sec) + double(tv.tv_usec) / 1e6; };
  return s(usage.ru_utime) + s(usage.ru_stime);
}

void runFor(int ms) {
  QEventLoop loop;
  QTimer::singleShot(ms, &loop, &QEventLoop::quit);
  loop.exec();
}

std::unique_ptr<MpvEngine> newEngine() {
  MpvEngineOptions options;
  options.nullAudio = true;
  return std::make_unique<MpvEngine>(options);
}

// Milliseconds from setFileName to the first advance of mpv's time-pos after
// play(); negative when the file did not open or never played.
double msToFirstAudio(MpvEngine& engine, const QString& path) {
  QElapsedTimer clock;
  clock.start();
  if (!engine.setFileName(path) || !engine.play()) return -1;
  while (clock.elapsed() < 10000) {
    QCoreApplication::processEvents();
    double pos = 0;
    if (mpv_get_property(engine.handle(), "time-pos", MPV_FORMAT_DOUBLE, &pos) >= 0 && pos > 0)
      return double(clock.nsecsElapsed()) / 1e6;
  }
  return -1;
}

// Percent of one core the whole process uses while the file plays.
double cpuWhilePlaying(MpvEngine& engine, const QString& path, int seconds) {
  if (msToFirstAudio(engine, path) < 0) return -1;
  runFor(1000);  // past the read-ahead at the start
  QElapsedTimer wall;
  wall.start();
  const double before = cpuSeconds();
  runFor(seconds * 1000);
  const double used = cpuSeconds() - before;
  const double percent = 100.0 * used / (double(wall.nsecsElapsed()) / 1e9);
  engine.stop();
  return percent;
}

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? -1 : v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  int runs = 7, cpuSeconds = 20;
  QString keep;
  for (int i = 1; i + 1 < argc; i += 2) {
    if (!std::strcmp(argv[i], "--runs")) runs = std::max(1, std::atoi(argv[i + 1]));
    if (!std::strcmp(argv[i], "--cpu-seconds")) cpuSeconds = std::max(1, std::atoi(argv[i + 1]));
    if (!std::strcmp(argv[i], "--keep")) keep = QString::fromLocal8Bit(argv[i + 1]);
  }
  QTemporaryDir tmp;
  const QString dir = keep.isEmpty() ? tmp.path() : keep;
  const QString midiPath = dir + "/song.mid", wavPath = dir + "/song.wav";
  const QByteArray midi = fiveMinuteSong();
  {
    QFile f(midiPath);
    if (!f.open(QIODevice::WriteOnly) || f.write(midi) != midi.size()) return 1;
  }
  const std::optional<MidiSong> song = parseMidiFile(midi);
  if (!song) return 1;
  std::printf("song: %.1f s, %zu events, %lld bytes of MIDI; SoundFont %s\n", song->seconds(),
              song->events.size(), static_cast<long long>(midi.size()), qPrintable(defaultSoundFont()));

  // The whole song rendered to a WAV file at once.
  double renderSeconds = 0;
  {
    QElapsedTimer clock;
    clock.start();
    MidiSynthPool pool(defaultSoundFont());
    fluid_synth_t* synth = pool.acquire();
    if (!synth) return 1;
    {
      MidiWavStream stream(std::make_shared<const MidiSong>(*song), synth);
      QFile out(wavPath);
      if (!out.open(QIODevice::WriteOnly)) return 1;
      std::vector<char> buf(1 << 16);
      for (int64_t n; (n = stream.read(buf.data(), buf.size())) > 0;) out.write(buf.data(), n);
    }
    pool.release(synth);
    renderSeconds = double(clock.nsecsElapsed()) / 1e9;
  }
  std::printf("whole song rendered to WAV: %.2f s (%.0fx real time)\n", renderSeconds, song->seconds() / renderSeconds);

  // Cold: a fresh engine each time, so the MIDI start includes loading the SoundFont.
  std::vector<double> coldMidi, coldWav, warmMidi, warmWav;
  for (int i = 0; i < std::min(runs, 3); ++i) {
    coldMidi.push_back(msToFirstAudio(*newEngine(), midiPath));
    coldWav.push_back(msToFirstAudio(*newEngine(), wavPath));
  }
  // Warm: one engine, the two files taken in turn.
  auto engine = newEngine();
  msToFirstAudio(*engine, midiPath);
  for (int i = 0; i < runs; ++i) {
    warmMidi.push_back(msToFirstAudio(*engine, midiPath));
    warmWav.push_back(msToFirstAudio(*engine, wavPath));
  }
  engine->stop();
  std::printf("first audio, cold (median of %zu): MIDI %.1f ms, WAV %.1f ms\n", coldMidi.size(), median(coldMidi),
              median(coldWav));
  std::printf("first audio, warm (median of %d): MIDI %.1f ms, WAV %.1f ms\n", runs, median(warmMidi),
              median(warmWav));

  const double cpuMidi = cpuWhilePlaying(*engine, midiPath, cpuSeconds);
  const double cpuWav = cpuWhilePlaying(*engine, wavPath, cpuSeconds);
  std::printf("CPU while playing (%d s, %% of one core): MIDI %.1f %%, WAV %.1f %%\n", cpuSeconds, cpuMidi, cpuWav);
  return 0;
}
