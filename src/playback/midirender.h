// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A MIDI song rendered by FluidSynth as it is read, shaped as a WAV file
// (44-byte RIFF header, then 16-bit little-endian stereo PCM) whose length is
// known from the tempo map before a single sample is made.
#include "playback/midifile.h"

#include <QString>
#include <array>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

typedef struct _fluid_hashtable_t fluid_settings_t;
typedef struct _fluid_synth_t fluid_synth_t;

namespace tunorama {

// The General MIDI SoundFont Debian installs: FluidR3_GM.sf2 (fluid-soundfont-gm)
// when present, else TimGM6mb.sf2 (timgm6mb-soundfont), else whichever the
// default-GM.sf2 alternative names; empty when there is none.
QString defaultSoundFont();

// Synthesizers with the SoundFont loaded, kept for reuse: loading a
// SoundFont is the slow part of starting a song. Thread-safe; must outlive
// every synthesizer it handed out.
class MidiSynthPool {
 public:
  explicit MidiSynthPool(QString soundFont, int sampleRate = 44100);
  ~MidiSynthPool();
  MidiSynthPool(const MidiSynthPool&) = delete;
  MidiSynthPool& operator=(const MidiSynthPool&) = delete;

  const QString& soundFont() const { return soundFont_; }
  // A synthesizer in its power-on state, or null when the SoundFont cannot be loaded.
  fluid_synth_t* acquire();
  void release(fluid_synth_t* synth);

 private:
  fluid_settings_t* settingsLocked();  // under mutex_

  QString soundFont_;
  int sampleRate_;
  std::mutex mutex_;
  fluid_settings_t* settings_ = nullptr;
  bool settingsTried_ = false;
  std::vector<fluid_synth_t*> idle_;
};

// The WAV bytes of one song, made on demand. Seeking anywhere costs no
// rendering: the synthesizer is reset and every controller, program, pitch
// bend and system exclusive message before the target is replayed, so the
// sound from there on is what playing through would give, except notes that
// began before the target and still hold.
class MidiWavStream {
 public:
  static constexpr int kHeaderBytes = 44;

  MidiWavStream(std::shared_ptr<const MidiSong> song, fluid_synth_t* synth);
  MidiWavStream(const MidiWavStream&) = delete;
  MidiWavStream& operator=(const MidiWavStream&) = delete;

  fluid_synth_t* synth() const { return synth_; }
  int64_t size() const { return size_; }
  int64_t position() const { return position_; }
  // read(2) on the WAV bytes: up to `bytes`, 0 at the end.
  int64_t read(char* out, uint64_t bytes);
  // Moves to a byte offset in [0, size()]; false outside it.
  bool seek(int64_t offset);

 private:
  void render(int16_t* out, uint64_t frames);
  void moveToFrame(uint64_t frame);
  void send(const MidiEvent& event);

  std::shared_ptr<const MidiSong> song_;
  fluid_synth_t* synth_;
  std::array<char, kHeaderBytes> header_{};
  int64_t size_ = 0;
  int64_t position_ = 0;
  uint64_t frame_ = 0;   // the next frame the synthesizer makes
  size_t next_ = 0;      // the first event not yet sent
  // The rest of a frame when a read or seek split one.
  std::array<char, 4> partial_{};
  int partialBegin_ = 4;
  std::vector<int16_t> scratch_;
};

}  // namespace tunorama
