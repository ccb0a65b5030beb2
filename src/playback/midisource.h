// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// How MpvEngine plays MIDI files, which FFmpeg cannot: the engine parses the
// file, then hands mpv a private address under which mpv reads the song as a
// WAV stream rendered on the fly (mpv's stream callback interface). mpv then
// does everything else as for any file: seeking, speed, volume, the end.
//
// The address serves only the song the engine prepared last, and only until
// the next prepare() or clear(): it gives no access to anything but that
// song, and user input never reaches it, because the engine passes user
// paths only as canonical local paths.
#include "playback/midifile.h"
#include "playback/midirender.h"

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>

struct mpv_handle;
struct mpv_stream_cb_info;

namespace tunorama {

class MidiSource {
 public:
  // The protocol mpv knows the streams by.
  static constexpr const char* kProtocol = "tunoramamidi";

  // soundFont: a General MIDI SoundFont (.sf2); empty picks defaultSoundFont().
  explicit MidiSource(const QString& soundFont = {});
  ~MidiSource();
  MidiSource(const MidiSource&) = delete;
  MidiSource& operator=(const MidiSource&) = delete;

  // Registers the protocol on mpv; this object must outlive the handle.
  bool attach(mpv_handle* mpv);

  // Whether the file's content is a Standard MIDI File, whatever its name.
  static bool isMidiFile(const QString& localPath);
  // Reads and parses the file; the address to load it by, or nothing when it
  // is malformed, too large, or there is no SoundFont.
  std::optional<QByteArray> prepare(const QString& localPath);
  // The address no longer opens anything; streams already open play on.
  void clear();

 private:
  static int open(void* self, char* uri, mpv_stream_cb_info* info);

  MidiSynthPool pool_;
  std::mutex mutex_;  // open() runs on mpv's threads
  uint64_t serial_ = 0;
  QByteArray address_;
  std::shared_ptr<const MidiSong> song_;
};

}  // namespace tunorama
