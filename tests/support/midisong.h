// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Standard MIDI Files written byte by byte for tests: tracks of timed events
// and the header around them, plus two ready songs with known lengths.
#include <QByteArray>
#include <QList>
#include <cstdint>
#include <initializer_list>

namespace tunorama::test {

// A variable-length quantity as track events carry their delta times.
QByteArray midiVlq(uint32_t value);

class MidiTrack {
 public:
  // Raw event bytes after a delta time (a status may be left out: running status).
  MidiTrack& event(uint32_t delta, std::initializer_list<int> bytes);
  MidiTrack& tempo(uint32_t delta, uint32_t microsPerQuarter);
  MidiTrack& note(uint32_t delta, int channel, int key, uint32_t length, int velocity = 100);
  MidiTrack& end(uint32_t delta = 0);
  // The track's bytes without the chunk header.
  const QByteArray& bytes() const { return bytes_; }
  QByteArray chunk() const;

 private:
  QByteArray bytes_;
};

// "MThd" with its six bytes, then each track's chunk.
QByteArray midiFile(int format, int division, const QList<MidiTrack>& tracks);

// A format 0 song at the default 120 beats a minute: a note each beat on
// piano, `beats` beats long (half a second each).
QByteArray format0Song(int beats);
// A format 1 song: a tempo track at 120 beats a minute that changes to 60
// after `fastBeats`, and a track of notes `fastBeats + slowBeats` beats long:
// fastBeats * 0.5 + slowBeats * 1.0 seconds.
QByteArray format1TempoSong(int fastBeats, int slowBeats);

}  // namespace tunorama::test
