// SPDX-License-Identifier: GPL-3.0-or-later
#include "playback/midisource.h"

#include <mpv/client.h>
#include <mpv/stream_cb.h>

#include <QFile>

namespace tunorama {

namespace {

// What mpv holds for one open stream; its synthesizer goes back to the pool
// when mpv closes it.
struct OpenStream {
  // The stream is held by value; the pool pointer is where closeStream() returns its synthesizer.
  MidiWavStream stream;
  MidiSynthPool* pool;
};

int64_t readStream(void* cookie, char* buf, uint64_t bytes) {
  // cookie is the OpenStream that open() made; mpv passes it back to each of these callbacks.
  return static_cast<OpenStream*>(cookie)->stream.read(buf, bytes);
}

int64_t seekStream(void* cookie, int64_t offset) {
  MidiWavStream& stream = static_cast<OpenStream*>(cookie)->stream;
  // On success mpv gets the new byte position; an offset outside [0, size] gives
  // MPV_ERROR_GENERIC.
  return stream.seek(offset) ? stream.position() : int64_t{MPV_ERROR_GENERIC};
}

int64_t streamSize(void* cookie) { return static_cast<OpenStream*>(cookie)->stream.size(); }

void closeStream(void* cookie) {
  auto* open = static_cast<OpenStream*>(cookie);
  // The synthesizer is returned to the pool before delete, which also drops this stream's share of
  // the song, so a song outlives clear() exactly as long as a stream reads it.
  open->pool->release(open->stream.synth());
  delete open;
}

}  // namespace

MidiSource::MidiSource(const QString& soundFont)
    : pool_(soundFont.isEmpty() ? defaultSoundFont() : soundFont) {}

MidiSource::~MidiSource() = default;

bool MidiSource::attach(mpv_handle* mpv) {
  // `this` comes back to open() as its self argument for each address under kProtocol.
  return mpv_stream_cb_add_ro(mpv, kProtocol, this, &MidiSource::open) >= 0;
}

bool MidiSource::isMidiFile(const QString& localPath) {
  QFile file(localPath);
  // Only 8 bytes are read: "MThd" and a header length of 6 or more.
  return file.open(QIODevice::ReadOnly) && looksLikeMidi(file.read(8));
}

std::optional<QByteArray> MidiSource::prepare(const QString& localPath) {
  // Cleared first, so a failed prepare leaves no earlier song reachable by its address.
  clear();
  if (pool_.soundFont().isEmpty()) return std::nullopt;
  QFile file(localPath);
  // One byte past the limit tells an oversized file from one at the limit,
  // without reading more than that whatever the file claims.
  if (!file.open(QIODevice::ReadOnly) || file.size() > kMaxMidiFileBytes) return std::nullopt;
  const QByteArray bytes = file.read(kMaxMidiFileBytes + 1);
  std::optional<MidiSong> song = parseMidiFile(bytes);
  if (!song) return std::nullopt;
  std::lock_guard lock(mutex_);
  song_ = std::make_shared<const MidiSong>(std::move(*song));
  address_ = QByteArray(kProtocol) + "://" + QByteArray::number(++serial_);
  return address_;
}

void MidiSource::clear() {
  std::lock_guard lock(mutex_);
  song_.reset();
  address_.clear();
}

int MidiSource::open(void* self, char* uri, mpv_stream_cb_info* info) {
  auto* source = static_cast<MidiSource*>(self);
  std::shared_ptr<const MidiSong> song;
  {
    std::lock_guard lock(source->mutex_);
    // Only the exact current address opens, and only while a song is prepared.
    if (!source->song_ || source->address_ != uri) return MPV_ERROR_LOADING_FAILED;
    song = source->song_;
  }
  // Acquired outside the lock, since a SoundFont load can be slow; the local shared_ptr keeps the
  // song alive meanwhile.
  fluid_synth_t* synth = source->pool_.acquire();
  if (!synth) return MPV_ERROR_LOADING_FAILED;
  // mpv owns this object from here until it calls closeStream().
  auto* stream = new OpenStream{MidiWavStream(std::move(song), synth), &source->pool_};
  info->cookie = stream;
  info->read_fn = &readStream;
  info->seek_fn = &seekStream;
  info->size_fn = &streamSize;
  info->close_fn = &closeStream;
  return 0;
}

}  // namespace tunorama
