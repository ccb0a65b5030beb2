// SPDX-License-Identifier: GPL-3.0-or-later
#include "playback/midifile.h"

#include <algorithm>
#include <cmath>

namespace tunorama {

namespace {

// Bounds-checked big-endian reading over one chunk; every read says whether
// the bytes were there.
class Reader {
 public:
  Reader(const uint8_t* begin, const uint8_t* end) : p_(begin), end_(end) {}
  bool atEnd() const { return p_ >= end_; }
  size_t left() const { return static_cast<size_t>(end_ - p_); }
  const uint8_t* here() const { return p_; }

  bool u8(uint8_t& v) {
    if (atEnd()) return false;
    v = *p_++;
    return true;
  }
  bool u16(uint32_t& v) {
    if (left() < 2) return false;
    v = (uint32_t{p_[0]} << 8) | p_[1];
    p_ += 2;
    return true;
  }
  bool u32(uint32_t& v) {
    if (left() < 4) return false;
    v = (uint32_t{p_[0]} << 24) | (uint32_t{p_[1]} << 16) | (uint32_t{p_[2]} << 8) | p_[3];
    p_ += 4;
    return true;
  }
  // A variable-length quantity: at most four bytes, seven bits each.
  bool vlq(uint32_t& v) {
    v = 0;
    for (int i = 0; i < 4; ++i) {
      uint8_t b = 0;
      if (!u8(b)) return false;
      v = (v << 7) | (b & 0x7F);
      if (!(b & 0x80)) return true;
    }
    return false;
  }
  bool skip(size_t n) {
    if (left() < n) return false;
    p_ += n;
    return true;
  }

 private:
  const uint8_t* p_;
  const uint8_t* end_;
};

struct TempoChange {
  uint64_t tick;
  uint32_t microsPerQuarter;
};

// Everything read from the track chunks, on one tick axis; MidiEvent::frame
// holds the tick until the tempo map turns it into a sample frame.
struct Parsed {
  std::vector<MidiEvent> events;
  std::vector<TempoChange> tempos;
  std::vector<MidiSong::Span> sysex;
  QByteArray sysexBytes;
  uint64_t endTick = 0;
};

int channelDataBytes(uint8_t status) {
  const uint8_t kind = status & 0xF0;
  return (kind == 0xC0 || kind == 0xD0) ? 1 : 2;
}

// One MTrk chunk whose ticks start at `tick`; returns its end tick, or nothing
// when an event is malformed or runs past the chunk.
std::optional<uint64_t> parseTrack(Reader r, uint64_t tick, Parsed& out) {
  uint8_t running = 0;  // the last channel status, for running status
  while (!r.atEnd()) {
    uint32_t delta = 0;
    if (!r.vlq(delta)) return std::nullopt;
    tick += delta;
    uint8_t status = 0;
    if (!r.u8(status)) return std::nullopt;

    if (status == 0xFF) {
      uint8_t type = 0;
      uint32_t length = 0;
      if (!r.u8(type) || !r.vlq(length) || r.left() < length) return std::nullopt;
      const uint8_t* data = r.here();
      r.skip(length);
      running = 0;
      if (type == 0x2F) return tick;  // End of Track: anything after it is not played
      if (type == 0x51) {
        if (length < 3) return std::nullopt;
        const uint32_t micros = (uint32_t{data[0]} << 16) | (uint32_t{data[1]} << 8) | data[2];
        if (micros == 0) return std::nullopt;
        out.tempos.push_back({tick, micros});
      }
      continue;
    }
    if (status == 0xF0 || status == 0xF7) {
      uint32_t length = 0;
      if (!r.vlq(length) || r.left() < length) return std::nullopt;
      const auto* data = reinterpret_cast<const char*>(r.here());
      r.skip(length);
      running = 0;
      // Only a whole message in one packet is sent; continuation packets (F7)
      // and split messages are dropped.
      if (status == 0xF0 && length >= 1 && data[length - 1] == char(0xF7)) {
        MidiEvent e;
        e.frame = tick;
        e.status = 0xF0;
        e.sysex = static_cast<uint32_t>(out.sysex.size());
        out.sysex.push_back({static_cast<uint32_t>(out.sysexBytes.size()), length - 1});
        out.sysexBytes.append(data, static_cast<qsizetype>(length - 1));
        out.events.push_back(e);
      }
      continue;
    }
    if (status >= 0xF0) return std::nullopt;  // system common and real-time bytes do not occur in files

    MidiEvent e;
    e.frame = tick;
    if (status & 0x80) {
      running = status;
      e.status = status;
      if (!r.u8(e.data1)) return std::nullopt;
    } else {
      if (!running) return std::nullopt;  // a data byte with no status before it
      e.status = running;
      e.data1 = status;
    }
    if (channelDataBytes(e.status) == 2 && !r.u8(e.data2)) return std::nullopt;
    if ((e.data1 | e.data2) & 0x80) return std::nullopt;
    out.events.push_back(e);
  }
  return tick;  // no End of Track: the chunk's end is the track's end
}

// Seconds from tick 0 to a tick, walking the tempo map.
class TempoMap {
 public:
  TempoMap(std::vector<TempoChange> tempos, uint32_t division) : tempos_(std::move(tempos)) {
    if (division & 0x8000) {
      // SMPTE: frames a second (as a negative byte) and ticks a frame; tempo does not apply.
      const int fps = -static_cast<int8_t>(division >> 8);
      const double rate = fps == 29 ? 29.97 : fps;
      smpteSecondsPerTick_ = 1.0 / (rate * (division & 0xFF));
    } else {
      ticksPerQuarter_ = division;
    }
  }
  static bool validDivision(uint32_t division) {
    if (!(division & 0x8000)) return division != 0;
    const int fps = -static_cast<int8_t>(division >> 8);
    return (fps == 24 || fps == 25 || fps == 29 || fps == 30) && (division & 0xFF) != 0;
  }

