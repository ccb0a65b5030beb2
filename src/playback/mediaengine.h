// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The media player as the program sees it: a set of operations, each of which
// can fail and says so, and one notification.
#include <QString>
#include <functional>
#include <optional>

namespace tunorama {

enum class PlayState { Stopped = 0, Paused = 1, Playing = 2 };

class MediaEngine {
 public:
  virtual ~MediaEngine() = default;

  // Opens the file at that full path; play() then plays it. An engine may
  // finish the open later (opening() until then): false here is a path it
  // refused at once, and a later failure comes with the notification and
  // lastOpenFailed(). Meanwhile play, pause, stop and seeks are accepted and
  // act once the file is open.
  virtual bool setFileName(const QString& path) = 0;
  virtual bool play() = 0;
  // Stops and rewinds to the start; the file stays open.
  virtual bool stop() = 0;
  // Holds playback where it is (play state Paused); play() goes on from there.
  // Nothing to do unless playing.
  virtual bool pause() = 0;
  virtual std::optional<double> getPosition() = 0;
  virtual bool setPosition(double seconds) = 0;
  virtual std::optional<double> getDuration() = 0;
  virtual std::optional<PlayState> getPlayState() = 0;
  virtual bool setRate(double rate) = 0;
  // Hundredths of a decibel: 0 full, -10000 silent; values outside are refused.
  virtual std::optional<int> getVolume() = 0;
  virtual bool setVolume(int volume) = 0;
  virtual std::optional<bool> getMute() = 0;
  virtual bool setMute(bool muted) = 0;
  // The play window and the re-arm pair are accepted and ignored: mpv plays
  // the whole file and the tick enforces the window. They fail only when the
  // engine could not start, as every other operation does.
  virtual bool setSelectionStart(double seconds) = 0;
  virtual bool setSelectionEnd(double seconds) = 0;
  virtual bool setRearmFlag(bool flag) = 0;
  virtual bool setRearmValue(int value) = 0;
  // Where playback goes on when the file ends while playing: a Loop window
  // that reaches the file's end goes round without a stop between passes
  // (the engine seeks there itself and notifies). nullopt: the end is a stop.
  // An engine that ignores it stops, and the tick sends it round.
  virtual void setRestartAtEnd(std::optional<double> seconds) { (void)seconds; }
  // The last call at shutdown: stops and releases the file.
  virtual bool closeEngine() = 0;

  // The open file's own tags, as far as it has them (empty texts otherwise).
  struct Tags {
    QString title;
    QString artist;
    QString album;
  };
  virtual Tags tags() const { return {}; }

  // Text drawn over the picture by the engine itself (ASS markup, 720 lines
  // high), replacing what was there; clearOverlay takes it away. Engines
  // without an on-screen display refuse.
  virtual bool showOverlay(const QString& assText) {
    (void)assText;
    return false;
  }
  virtual bool clearOverlay() { return false; }
  // Whether the open file has a picture to show.
  virtual bool hasPicture() const { return false; }

  // The one notification: delivered from the event queue once a file given
  // to setFileName is open (or has failed to open), after playback stops and
  // after it went round to the restart point at the end of the file, never
  // inside the call that caused it. Starting to play notifies nothing.
  void setNotifyHandler(std::function<void()> handler) { notify_ = std::move(handler); }

  // How many opens have finished (the file opened or failed), and whether
  // the last of them failed: a notification can tell a new file from a stop.
  // An open given up for a later one is not counted.
  virtual unsigned long long filesGiven() const { return filesGiven_; }
  virtual bool lastOpenFailed() const { return lastOpenFailed_; }
  // An open is under way: the file's duration and facts are not known yet.
  virtual bool opening() const { return false; }

 protected:
  void notify() {
    if (notify_) notify_();
  }
  // Engines call this when an open finishes, whatever the outcome.
  void countFileGiven(bool opened) {
    ++filesGiven_;
    lastOpenFailed_ = !opened;
  }

 private:
  std::function<void()> notify_;
  unsigned long long filesGiven_ = 0;
  bool lastOpenFailed_ = false;
};

}  // namespace tunorama
