// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The desktop's media controls (the MPRIS2 Player interface) as the core
// sees them, with no bus: the methods run the transport's handlers, the
// properties are read from the state and the engine, and followers are told
// when a property may have changed and when playback jumped. The D-Bus layer
// (src/desktop) only carries these over the session bus.
//
// Pause (and a PlayPause while playing) holds the track where it is, the
// status then reads "Paused"; Play or PlayPause goes on from there, as the
// Play button does. Stop rewinds as the Stop button does.
#include <QString>
#include <QVariantMap>
#include <functional>
#include <memory>
#include <optional>

namespace tunorama {

class PlayerCore;

class MprisPlayer {
 public:
  // The track id MPRIS reserves for "no track".
  static inline const QString kNoTrack = QStringLiteral("/org/mpris/MediaPlayer2/TrackList/NoTrack");
  static constexpr double kMinimumRate = 0.5;
  static constexpr double kMaximumRate = 2.0;

  explicit MprisPlayer(PlayerCore& core);
  ~MprisPlayer();
  MprisPlayer(const MprisPlayer&) = delete;
  MprisPlayer& operator=(const MprisPlayer&) = delete;

  // Runs whenever a property of properties() may have changed (more often
  // than it does: the follower compares).
  void setChangeHandler(std::function<void()> handler) { changed_ = std::move(handler); }
  // Runs after every accepted jump of the position, with the position then
  // in microseconds.
  void setSeekHandler(std::function<void(qint64 positionUs)> handler) { seeked_ = std::move(handler); }

  // Play does nothing while playing (the Play button would start the entry
  // again); otherwise it is the Play button, which resumes after a pause.
  void play();
  void pause();
  void playPause();
  void stop();
  void next();
  void previous();
  // Relative, in microseconds; before the start goes to the start, past the
  // end goes on to the next entry. Nothing with no file open.
  void seek(qint64 offsetUs);
  // Absolute; ignored when trackId is not the current track's id or the
  // position lies outside the track.
  void setPosition(const QString& trackId, qint64 positionUs);
  // Appends the file a file:// URI on this machine names and plays it. On a
  // refusal the reason, and nothing changes.
  std::optional<QString> openUri(const QString& uri);

  QString playbackStatus() const;
  QString loopStatus() const;
  // "Track" turns Loop on, "None" off; "Playlist" is no mode of the program
  // and is ignored, and so is any other text.
  void setLoopStatus(const QString& status);
  double rate() const;
  // Snaps to the nearest of the three speeds (0.5, 1, 2); 0 or less pauses.
  void setRate(double rate);
  // 0..1 on the cubic scale of mpv and PulseAudio: v is mpv's volume 100·v,
  // a gain of v³ (60·log10 v dB), 1 full volume and 0 silent; Volume Up and
  // Down keep their 5 dB steps.
  double volume() const;
  void setVolume(double volume);
  qint64 positionUs() const;
  // mpris:trackid (as its object path text), mpris:length (µs, qlonglong),
  // xesam:title (the file's own title, or its name without one),
  // xesam:artist (a list of one) and xesam:album when the file has them,
  // xesam:url; only the track id with no file open.
  QVariantMap metadata() const;
  QString trackId() const;
  bool canGoNext() const;
  bool canGoPrevious() const;
  bool canPlay() const;
  bool canPause() const;
  bool canSeek() const;

  // Every property that PropertiesChanged carries, by its D-Bus name
  // (Position is left out: it is read on request only).
  QVariantMap properties() const;

 private:
  bool fileOpen() const;
  void engineFollowed(bool jumped);

  PlayerCore& core_;
  std::function<void()> changed_;
  std::function<void(qint64)> seeked_;
  // Shared with the subscriptions made on the core, which cannot be undone:
  // cleared when this object goes, so they then do nothing.
  std::shared_ptr<MprisPlayer*> self_;
};

}  // namespace tunorama