  // Ticks must come in non-decreasing order.
  double seconds(uint64_t tick) {
    if (smpteSecondsPerTick_ > 0) return static_cast<double>(tick) * smpteSecondsPerTick_;
    while (next_ < tempos_.size() && tempos_[next_].tick <= tick) {
      segmentStart_ += secondsIn(tempos_[next_].tick - segmentTick_);
      segmentTick_ = tempos_[next_].tick;
      micros_ = tempos_[next_].microsPerQuarter;
      ++next_;
    }
    return segmentStart_ + secondsIn(tick - segmentTick_);
  }

 private:
  double secondsIn(uint64_t ticks) const {
    return static_cast<double>(ticks) * micros_ / (1e6 * ticksPerQuarter_);
  }

  std::vector<TempoChange> tempos_;
  double smpteSecondsPerTick_ = 0.0;
  uint32_t ticksPerQuarter_ = 0;
  size_t next_ = 0;
  uint64_t segmentTick_ = 0;
  double segmentStart_ = 0.0;
  uint32_t micros_ = 500000;  // 120 beats a minute until a Set Tempo says otherwise
};

}  // namespace

bool looksLikeMidi(const QByteArray& head) {
  if (head.size() < 8 || !head.startsWith("MThd")) return false;
  const auto* p = reinterpret_cast<const uint8_t*>(head.constData()) + 4;
  const uint32_t length = (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | p[3];
  return length >= 6;
}

std::optional<MidiSong> parseMidiFile(const QByteArray& bytes, int sampleRate) {
  if (bytes.size() > kMaxMidiFileBytes || sampleRate <= 0 || !looksLikeMidi(bytes)) return std::nullopt;
  const auto* begin = reinterpret_cast<const uint8_t*>(bytes.constData());
  Reader file(begin, begin + bytes.size());
  uint32_t headerLength = 0, format = 0, trackCount = 0, division = 0;
  file.skip(4);
  if (!file.u32(headerLength) || file.left() < headerLength) return std::nullopt;
  Reader header(file.here(), file.here() + headerLength);
  file.skip(headerLength);
  if (!header.u16(format) || !header.u16(trackCount) || !header.u16(division)) return std::nullopt;
  if (format > 2 || trackCount == 0 || !TempoMap::validDivision(division)) return std::nullopt;

  Parsed parsed;
  uint32_t tracksRead = 0;
  while (tracksRead < trackCount) {
    uint32_t id = 0, length = 0;
    if (!file.u32(id) || !file.u32(length) || file.left() < length) return std::nullopt;
    const Reader chunk(file.here(), file.here() + length);
    file.skip(length);
    if (id != 0x4D54726B) continue;  // not "MTrk": chunks of other kinds are passed over
    // Format 2 tracks are separate patterns, played one after the other.
    const uint64_t start = format == 2 ? parsed.endTick : 0;
    const std::optional<uint64_t> end = parseTrack(chunk, start, parsed);
    if (!end) return std::nullopt;
    parsed.endTick = std::max(parsed.endTick, *end);
    ++tracksRead;
  }

  // Tracks were appended one after the other: a stable sort by tick puts
  // events of one tick in track order, and keeps each track's own order.
  auto byTick = [](const auto& a, const auto& b) { return a.frame < b.frame; };
  std::stable_sort(parsed.events.begin(), parsed.events.end(), byTick);
  std::stable_sort(parsed.tempos.begin(), parsed.tempos.end(),
                   [](const TempoChange& a, const TempoChange& b) { return a.tick < b.tick; });

  // The length first: every event lies within it, so once it is in bounds
  // every frame number is too.
  const double seconds = TempoMap(parsed.tempos, division).seconds(parsed.endTick);
  if (!(seconds > 0.0) || seconds > kMaxMidiSeconds) return std::nullopt;
  auto toFrame = [&](double s) { return static_cast<uint64_t>(std::llround(s * sampleRate)); };
  TempoMap map(std::move(parsed.tempos), division);
  for (MidiEvent& e : parsed.events) e.frame = toFrame(map.seconds(e.frame));

  MidiSong song;
  song.sampleRate = sampleRate;
  song.frames = toFrame(seconds);
  song.events = std::move(parsed.events);
  song.sysex = std::move(parsed.sysex);
  song.sysexBytes = std::move(parsed.sysexBytes);
  return song;
}

}  // namespace tunorama
