// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Standard MIDI Files read into one time-ordered list of the events a
// synthesizer plays, each placed on the sample clock through the file's own
// tempo map. Pure functions: no synthesizer, no I/O.
#include <QByteArray>
#include <cstdint>
#include <optional>
#include <vector>

namespace tunorama {

struct MidiEvent {
  uint64_t frame = 0;   // sample frame at which it sounds
  uint8_t status = 0;   // 0x80..0xEF a channel message, 0xF0 a system exclusive
  uint8_t data1 = 0;
  uint8_t data2 = 0;
  uint32_t sysex = 0;   // for 0xF0: its index in MidiSong::sysex
};

struct MidiSong {
  int sampleRate = 44100;
  // Events in playing order (by time, then track, then order in the track).
  std::vector<MidiEvent> events;
  // System exclusive messages without their F0 and F7 bytes, end to end in
  // one buffer (one allocation, however many messages a file holds).
  struct Span {
    uint32_t offset, length;
  };
  std::vector<Span> sysex;
  QByteArray sysexBytes;
  // Up to the last track's End of Track (or last event).
  uint64_t frames = 0;
  double seconds() const { return static_cast<double>(frames) / sampleRate; }
};

// Limits that keep a hostile file from costing unbounded memory or an
// endless stream. Real songs stay far below them.
inline constexpr qint64 kMaxMidiFileBytes = 8 * 1024 * 1024;
inline constexpr double kMaxMidiSeconds = 6 * 3600.0;  // fits a 4 GB WAV at 44.1 kHz stereo

// Whether the bytes start like a Standard MIDI File ("MThd", length 6 or more).
bool looksLikeMidi(const QByteArray& head);

// The song, or nothing when the file is malformed: a chunk or event that runs
// past its end, fewer track chunks than the header counts, bytes that are not
// MIDI, a zero tempo or time division, or a length beyond the limits above or
// of zero. Format 0 and 1 tracks play together; format 2 tracks one after
// another. Timing follows every Set Tempo (FF 51) in any track, or the SMPTE
// division when the header gives one.
std::optional<MidiSong> parseMidiFile(const QByteArray& bytes, int sampleRate = 44100);

}  // namespace tunorama
