// SPDX-License-Identifier: GPL-3.0-or-later
#include "playback/mpvengine.h"
#include "playback/lazylibraries.h"

#include "playback/midisource.h"
#include "playback/mpvnames.h"
#include "playback/mpvsetup.h"

#include <mpv/client.h>

#include <QMetaObject>
#include <algorithm>
#include <clocale>
#include <cmath>
#include <iterator>
#include <vector>

namespace tunorama {

namespace {

enum Observed : uint64_t { kTimePos = 1, kDuration, kEofReached, kVoConfigured, kVideoTrack, kPause };
// Replies to the open's own requests carry this bit, the open's serial number
// and what they answer, so a late reply to an earlier open is never taken.
constexpr uint64_t kOpenReplyTag = uint64_t(1) << 62;
enum OpenReply : int { kLoadReply = 0, kFactReply = 1 };

const std::vector<ObservedProperty>& observedProperties() {
  static const std::vector<ObservedProperty> list = {
      {kTimePos, mpvproperty::kTimePos, MPV_FORMAT_DOUBLE},
      {kDuration, mpvproperty::kDuration, MPV_FORMAT_DOUBLE},
      {kEofReached, mpvproperty::kEofReached, MPV_FORMAT_FLAG},
      {kVoConfigured, mpvproperty::kVoConfigured, MPV_FORMAT_FLAG},
      {kVideoTrack, mpvproperty::kVid, MPV_FORMAT_INT64},
      {kPause, mpvproperty::kPause, MPV_FORMAT_FLAG}};
  return list;
}

// Between two position reports from mpv the position runs on with the clock,
// but never further than this: a stalled decoder must not make it run away.
constexpr double kMaxExtrapolation = 0.5;
constexpr qint64 kSeekPatienceMs = 2000;
// mpv reports the end of the file when its demuxer gets there and pauses
// itself once its audio output has played what it holds. Should that pause
// never come (a stuck output), the engine takes the track as played out
// this long after the report.
constexpr int kPlayOutPatienceMs = 3000;
// How often an open under way is looked at for taking too long.
constexpr int kOpenPatienceStepMs = 250;

}  // namespace

MpvEngine::MpvEngine(const MpvEngineOptions& options, QObject* parent)
    : QObject(parent), options_(options) {
  failedOpenNotify_.setSingleShot(true);
  failedOpenNotify_.setInterval(options_.failedOpenPauseMs);
  connect(&failedOpenNotify_, &QTimer::timeout, this, [this] { notify(); });
  openPatience_.setInterval(kOpenPatienceStepMs);
  connect(&openPatience_, &QTimer::timeout, this, &MpvEngine::openTookTooLong);
  playOutPatience_.setSingleShot(true);
  playOutPatience_.setInterval(kPlayOutPatienceMs);
  connect(&playOutPatience_, &QTimer::timeout, this, [this] {
    if (draining_) endOfFile();
  });
}

// mpv is made on first need (a file to open) or once prepareInBackground()
// has loaded libmpv, so the window comes up before libmpv and its libraries
// are even loaded. What was set before (volume, mute, speed, the video
// output) is handed to it then.
bool MpvEngine::ensureMpv() {
  if (mpv_ || made_) return mpv_ != nullptr;
  made_ = true;
  if (preloader_.joinable()) preloader_.join();
  // mpv parses and prints numbers with the C library; QCoreApplication sets
  // the user's locale, which may use a decimal comma.
  std::setlocale(LC_NUMERIC, "C");
  mpv_ = createConfiguredMpv(options_);
  if (!mpv_) return false;
  midi_ = std::make_unique<MidiSource>();
  if (!midi_->attach(mpv_)) midi_.reset();
  // Without these reports the engine would never see a file end or its
  // position move: an engine that cannot have them is no engine at all.
  if (!observeProperties(mpv_, observedProperties())) {
    qWarning("Tunorama: mpv refused to report the playback position; no media can be played");
    midi_.reset();
    mpv_terminate_destroy(mpv_);
    mpv_ = nullptr;
    return false;
  }
  mpv_set_wakeup_callback(mpv_, &MpvEngine::onWakeup, this);
  baseClock_.start();
  double percent = mpvVolumePercent(volume_);
  int flag = muted_ ? 1 : 0;
  if (volume_ != 0) mpv_set_property(mpv_, mpvproperty::kVolume, MPV_FORMAT_DOUBLE, &percent);
  if (muted_) mpv_set_property(mpv_, mpvproperty::kMute, MPV_FORMAT_FLAG, &flag);
  if (speed_ != 1.0) mpv_set_property(mpv_, mpvproperty::kSpeed, MPV_FORMAT_DOUBLE, &speed_);
  return true;
}

void MpvEngine::prepareInBackground() {
  if (mpv_ || made_ || preloader_.joinable()) return;
  // The libraries load on a thread of their own (the slow part); mpv itself
  // is then made on this one, where all its calls are made.
  preloader_ = std::thread([this] {
    preloadMpvLibrary();
    QMetaObject::invokeMethod(
        this,
        [this] {
          ensureMpv();
          startDeferredOpen();
        },
        Qt::QueuedConnection);
  });
}

MpvEngine::~MpvEngine() {
  // Events the loader posted die with this object.
  if (preloader_.joinable()) preloader_.join();
  if (!mpv_) return;
  // Once this returns no callback is running or will run; queued drains die with this object.
  mpv_set_wakeup_callback(mpv_, nullptr, nullptr);
  mpv_terminate_destroy(mpv_);
}

// Called on one of mpv's threads: post, never call mpv here.
void MpvEngine::onWakeup(void* self) {
  auto* engine = static_cast<MpvEngine*>(self);
  if (!engine->drainQueued_.exchange(true))
    QMetaObject::invokeMethod(engine, &MpvEngine::drainEvents, Qt::QueuedConnection);
}

void MpvEngine::drainEvents() {
  drainQueued_.store(false);
  if (!mpv_) return;
  for (;;) {
    const mpv_event* event = mpv_wait_event(mpv_, 0);
    if (event->event_id == MPV_EVENT_NONE) break;
    handleEvent(*event);
  }
}

void MpvEngine::handleEvent(const mpv_event& event) {
  if (opening_ && followOpen(event)) return;
  switch (event.event_id) {
    case MPV_EVENT_PROPERTY_CHANGE: {
      const auto* prop = static_cast<const mpv_event_property*>(event.data);
      const bool isDouble = prop->format == MPV_FORMAT_DOUBLE;
      const double value = isDouble ? *static_cast<const double*>(prop->data) : 0.0;
      if (event.reply_userdata == kVideoTrack) {
        // A track number while a picture is selected; "no" (not a number) otherwise.
        const bool track = prop->format == MPV_FORMAT_INT64;
        if (track != videoTrack_) {
          videoTrack_ = track;
          emit videoTrackChanged(track);
        }
        break;
      }
      if (event.reply_userdata == kVoConfigured) {
        const bool shown = prop->format == MPV_FORMAT_FLAG && *static_cast<const int*>(prop->data);
        if (shown != videoShown_) {
          videoShown_ = shown;
          emit videoShownChanged(shown);
        }
        break;
      }
      if (!fileOpen_) break;
      if (event.reply_userdata == kTimePos) {
        // While a seek is under way mpv still reports positions from before it;
        // should its end never be announced, its reports count again after a while.
        const bool seeking = seekPending_ && baseClock_.elapsed() < kSeekPatienceMs;
        // While the output drains, mpv already reports the end; the clock
        // follows what is heard. Held, stopped or paused, the position is
        // where the engine put it: mpv's report then lags by what its audio
        // output holds.
        if (isDouble && !seeking && !atEnd_ && !draining_ && state_ == PlayState::Playing) {
          seekPending_ = false;
          basePosition_ = value;
          baseClock_.restart();
        }
      } else if (event.reply_userdata == kDuration) {
        duration_ = isDouble ? std::optional<double>(value) : std::nullopt;
      } else if (event.reply_userdata == kEofReached) {
        const bool eof = prop->format == MPV_FORMAT_FLAG && *static_cast<const int*>(prop->data);
        if (eof && !atEnd_ && !draining_) {
          if (state_ == PlayState::Playing) {
            // The demuxer is at the end, but the audio output still holds
            // sound: the track plays on until mpv pauses itself there.
            if (seekPending_) break;  // a report from before the seek
            draining_ = true;
            playOutPatience_.start();
            checkPlayedOut();
          } else {
            endOfFile();
          }
        } else if (!eof) {
          atEnd_ = false;
        }
      } else if (event.reply_userdata == kPause) {
        if (state_ == PlayState::Playing) checkPlayedOut();
      }
      break;
    }
    case MPV_EVENT_PLAYBACK_RESTART:
      if (fileOpen_ && seekPending_) {
        seekPending_ = false;
        baseClock_.restart();
      }
      break;
    case MPV_EVENT_END_FILE: {
      // The open file went away under us (a read error during playback).
      const auto* end = static_cast<const mpv_event_end_file*>(event.data);
      if (fileOpen_ && end->playlist_entry_id == entryId_) {
        fileOpen_ = false;
        setState(PlayState::Stopped);
      }
      break;
    }
    default:
      break;
  }
}

// mpv's keep-open pause at the end of the file: read now, not from the
// reports, which may come from before a seek that went back into the file.
void MpvEngine::checkPlayedOut() {
  int paused = 0, eof = 0;
  if (mpv_get_property(mpv_, mpvproperty::kPause, MPV_FORMAT_FLAG, &paused) < 0 || !paused) return;
  if (mpv_get_property(mpv_, mpvproperty::kEofReached, MPV_FORMAT_FLAG, &eof) >= 0 && eof && !seekPending_) {
    endOfFile();
    return;
  }
  // mpv paused itself at the end just as a seek took playback back into the
  // file: the engine plays, so mpv plays on.
  if (!eof && !draining_) {
    paused = 0;
    setPaused(paused);
  }
}

void MpvEngine::endOfFile() {
  // A Loop window that reaches the end goes round here, so no stop shows
  // between two passes.
  if (restartAtEnd_ && state_ == PlayState::Playing && fileOpen_) {
    stopDraining();
    atEnd_ = false;
    if (seekTo(*restartAtEnd_)) {
      postNotify();
      return;
    }
  }
  // The end of the file is a stop at the end, with the file still open. mpv
  // normally paused there itself; make sure it did, or a later rewind plays
  // again.
  int paused = 1;
  setPaused(paused);
  stopDraining();
  playedToEnd_ = state_ == PlayState::Playing;
  atEnd_ = true;
  seekPending_ = false;
  if (duration_) basePosition_ = std::max(basePosition_, *duration_);
  setState(PlayState::Stopped);
}

void MpvEngine::stopDraining() {
  draining_ = false;
  playOutPatience_.stop();
}

bool MpvEngine::setFileName(const QString& path) {
  const std::optional<QString> local = localMediaPath(path);
  // libmpv is still loading on its own thread: the open waits for it in the
  // event queue rather than here, so a Play pressed as the window appears
  // does not hold the window.
  if (!mpv_ && !made_ && preloader_.joinable()) {
    unloadFile();
    if (!local || readsOtherFiles(*local)) return failOpen();
    opening_ = PendingOpen{};
    opening_->deferredPath = *local;
    seekPending_ = true;
    state_ = PlayState::Paused;
    return true;
  }
  if (!ensureMpv()) return false;
  unloadFile();
  if (!local || readsOtherFiles(*local)) return failOpen();
  return startOpen(*local);
}

void MpvEngine::startDeferredOpen() {
  if (!opening_ || opening_->deferredPath.isEmpty()) return;
  // What was asked meanwhile carries over to the real open.
  const QString path = opening_->deferredPath;
  const std::optional<double> seek = opening_->seek;
  const PlayState asked = state_;
  unloadFile();
  if (!mpv_) {
    failOpen();
    return;
  }
  if (!startOpen(path)) return;
  opening_->seek = seek;
  if (seek) rebasePosition(*seek);
  state_ = asked;
}

bool MpvEngine::startOpen(const QString& local) {

  // The path still names a local file mpv opens as it is, or a MIDI file
  // mpv reads through the engine's own stream.
  QByteArray file = local.toUtf8();
  if (MidiSource::isMidiFile(local)) {
    const std::optional<QByteArray> address = midi_ ? midi_->prepare(local) : std::nullopt;
    if (!address) return failOpen();
    file = *address;
  }
  // Queued, never waited for: mpv loads the file on its own threads while the
  // window goes on, and the open finishes in the event queue (finishOpen or
  // failOpen). mpv runs queued requests in order, so the pause comes before
  // the load and the file never plays before the engine has seen what it is.
  ++openSerial_;
  setPaused(true);
  const char* args[] = {mpvcommand::kLoadfile, file.constData(), mpvcommand::kReplace, nullptr};
  if (mpv_command_async(mpv_, openReply(kLoadReply), args) < 0) return failOpen();
  opening_ = PendingOpen{};
  openWaitedMs_ = 0;
  openWaitClock_.start();
  openPatience_.start();
  // Until the open finishes the position stands at the start, or where a
  // seek asked for meanwhile goes.
  seekPending_ = true;
  state_ = PlayState::Paused;
  return true;
}

bool MpvEngine::failOpen() {
  // Whatever went wrong, nothing stays open and play() has nothing to play.
  // The one notification of a failed open comes after a pause, also when a
  // track was playing.
  countFileGiven(false);
  unloadFile();
  const char* stop[] = {mpvcommand::kStop, nullptr};
  if (mpv_) mpv_command_async(mpv_, 0, stop);
  state_ = PlayState::Stopped;
  failedOpenNotify_.start();
  return false;
}

void MpvEngine::finishOpen() {
  PendingOpen open = std::move(*opening_);
  opening_.reset();
  openPatience_.stop();
  // A file that loaded but whose facts did not come in time: asked the slow way.
  if (!open.facts.complete) open.facts = readFacts();
  // A file that turned into a list of other files is refused, as is one
  // whose demuxer reads files it names.
  if (open.facts.playlistCount != 1 || followsReferences(open.facts.format)) {
    failOpen();
    return;
  }
  entryId_ = open.entryId;
  duration_ = open.facts.duration;
  fileOpen_ = true;
  tags_ = open.facts.tags;
  atEnd_ = false;
  failedOpenNotify_.stop();
  playedToEnd_ = false;
  // What was asked while it opened: a seek, then playing.
  const double start = open.seek.value_or(0.0);
  rebasePosition(start);
  seekPending_ = !open.restarted;  // until mpv has decoded the start
  if (start > 0.0) seekTo(start);
  if (state_ == PlayState::Playing) setPaused(0);
  countFileGiven(true);
  postNotify();
}

uint64_t MpvEngine::openReply(int what) const { return kOpenReplyTag | (openSerial_ << 8) | uint64_t(what); }

bool MpvEngine::followOpen(const mpv_event& event) {
  PendingOpen& open = *opening_;
  // Open once a decoder is set up for one of its streams. A file none of
  // whose streams mpv can decode (a video codec tag it does not know) has
  // none and ends next with an error: wait for that, or for its start decoded
  // after all. Waiting for the start of every file would keep a picture's
  // open waiting while mpv shows its first frame. With a seek asked for
  // meanwhile it waits for the start: the seek is sent once the file is
  // open, and mpv's report of its start must not be taken for the seek's.
  auto openNow = [&] {
    return open.pendingFacts == 0 && (open.restarted || (open.facts.hasDecoder && !open.seek));
  };
  switch (event.event_id) {
    case MPV_EVENT_COMMAND_REPLY:
      if (event.reply_userdata != openReply(kLoadReply)) return false;
      if (event.error < 0) {
        failOpen();
      } else {
        open.replied = true;
      }
      return true;
    case MPV_EVENT_START_FILE: {
      // mpv answers the load before it starts the entry, so the first entry
      // started after the answer is this open's; one started before belongs
      // to an earlier load this one replaced.
      const auto* start = static_cast<const mpv_event_start_file*>(event.data);
      if (open.replied && open.entryId < 0) open.entryId = start->playlist_entry_id;
      return true;
    }
    case MPV_EVENT_END_FILE: {
      // The entry ended before it opened: an error, or a playlist that
      // redirected to its entries. Either way nothing may be followed.
      const auto* end = static_cast<const mpv_event_end_file*>(event.data);
      if (open.entryId >= 0 &&
          (end->playlist_entry_id == open.entryId || end->reason == MPV_END_FILE_REASON_REDIRECT))
        failOpen();
      return true;
    }
    case MPV_EVENT_FILE_LOADED:
      if (open.entryId < 0 || open.loaded) return true;
      open.loaded = true;
      open.pendingFacts = askForFacts();
      if (open.pendingFacts < 0) finishOpen();  // asked for nothing: read the slow way
      return true;
    case MPV_EVENT_GET_PROPERTY_REPLY:
      if (open.pendingFacts <= 0 || !takeFact(event, &open.facts)) return false;
      if (--open.pendingFacts == 0) {
        open.facts.complete = true;
        if (openNow()) finishOpen();
      }
      return true;
    case MPV_EVENT_PLAYBACK_RESTART:
      if (!open.loaded) return true;
      open.restarted = true;
      if (openNow()) finishOpen();
      return true;
    case MPV_EVENT_SHUTDOWN:
      failOpen();
      return true;
    default:
      return false;
  }
}

void MpvEngine::openTookTooLong() {
  if (!opening_) return;
  // Only time this process was running counts: a step that came late (the
  // process was stopped, or the machine slept) counts as two steps at most,
  // so mpv, stopped with it, gets its time once it runs again.
  openWaitedMs_ += std::min(openWaitClock_.restart(), qint64(2 * kOpenPatienceStepMs));
  if (openWaitedMs_ < options_.openTimeoutMs) return;
  // What mpv has said meanwhile counts first.
  drainEvents();
  if (!opening_) return;
  // A file that loaded but is slow to decode its start counts as open.
  if (opening_->loaded) {
    finishOpen();
  } else {
    failOpen();
  }
}

namespace {
// What the open asks mpv about the file, all at once.
struct FactQuery {
  const char* property;
  mpv_format format;
};
constexpr FactQuery kFactQueries[] = {
    {mpvproperty::kAudioCodec, MPV_FORMAT_STRING},    {mpvproperty::kVideoCodec, MPV_FORMAT_STRING},
    {mpvproperty::kFileFormat, MPV_FORMAT_STRING},    {mpvproperty::kPlaylistCount, MPV_FORMAT_INT64},
    {mpvproperty::kDuration, MPV_FORMAT_DOUBLE},      {mpvproperty::kMetadata, MPV_FORMAT_NODE},
};
constexpr int kFactCount = int(std::size(kFactQueries));

MediaEngine::Tags tagsFrom(const mpv_node& node) {
  MediaEngine::Tags tags;
  if (node.format != MPV_FORMAT_NODE_MAP) return tags;
  // Containers spell the keys their own way (TITLE in Vorbis comments and
  // Matroska, title in ID3 as FFmpeg names it); the first of each counts.
  for (int i = 0; i < node.u.list->num; ++i) {
    const mpv_node& value = node.u.list->values[i];
    if (value.format != MPV_FORMAT_STRING) continue;
    const QString key = QString::fromUtf8(node.u.list->keys[i]).toLower();
    QString* field = key == u"title"    ? &tags.title
                     : key == u"artist" ? &tags.artist
                     : key == u"album"  ? &tags.album
                                        : nullptr;
    if (field && field->isEmpty()) *field = QString::fromUtf8(value.u.string).trimmed();
  }
  return tags;
}

// Files one stream of which mpv has a decoder for name it in this property.
bool namesADecoder(const char* value) { return value && *value; }
}  // namespace

int MpvEngine::askForFacts() {
  for (int i = 0; i < kFactCount; ++i) {
    if (mpv_get_property_async(mpv_, openReply(kFactReply + i), kFactQueries[i].property, kFactQueries[i].format) < 0)
      return -1;
  }
  return kFactCount;
}

bool MpvEngine::takeFact(const mpv_event& event, OpenedFacts* facts) {
  const uint64_t base = openReply(kFactReply);
  if (event.reply_userdata < base || event.reply_userdata >= base + kFactCount) return false;
  const int which = int(event.reply_userdata - base);
  const auto* prop = static_cast<const mpv_event_property*>(event.data);
  // An error (a property the file does not have, such as its duration) comes
  // with no value.
  const bool has = event.error >= 0 && prop && prop->format == kFactQueries[which].format && prop->data;
  const char* text = has && prop->format == MPV_FORMAT_STRING ? *static_cast<char**>(prop->data) : nullptr;
  switch (which) {
    case 0:
    case 1:
      facts->hasDecoder = facts->hasDecoder || namesADecoder(text);
      break;
    case 2:
      facts->format = QString::fromUtf8(text ? text : "");
      break;
    case 3:
      facts->playlistCount = has ? *static_cast<int64_t*>(prop->data) : -1;
      break;
    case 4:
      facts->duration = has ? std::optional<double>(*static_cast<double*>(prop->data)) : std::nullopt;
      break;
    case 5:
      if (has) facts->tags = tagsFrom(*static_cast<mpv_node*>(prop->data));
      break;
  }
  return true;
}

MpvEngine::OpenedFacts MpvEngine::readFacts() {
  OpenedFacts facts;
  for (const char* codec : {mpvproperty::kAudioCodec, mpvproperty::kVideoCodec}) {
    char* value = mpv_get_property_string(mpv_, codec);
    facts.hasDecoder = facts.hasDecoder || namesADecoder(value);
    mpv_free(value);
  }
  char* format = mpv_get_property_string(mpv_, mpvproperty::kFileFormat);
  facts.format = QString::fromUtf8(format ? format : "");
  mpv_free(format);
  int64_t count = -1;
  if (mpv_get_property(mpv_, mpvproperty::kPlaylistCount, MPV_FORMAT_INT64, &count) >= 0) facts.playlistCount = count;
  double duration = 0.0;
  if (mpv_get_property(mpv_, mpvproperty::kDuration, MPV_FORMAT_DOUBLE, &duration) >= 0) facts.duration = duration;
  mpv_node node{};
  if (mpv_get_property(mpv_, mpvproperty::kMetadata, MPV_FORMAT_NODE, &node) >= 0) {
    facts.tags = tagsFrom(node);
    mpv_free_node_contents(&node);
  }
  facts.complete = true;
  return facts;
}

void MpvEngine::unloadFile() {
  // An open under way is given up: replies to it no longer match.
  opening_.reset();
  openPatience_.stop();
  if (midi_) midi_->clear();
  stopDraining();
  fileOpen_ = false;
  tags_ = {};
  entryId_ = -1;
  duration_.reset();
  atEnd_ = false;
  seekPending_ = false;
  rebasePosition(0.0);
}

bool MpvEngine::play() {
  if (failed() || !hasFile()) return false;
  if (state_ == PlayState::Playing) return true;
  // Still opening: it plays once it is open.
  if (opening_) {
    state_ = PlayState::Playing;
    return true;
  }
  // At the end of the file mpv stays at the end; playing again starts over.
  if (atEnd_ && !seekTo(0.0)) return false;
  int paused = 0;
  if (!setPaused(paused)) return false;
  atEnd_ = false;
  playedToEnd_ = false;
  baseClock_.restart();
  setState(PlayState::Playing);
  return true;
}

bool MpvEngine::stop() {
  if (failed()) return false;
  if (opening_) {
    // Opens at the start, and stays there.
    if (state_ == PlayState::Stopped) return true;
    opening_->seek.reset();
    rebasePosition(0.0);
    setState(PlayState::Stopped);
    return true;
  }
  if (!fileOpen_) return true;
  int paused = 1;
  if (state_ == PlayState::Stopped) {
    // The tick stops a stopped engine all the time: only a file that played
    // to its end is rewound, once, and nothing is said. Anywhere else the
    // position stays, so a tick that seeks to Select Start and stops does not
    // seek back and forth.
    if (!playedToEnd_) return true;
    if (!setPaused(paused) || !seekTo(0.0)) return false;
    return true;
  }
  stopDraining();
  if (!setPaused(paused)) return false;
  setState(PlayState::Stopped);
  seekTo(0.0);
  return true;
}

bool MpvEngine::pause() {
  if (failed()) return false;
  if (!hasFile() || state_ != PlayState::Playing) return true;
  if (opening_) {
    state_ = PlayState::Paused;
    return true;
  }
  const double here = getPosition().value_or(basePosition_);
  int paused = 1;
  if (!setPaused(paused)) return false;
  // A pause in the last buffered moments is no end of the file: play() goes
  // on, and mpv's own pause at the end then ends it.
  stopDraining();
  // The position stands still from here until play().
  basePosition_ = here;
  baseClock_.restart();
  setState(PlayState::Paused);
  return true;
}

std::optional<double> MpvEngine::getPosition() {
  if (failed() || !hasFile()) return std::nullopt;
  double position = basePosition_;
  if (state_ == PlayState::Playing && !seekPending_) {
    const double ahead = static_cast<double>(baseClock_.nsecsElapsed()) / 1e9 * speed_;
    // Reports from mpv may land a little behind the clock; do not step back.
    // While the output drains mpv reports nothing new, and the clock runs on
    // to the end.
    position = std::max(basePosition_ + (draining_ ? ahead : std::min(ahead, kMaxExtrapolation)), lastReported_);
  }
  if (duration_) position = std::min(position, *duration_);
  position = std::max(position, 0.0);
  lastReported_ = position;
  return position;
}

bool MpvEngine::setPosition(double seconds) {
  if (failed() || !hasFile() || !std::isfinite(seconds)) return false;
  const double target = std::max(seconds, 0.0);
  // A seek to where a stopped or paused engine already is (or is going) is done.
  if (state_ != PlayState::Playing && basePosition_ == target) return true;
  if (opening_) {
    // Sent once the file is open.
    opening_->seek = target;
    rebasePosition(target);
    return true;
  }
  return seekTo(target);
}

bool MpvEngine::seekTo(double seconds) {
  const QByteArray target = QByteArray::number(seconds, 'f', 6);
  // Queued like the pause: while a picture plays the core is busy decoding.
  const char* seek[] = {mpvcommand::kSeek, target.constData(), mpvcommand::kAbsoluteExact, nullptr};
  if (mpv_command_async(mpv_, 0, seek) < 0) return false;
  ++seeks_;
  stopDraining();
  if (state_ == PlayState::Playing) {
    // Back into the file near its end (a Loop): should mpv have paused itself
    // at the end just now, it plays on from the target.
    int paused = 0;
    setPaused(paused);
  }
  playedToEnd_ = false;
  // Back into the file: play() goes on from here rather than starting over.
  if (!duration_ || seconds < *duration_) atEnd_ = false;
  rebasePosition(seconds);
  seekPending_ = true;
  return true;
}

void MpvEngine::rebasePosition(double seconds) {
  basePosition_ = seconds;
  lastReported_ = seconds;
  baseClock_.restart();
}

std::optional<double> MpvEngine::getDuration() {
  if (!mpv_ || !fileOpen_) return std::nullopt;
  return duration_;
}

std::optional<PlayState> MpvEngine::getPlayState() {
  if (failed()) return std::nullopt;
  return state_;
}

bool MpvEngine::setRate(double rate) {
  if (failed() || !std::isfinite(rate) || rate < 0.01 || rate > 100.0) return false;
  if (mpv_ && mpv_set_property(mpv_, mpvproperty::kSpeed, MPV_FORMAT_DOUBLE, &rate) < 0) return false;
  // Keep the position continuous across the change of speed.
  if (fileOpen_ && state_ == PlayState::Playing && !seekPending_) {
    const std::optional<double> now = getPosition();
    basePosition_ = now.value_or(basePosition_);
    baseClock_.restart();
  }
  speed_ = rate;
  return true;
}

std::optional<int> MpvEngine::getVolume() {
  if (failed()) return std::nullopt;
  return volume_;
}

bool MpvEngine::setVolume(int volume) {
  if (failed() || volume < -10000 || volume > 0) return false;
  double percent = mpvVolumePercent(volume);
  if (mpv_ && mpv_set_property(mpv_, mpvproperty::kVolume, MPV_FORMAT_DOUBLE, &percent) < 0) return false;
  volume_ = volume;
  return true;
}

std::optional<bool> MpvEngine::getMute() {
  if (failed()) return std::nullopt;
  return muted_;
}

bool MpvEngine::setMute(bool muted) {
  if (failed()) return false;
  int flag = muted ? 1 : 0;
  if (mpv_ && mpv_set_property(mpv_, mpvproperty::kMute, MPV_FORMAT_FLAG, &flag) < 0) return false;
  muted_ = muted;
  return true;
}

bool MpvEngine::setSelectionStart(double /*seconds*/) {
  return !failed();
}

bool MpvEngine::setSelectionEnd(double /*seconds*/) {
  return !failed();
}

bool MpvEngine::setRearmFlag(bool /*flag*/) {
  return !failed();
}

bool MpvEngine::setRearmValue(int /*value*/) {
  return !failed();
}

bool MpvEngine::setRenderApiVideo(bool on) {
  if (!mpv_) {
    options_.renderApiVideo = on;  // the video output mpv is made with
    return !failed();
  }
  // Changing the video output re-creates it on mpv's core, which takes a
  // while: queued, not waited for. Later requests run after it.
  const char* vo = on ? "libmpv" : "null";
  return mpv_set_property_async(mpv_, 0, mpvproperty::kVo, MPV_FORMAT_STRING, &vo) >= 0;
}

bool MpvEngine::setWindowVideo(int64_t windowId) {
  if (!mpv_) return false;
  if (windowId && mpv_set_property(mpv_, mpvproperty::kWid, MPV_FORMAT_INT64, &windowId) < 0) return false;
  const char* vo = windowId ? "x11" : "null";
  return mpv_set_property_async(mpv_, 0, mpvproperty::kVo, MPV_FORMAT_STRING, &vo) >= 0;
}

bool MpvEngine::closeEngine() {
  if (!mpv_) return !failed();
  // The last call at shutdown: no notification, so nothing starts the next track.
  failedOpenNotify_.stop();
  unloadFile();
  state_ = PlayState::Stopped;
  return command({mpvcommand::kStop});
}

void MpvEngine::setState(PlayState state) {
  if (state == state_) return;
  state_ = state;
  // Only a stop is news to the program; starting to play is its own doing.
  if (state == PlayState::Stopped) postNotify();
}

void MpvEngine::postNotify() {
  QMetaObject::invokeMethod(
      this, [this] { notify(); }, Qt::QueuedConnection);
}

bool MpvEngine::showOverlay(const QString& assText) {
  if (!mpv_) return false;
  const QByteArray data = assText.toUtf8();
  // Asynchronous: the window never waits for mpv's core to draw it.
  const char* argv[] = {mpvcommand::kOsdOverlay, "1", mpvcommand::kOverlayAss, data.constData(), "0", "720", nullptr};
  return mpv_command_async(mpv_, 0, argv) >= 0;
}

bool MpvEngine::clearOverlay() {
  if (!mpv_) return false;
  const char* argv[] = {mpvcommand::kOsdOverlay, "1", mpvcommand::kOverlayNone, "", nullptr};
  return mpv_command_async(mpv_, 0, argv) >= 0;
}

bool MpvEngine::setPaused(int paused) {
  // Queued, not waited for: mpv runs requests in order, and a read of the
  // pause that follows sees it.
  return mpv_set_property_async(mpv_, 0, mpvproperty::kPause, MPV_FORMAT_FLAG, &paused) >= 0;
}

bool MpvEngine::command(std::initializer_list<const char*> args) {
  std::vector<const char*> argv(args);
  argv.push_back(nullptr);
  return mpv_command(mpv_, argv.data()) >= 0;
}

}  // namespace tunorama
