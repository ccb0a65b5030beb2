// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/mprisplayer.h"

#include "app/playercore.h"
#include "playback/mediaengine.h"
#include "playback/mpvsetup.h"
#include "playlist/incoming.h"

#include <QFileInfo>
#include <QUrl>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace tunorama {
namespace {

constexpr int kSilent = -10000;  // the engine's volume for silence, hundredths of a dB

qint64 toMicroseconds(double seconds) { return qint64(std::llround(seconds * 1e6)); }

}  // namespace

// Loop mode and playlist changes only raise the change handler; the engine follower also passes
// whether playback jumped, which engineFollowed() turns into a seek notice.
MprisPlayer::MprisPlayer(PlayerCore& core) : core_(core), self_(std::make_shared<MprisPlayer*>(this)) {
  std::weak_ptr<MprisPlayer*> self = self_;
  auto changed = [self] {
    if (auto p = self.lock(); p && (*p)->changed_) (*p)->changed_();
  };
  core_.state.loopMode.subscribe(changed);
  core_.state.trackNames.subscribe(changed);
  core_.watchedEngine().addFollower([self](bool jumped) {
    if (auto p = self.lock()) (*p)->engineFollowed(jumped);
  });
}

MprisPlayer::~MprisPlayer() = default;

// The change handler runs before the seek handler, and a jump with no seek handler set still
// raises the change.
void MprisPlayer::engineFollowed(bool jumped) {
  if (changed_) changed_();
  if (jumped && seeked_) seeked_(positionUs());
}

// An empty opened path means no file: status, position, track id, metadata and seeking then give
// their empty values.
bool MprisPlayer::fileOpen() const { return !core_.watchedEngine().openedPath().isEmpty(); }

void MprisPlayer::play() {
  if (core_.engine().getPlayState() == PlayState::Playing) return;
  core_.transport().playCurrent();
}

void MprisPlayer::pause() { core_.transport().pausePlayback(); }

void MprisPlayer::playPause() {
  if (core_.engine().getPlayState() == PlayState::Playing) {
    core_.transport().pausePlayback();
  } else {
    core_.transport().playCurrent();
  }
}

void MprisPlayer::stop() { core_.transport().stopPlayback(); }
void MprisPlayer::next() { core_.transport().nextTrack(); }
void MprisPlayer::previous() { core_.transport().previousTrack(); }

// Example: at 10 s an offset of -15000000 µs goes to 0; at 170 s of a 180 s track, +20000000 µs
// moves to the next entry instead. An unknown duration lets any forward target through.
void MprisPlayer::seek(qint64 offsetUs) {
  if (!fileOpen()) return;
  MediaEngine& engine = core_.engine();
  const auto pos = engine.getPosition();
  if (!pos) return;
  double target = *pos + double(offsetUs) / 1e6;
  if (target < 0) target = 0;
  const auto duration = engine.getDuration();
  if (duration && target > *duration) {
    core_.transport().nextTrack();
    return;
  }
  engine.setPosition(target);
}

// Bounds are checked in whole microseconds: for a 3.0 s track 3000000 is accepted and 3000001
// ignored. An id from an earlier opening is dropped.
void MprisPlayer::setPosition(const QString& trackId, qint64 positionUs) {
  if (!fileOpen() || trackId != this->trackId() || positionUs < 0) return;
  MediaEngine& engine = core_.engine();
  const auto duration = engine.getDuration();
  if (!duration || positionUs > toMicroseconds(*duration)) return;
  engine.setPosition(double(positionUs) / 1e6);
}

// Refusals are checked in order: not a valid file URI, not local, not a regular file, then what
// openFiles reports. A firstAdded below zero means nothing was added; a full playlist is reported
// before any refusal, and with neither, a generic message.
std::optional<QString> MprisPlayer::openUri(const QString& uri) {
  const QUrl url(uri, QUrl::TolerantMode);
  if (!url.isValid() || url.scheme().compare(u"file", Qt::CaseInsensitive) != 0) {
    return QStringLiteral("Only file:// URIs are opened: %1").arg(uri);
  }
  const auto path = localPathOfUrl(url);
  if (!path) return QStringLiteral("Not a file on this computer: %1").arg(uri);
  const QFileInfo info(*path);
  if (!info.isFile()) return QStringLiteral("No such file: %1").arg(*path);
  const IncomingResult result = core_.openFiles({*path});
  if (result.firstAdded < 0) {
    if (result.full) return QStringLiteral("The playlist is full: %1").arg(*path);
    return result.refused.isEmpty() ? QStringLiteral("Nothing to open in %1").arg(*path)
                                    : result.refused.join(u'\n');
  }
  return std::nullopt;
}

// An open file with an unknown or other play state reads as Stopped.
QString MprisPlayer::playbackStatus() const {
  if (!fileOpen()) return QStringLiteral("Stopped");
  switch (core_.engine().getPlayState().value_or(PlayState::Stopped)) {
    case PlayState::Playing:
      return QStringLiteral("Playing");
    case PlayState::Paused:
      return QStringLiteral("Paused");
    default:
      return QStringLiteral("Stopped");
  }
}

