// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/midisong.h"

namespace tunorama::test {

namespace {

constexpr int kDivision = 480;

// Writes the lowest `bytes` bytes of value, most significant first: value 6 in 4 bytes gives 00 00
// 00 06.
void putBe(QByteArray& out, uint32_t value, int bytes) {
  for (int i = bytes - 1; i >= 0; --i) out.append(static_cast<char>((value >> (8 * i)) & 0xFF));
}

}  // namespace

// Seven bits per byte, low group last; every byte but the last has its high bit set. 480: the low
// group 0x60 is written first, 480 >> 7 = 3 is prepended as 0x83, giving 83 60. Zero gives the
// single byte 00.
QByteArray midiVlq(uint32_t value) {
  QByteArray out(1, static_cast<char>(value & 0x7F));
  while (value >>= 7) out.prepend(static_cast<char>(0x80 | (value & 0x7F)));
  return out;
}

MidiTrack& MidiTrack::event(uint32_t delta, std::initializer_list<int> bytes) {
  bytes_ += midiVlq(delta);
  for (int b : bytes) bytes_.append(static_cast<char>(b));
  return *this;
}

MidiTrack& MidiTrack::tempo(uint32_t delta, uint32_t micros) {
  // The tempo meta event carries microseconds per quarter note in three big-endian bytes; 500000
  // is 120 beats a minute, 1000000 is 60.
  return event(delta, {0xFF, 0x51, 0x03, int(micros >> 16) & 0xFF, int(micros >> 8) & 0xFF, int(micros) & 0xFF});
}

// The note-off comes `length` ticks after the note-on, so a following note's delta counts from
// this note's end.
MidiTrack& MidiTrack::note(uint32_t delta, int channel, int key, uint32_t length, int velocity) {
  event(delta, {0x90 | channel, key, velocity});
  return event(length, {0x80 | channel, key, 0});
}

MidiTrack& MidiTrack::end(uint32_t delta) { return event(delta, {0xFF, 0x2F, 0x00}); }

QByteArray MidiTrack::chunk() const {
  QByteArray out("MTrk");
  putBe(out, static_cast<uint32_t>(bytes_.size()), 4);
  return out + bytes_;
}

QByteArray midiFile(int format, int division, const QList<MidiTrack>& tracks) {
  QByteArray out("MThd");
  putBe(out, 6, 4);
  putBe(out, static_cast<uint32_t>(format), 2);
  putBe(out, static_cast<uint32_t>(tracks.size()), 2);
  putBe(out, static_cast<uint32_t>(division), 2);
  for (const MidiTrack& t : tracks) out += t.chunk();
  return out;
}

// Each note starts with delta 0 after the previous note-off and lasts kDivision ticks, so the
// notes run back to back for beats × 480 ticks.
QByteArray format0Song(int beats) {
  MidiTrack track;
  track.event(0, {0xC0, 0});  // piano
  for (int i = 0; i < beats; ++i) track.note(0, 0, 60 + i % 12, kDivision);
  track.end();
  return midiFile(0, kDivision, {track});
}

QByteArray format1TempoSong(int fastBeats, int slowBeats) {
  MidiTrack tempo;
  // The tempo change lands after fastBeats × 480 ticks, where the fast notes end, and the end of
  // track after slowBeats more beats, so both tracks end together.
  tempo.tempo(0, 500000).tempo(static_cast<uint32_t>(fastBeats * kDivision), 1000000).end(
      static_cast<uint32_t>(slowBeats * kDivision));
  MidiTrack notes;
  notes.event(0, {0xC1, 24});  // nylon guitar
  for (int i = 0; i < fastBeats + slowBeats; ++i) notes.note(0, 1, 64 + i % 7, kDivision);
  notes.end();
  return midiFile(1, kDivision, {tempo, notes});
}

}  // namespace tunorama::test
