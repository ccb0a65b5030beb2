// SPDX-License-Identifier: GPL-3.0-or-later
#include "playback/midirender.h"

#include <fluidsynth.h>

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cstring>

namespace tunorama {

namespace {

constexpr int kChannels = 2;
// Two channels of 16-bit samples make 2 × 2 = 4 bytes a frame, the unit by which read() and seek()
// split byte offsets into frames.
constexpr int kBytesPerFrame = 4;
// The largest block read() renders at once; scratch_ holds this many frames for both channels,
// 4096 × 2 = 8192 samples.
constexpr uint64_t kRenderBlockFrames = 4096;
// Above this size a SoundFont's samples are loaded only for the presets a
// song selects, so a large font does not hold up the first note.
constexpr qint64 kDynamicLoadingBytes = 32 * 1024 * 1024;

// Runs its body once per process, whichever pool gets there first and on whatever thread calls it,
// since each pool's own mutex does not guard the others.
void silenceFluidLog() {
  static std::once_flag once;
  std::call_once(once, [] {
    // FluidSynth prints to stderr by default; a missing preset in a song is
    // no concern of the user's terminal.
    for (int level : {FLUID_PANIC, FLUID_ERR, FLUID_WARN, FLUID_INFO, FLUID_DBG})
      fluid_set_log_function(level, nullptr, nullptr);
  });
}

// Writes the low `bytes` bytes of value, least significant first, as RIFF wants: 44100 in four
// bytes gives 44 AC 00 00.
void putLe(char* at, uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) at[i] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

}  // namespace

QString defaultSoundFont() {
  static const char* const kCandidates[] = {
      "/usr/share/sounds/sf2/FluidR3_GM.sf2",
      "/usr/share/sounds/sf2/TimGM6mb.sf2",
      "/usr/share/sounds/sf2/default-GM.sf2",
  };
  // The first candidate that exists as a regular file wins; an empty result leaves MidiSource
  // without a font, so prepare() and acquire() then give nothing.
  for (const char* path : kCandidates)
    if (QFileInfo(QString::fromLatin1(path)).isFile()) return QString::fromLatin1(path);
  return {};
}

MidiSynthPool::MidiSynthPool(QString soundFont, int sampleRate)
    : soundFont_(std::move(soundFont)), sampleRate_(sampleRate) {}

// FluidSynth is loaded with the first MIDI song, not with the engine.
fluid_settings_t* MidiSynthPool::settingsLocked() {
  // settingsTried_ makes a failure final: once new_fluid_settings has failed, every later
  // acquire() returns null without trying again.
  if (settings_ || settingsTried_) return settings_;
  settingsTried_ = true;
  silenceFluidLog();
  settings_ = new_fluid_settings();
  if (!settings_) return nullptr;
  fluid_settings_setnum(settings_, "synth.sample-rate", sampleRate_);
  // FluidSynth's default gain of 0.2 leaves General MIDI songs far quieter
  // than other music; 0.5 still rarely clips.
  fluid_settings_setnum(settings_, "synth.gain", 0.5);
  // Each synthesizer is used by one stream at a time, on mpv's demuxer thread.
  fluid_settings_setint(settings_, "synth.threadsafe-api", 0);
  // The font's size is checked once, when the settings are made; every synthesizer of this pool
  // shares these settings.
  if (QFileInfo(soundFont_).size() > kDynamicLoadingBytes)
    fluid_settings_setint(settings_, "synth.dynamic-sample-loading", 1);
  return settings_;
}

MidiSynthPool::~MidiSynthPool() {
  // Only idle synthesizers are freed here; one still held by an open stream is not in idle_.
  for (fluid_synth_t* synth : idle_) delete_fluid_synth(synth);
  if (settings_) delete_fluid_settings(settings_);
}

fluid_synth_t* MidiSynthPool::acquire() {
  fluid_settings_t* settings = nullptr;
  {
    std::lock_guard lock(mutex_);
    // The most recently released synthesizer is reused first.
    if (!idle_.empty()) {
      fluid_synth_t* synth = idle_.back();
      idle_.pop_back();
      return synth;
    }
    if (soundFont_.isEmpty()) return nullptr;
    settings = settingsLocked();
  }
  // The lock is already released here, so a slow SoundFont load holds up neither release() nor
  // another acquire(); two acquires at once each load their own.
  if (!settings) return nullptr;
  fluid_synth_t* synth = new_fluid_synth(settings);
  if (!synth) return nullptr;
  // A synthesizer whose font fails to load is deleted at once rather than handed out or pooled.
  if (fluid_synth_sfload(synth, QFile::encodeName(soundFont_).constData(), 1) == FLUID_FAILED) {
    delete_fluid_synth(synth);
    return nullptr;
  }
  return synth;
}

void MidiSynthPool::release(fluid_synth_t* synth) {
  if (!synth) return;
  // Reset before it goes back to the pool, so the next acquire() gets it in its power-on state;
  // the reset runs outside the lock.
  fluid_synth_system_reset(synth);
  std::lock_guard lock(mutex_);
  idle_.push_back(synth);
}

MidiWavStream::MidiWavStream(std::shared_ptr<const MidiSong> song, fluid_synth_t* synth)
    : song_(std::move(song)), synth_(synth), scratch_(kRenderBlockFrames * kChannels) {
  // The song is at most six hours, so the data length fits the header's 32 bits.
  const auto dataBytes = static_cast<uint32_t>(song_->frames * kBytesPerFrame);
  const auto rate = static_cast<uint32_t>(song_->sampleRate);
  char* h = header_.data();
  std::memcpy(h, "RIFF", 4);
  // The RIFF size counts everything after its first 8 bytes: the 36 remaining header bytes plus
  // the data.
  putLe(h + 4, 36 + dataBytes, 4);
  std::memcpy(h + 8, "WAVEfmt ", 8);
  putLe(h + 16, 16, 4);                       // fmt chunk length
  putLe(h + 20, 1, 2);                        // PCM
  putLe(h + 22, kChannels, 2);
  putLe(h + 24, rate, 4);
  putLe(h + 28, rate * kBytesPerFrame, 4);    // bytes a second
  putLe(h + 32, kBytesPerFrame, 2);           // block alignment
  putLe(h + 34, 16, 2);                       // bits a sample
  std::memcpy(h + 36, "data", 4);
  putLe(h + 40, dataBytes, 4);
  size_ = kHeaderBytes + static_cast<int64_t>(dataBytes);
  // frame_ and next_ start at 0, which matches a synthesizer just reset.
  fluid_synth_system_reset(synth_);
}

int64_t MidiWavStream::read(char* out, uint64_t bytes) {
  uint64_t done = 0;
  // Each pass serves from one source: header_, the rest of a split frame, or freshly rendered
  // whole frames; position_ advances by exactly what was copied.
  while (done < bytes && position_ < size_) {
    size_t n = 0;
    if (position_ < kHeaderBytes) {
      n = std::min<uint64_t>(bytes - done, kHeaderBytes - position_);
      std::memcpy(out + done, header_.data() + position_, n);
    } else if (partialBegin_ < kBytesPerFrame) {
      n = std::min<uint64_t>(bytes - done, kBytesPerFrame - partialBegin_);
      std::memcpy(out + done, partial_.data() + partialBegin_, n);
      partialBegin_ += static_cast<int>(n);
    } else if (bytes - done < kBytesPerFrame) {
      // Less than a frame asked for: make one and hand out its first bytes.
      render(scratch_.data(), 1);
      std::memcpy(partial_.data(), scratch_.data(), kBytesPerFrame);
      partialBegin_ = 0;
      continue;
    } else {
      // Whole frames only. Asked for 10 bytes, it renders 2 frames (8 bytes); the next pass takes
      // the short branch, renders one frame into partial_ and hands out its first 2 bytes. The
      // other 2 bytes wait for the next read.
      const uint64_t frames = std::min({(bytes - done) / kBytesPerFrame, song_->frames - frame_, kRenderBlockFrames});
      render(scratch_.data(), frames);
      n = frames * kBytesPerFrame;
      std::memcpy(out + done, scratch_.data(), n);
    }
    done += n;
    position_ += static_cast<int64_t>(n);
  }
  return static_cast<int64_t>(done);
}

bool MidiWavStream::seek(int64_t offset) {
  // offset == size_ is accepted; reads from there return 0.
  if (offset < 0 || offset > size_) return false;
  position_ = offset;
  // Any leftover of a split frame is dropped, since it belongs to the old position.
  partialBegin_ = kBytesPerFrame;
  if (offset < kHeaderBytes) {
    moveToFrame(0);
    return true;
  }
  const auto dataOffset = static_cast<uint64_t>(offset - kHeaderBytes);
  moveToFrame(dataOffset / kBytesPerFrame);
  // Offset 50 gives data offset 6: frame 1 is rendered into partial_, and reads start at its byte
  // 2, with frame_ then at 2.
  if (const int within = static_cast<int>(dataOffset % kBytesPerFrame)) {
    render(scratch_.data(), 1);
    std::memcpy(partial_.data(), scratch_.data(), kBytesPerFrame);
    partialBegin_ = within;
  }
  return true;
}

// Splits the block at each event so that each one takes effect on its own frame. From frame 100
// with 512 frames asked and an event at 150, it renders 50 frames, sends the event, then renders
// the remaining 462.
void MidiWavStream::render(int16_t* out, uint64_t frames) {
  const std::vector<MidiEvent>& events = song_->events;
  while (frames > 0) {
    while (next_ < events.size() && events[next_].frame <= frame_) send(events[next_++]);
    const uint64_t until = next_ < events.size() ? events[next_].frame : UINT64_MAX;
    // The inner loop leaves the next event's frame above frame_, so n is at least 1 and the loop
    // always advances.
    const uint64_t n = std::min(frames, until - frame_);
    // Left and right go to the same buffer with a stride of 2, giving interleaved stereo.
    fluid_synth_write_s16(synth_, static_cast<int>(n), out, 0, kChannels, out, 1, kChannels);
    out += n * kChannels;
    frames -= n;
    frame_ += n;
  }
}

void MidiWavStream::moveToFrame(uint64_t frame) {
  // A seek to the current frame keeps the synthesizer as it is, so sounding notes are not cut.
  if (frame == frame_) return;
  fluid_synth_system_reset(synth_);
  const std::vector<MidiEvent>& events = song_->events;
  size_t i = 0;
  for (; i < events.size() && events[i].frame < frame; ++i) {
    const uint8_t kind = events[i].status & 0xF0;
    // Notes and pressure are skipped; events on the target frame itself are left for render() to
    // send.
    if (kind == 0xB0 || kind == 0xC0 || kind == 0xE0 || kind == 0xF0) send(events[i]);
  }
  next_ = i;
  frame_ = frame;
}

void MidiWavStream::send(const MidiEvent& e) {
  const int channel = e.status & 0x0F;
  switch (e.status & 0xF0) {
    case 0x80:
      fluid_synth_noteoff(synth_, channel, e.data1);
      break;
    case 0x90:
      // Velocity 0 is a note-off; FluidSynth takes it as one.
      fluid_synth_noteon(synth_, channel, e.data1, e.data2);
      break;
    case 0xA0:
      fluid_synth_key_pressure(synth_, channel, e.data1, e.data2);
      break;
    case 0xB0:
      fluid_synth_cc(synth_, channel, e.data1, e.data2);
      break;
    case 0xC0:
      fluid_synth_program_change(synth_, channel, e.data1);
      break;
    case 0xD0:
      fluid_synth_channel_pressure(synth_, channel, e.data1);
      break;
    case 0xE0:
      // The 14-bit bend value has data2 as its high seven bits: 0x00, 0x40 gives the centre, 8192.
      fluid_synth_pitch_bend(synth_, channel, (e.data2 << 7) | e.data1);
      break;
    case 0xF0: {
      // The span's bytes leave out F0 and F7, as the parser stored them.
      const MidiSong::Span span = song_->sysex[e.sysex];
      fluid_synth_sysex(synth_, song_->sysexBytes.constData() + span.offset, static_cast<int>(span.length),
                        nullptr, nullptr, nullptr, 0);
      break;
    }
    default:
      break;
  }
}

}  // namespace tunorama