QString MprisPlayer::loopStatus() const {
  return core_.state.loopMode ? QStringLiteral("Track") : QStringLiteral("None");
}

void MprisPlayer::setLoopStatus(const QString& status) {
  if (status == u"Track") core_.state.loopMode = true;
  else if (status == u"None") core_.state.loopMode = false;
}

double MprisPlayer::rate() const { return core_.watchedEngine().rate(); }

// !(rate > 0) also catches NaN. Example: 0.7 is below 0.707 and gives 0.5; 1.3 gives 1; 1.5, at or
// above 1.414, gives 2.
void MprisPlayer::setRate(double rate) {
  if (!(rate > 0)) {
    pause();
    return;
  }
  // The nearest speed on a doubling scale: the borders lie at 1/sqrt(2) and sqrt(2).
  const double speed = rate < 1 / std::numbers::sqrt2 ? kMinimumRate : rate < std::numbers::sqrt2 ? 1.0 : kMaximumRate;
  core_.transport().setSpeed(speed);
}

// mpvVolumePercent turns the engine's value into mpv's percent; 100 maps to 1, and anything beyond
// 0..100 is clamped. No reading gives 0.
double MprisPlayer::volume() const {
  const auto v = core_.engine().getVolume();
  if (!v) return 0;
  return std::clamp(mpvVolumePercent(*v) / 100.0, 0.0, 1.0);
}

// Example: 0.5 gives 6000·log10 0.5 ≈ -1806 hundredths of a dB; 0.01 gives -12000, raised to
// -10000; 0 goes straight to silence.
void MprisPlayer::setVolume(double volume) {
  if (std::isnan(volume)) return;
  const double v = std::clamp(volume, 0.0, 1.0);
  // The inverse of mpv's cubic scale: 60 log10(v) decibels, in hundredths;
  // anything below the engine's range is silence.
  const double hundredths = v > 0 ? 6000.0 * std::log10(v) : double(kSilent);
  core_.engine().setVolume(int(std::lround(std::max(hundredths, double(kSilent)))));
}

qint64 MprisPlayer::positionUs() const {
  if (!fileOpen()) return 0;
  return toMicroseconds(core_.engine().getPosition().value_or(0));
}

// The id is built from the engine's filesGiven() count, not from the entry or its path.
QString MprisPlayer::trackId() const {
  if (!fileOpen()) return kNoTrack;
  // Every open gets its own id, so a position meant for an earlier opening
  // of the same entry is told apart.
  return QStringLiteral("/org/tunorama/Track/%1").arg(core_.engine().filesGiven());
}

// The track id goes in first, so even a no-file reply carries it; the length is left out when the
// duration is unknown, and the URL is fully percent-encoded.
QVariantMap MprisPlayer::metadata() const {
  QVariantMap m;
  m.insert(QStringLiteral("mpris:trackid"), trackId());
  if (!fileOpen()) return m;
  const QString path = core_.watchedEngine().openedPath();
  if (const auto duration = core_.engine().getDuration()) {
    m.insert(QStringLiteral("mpris:length"), qlonglong(toMicroseconds(*duration)));
  }
  const MediaEngine::Tags tags = core_.engine().tags();
  m.insert(QStringLiteral("xesam:title"), tags.title.isEmpty() ? QFileInfo(path).fileName() : tags.title);
  if (!tags.artist.isEmpty()) m.insert(QStringLiteral("xesam:artist"), QStringList{tags.artist});
  if (!tags.album.isEmpty()) m.insert(QStringLiteral("xesam:album"), tags.album);
  m.insert(QStringLiteral("xesam:url"), QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded));
  return m;
}

// Next and Previous are offered whenever the playlist has entries, whether or not a file is open;
// Play is also offered when a file is open with an empty playlist.
bool MprisPlayer::canGoNext() const { return core_.state.trackNames.size() > 0; }
bool MprisPlayer::canGoPrevious() const { return core_.state.trackNames.size() > 0; }
bool MprisPlayer::canPlay() const { return core_.state.trackNames.size() > 0 || fileOpen(); }
bool MprisPlayer::canPause() const { return canPlay(); }

// A zero or unknown duration rules seeking out.
bool MprisPlayer::canSeek() const {
  if (!fileOpen()) return false;
  const auto duration = core_.engine().getDuration();
  return duration && *duration > 0;
}

// Each call reads every value anew from the core and engine.
QVariantMap MprisPlayer::properties() const {
  return {
      {QStringLiteral("PlaybackStatus"), playbackStatus()},
      {QStringLiteral("LoopStatus"), loopStatus()},
      {QStringLiteral("Rate"), rate()},
      {QStringLiteral("Metadata"), metadata()},
      {QStringLiteral("Volume"), volume()},
      {QStringLiteral("MinimumRate"), kMinimumRate},
      {QStringLiteral("MaximumRate"), kMaximumRate},
      {QStringLiteral("CanGoNext"), canGoNext()},
      {QStringLiteral("CanGoPrevious"), canGoPrevious()},
      {QStringLiteral("CanPlay"), canPlay()},
      {QStringLiteral("CanPause"), canPause()},
      {QStringLiteral("CanSeek"), canSeek()},
      {QStringLiteral("CanControl"), true},
  };
}

}  // namespace tunorama
