// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The media engine on libmpv. Everything runs on the thread that created it
// (the Qt thread): mpv's wakeup callback only posts a queued call, and mpv's
// events are drained there. Play state, position and duration are kept from
// observed mpv properties, so the 1 ms tick reads them without a round trip
// to mpv's core thread.
#include "playback/mediaengine.h"
#include "playback/mpvsetup.h"

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>
#include <QString>
#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <thread>

struct mpv_event;

namespace tunorama {

class MidiSource;

// How the operations meet the program's needs:
// - setFileName queues the file's load and returns at once, paused (play
//   state 1) at the start; the open finishes in the event queue, with its
//   duration known, and then notifies. Play, Pause, Stop and seeks given
//   meanwhile take effect once it is open. A path refused at once makes
//   setFileName return false; a file mpv cannot open fails later. Either way
//   whatever was open before is closed, so play() fails.
// - The notification comes after an open (after a pause for a file that
//   failed to open, once, also when a track was playing) and after playback
//   stops; starting to play posts none. A file that loads but has no stream
//   mpv can decode has failed to open.
// - The end of the file is a stop (state 0) at the end with the file open,
//   once mpv has played out what it holds buffered (its keep-open pause);
//   play() then starts over. stop() pauses and rewinds; on a stopped engine
//   it rewinds only a file that played to its end, once, and posts nothing.
// - pause() holds a playing file where it is (state 1) and posts nothing;
//   play() goes on from there.
// - setPosition to where a stopped or paused engine already is does nothing.
// - closeEngine() unloads the file and posts nothing: it is the last call,
//   and no notification may start another track after it.
// - stop() with no file open does nothing and succeeds; getPosition,
//   getDuration, setPosition and play fail.
// - A Standard MIDI File, known by its content whatever its name, plays as
//   audio rendered with FluidSynth while mpv reads it (see MidiSource), and
//   otherwise behaves as any other file.
class MpvEngine : public QObject, public MediaEngine {
  Q_OBJECT

 public:
  explicit MpvEngine(const MpvEngineOptions& options = {}, QObject* parent = nullptr);
  ~MpvEngine() override;
  MpvEngine(const MpvEngine&) = delete;
  MpvEngine& operator=(const MpvEngine&) = delete;

  // False once mpv could not be created or initialised; every operation then
  // fails. True before mpv is made (asking does not make it).
  bool isValid() const { return !failed(); }
  // Loads libmpv on a thread of its own and then makes mpv on this one,
  // unless the first file comes first. Until mpv is made, volume, mute and
  // speed are kept and handed to it; nothing else needs it.
  void prepareInBackground();
  // For a video widget that creates an mpv render context; null when invalid
  // or not made yet (no file has been opened).
  mpv_handle* handle() const { return mpv_; }
  // Sends video to an mpv render context (true) or decodes it to nothing.
  bool setRenderApiVideo(bool on);
  // Lets mpv's own X11 video output draw into that native window (0: video
  // is decoded to nothing again).
  bool setWindowVideo(int64_t windowId);
  // Whether the open file's picture is being shown (mpv's video output is
  // configured); kept from an observed property, so it costs no call to mpv.
  bool videoShown() const { return videoShown_; }
  // Whether the open file has a picture (a video track is selected), whatever
  // it is decoded to.
  bool hasVideoTrack() const { return videoTrack_; }
  // How many seeks were sent to mpv (for diagnostics and tests).
  int seeksIssued() const { return seeks_; }

  bool setFileName(const QString& path) override;
  bool play() override;
  bool stop() override;
  bool pause() override;
  std::optional<double> getPosition() override;
  bool setPosition(double seconds) override;
  std::optional<double> getDuration() override;
  std::optional<PlayState> getPlayState() override;
  bool setRate(double rate) override;
  std::optional<int> getVolume() override;
  bool setVolume(int volume) override;
  std::optional<bool> getMute() override;
  bool setMute(bool muted) override;
  void setRestartAtEnd(std::optional<double> seconds) override { restartAtEnd_ = seconds; }
  bool setSelectionStart(double seconds) override;
  bool setSelectionEnd(double seconds) override;
  bool setRearmFlag(bool flag) override;
  bool setRearmValue(int value) override;
  bool closeEngine() override;
  // Read from mpv's metadata when the file opens.
  Tags tags() const override { return tags_; }
  bool showOverlay(const QString& assText) override;
  bool clearOverlay() override;
  bool hasPicture() const override { return videoTrack_; }
  bool opening() const override { return opening_.has_value(); }

 signals:
  void videoShownChanged(bool shown);
  void videoTrackChanged(bool hasVideo);

 private:
  bool ensureMpv();
  // mpv was tried and could not be made.
  bool failed() const { return made_ && !mpv_; }
  static void onWakeup(void* self);
  void drainEvents();
  void handleEvent(const mpv_event& event);
  // What the open needs to know of a file mpv loaded.
  struct OpenedFacts {
    bool complete = false;    // every fact came
    bool hasDecoder = false;  // mpv decodes one of its streams
    QString format;           // mpv's file-format
    int64_t playlistCount = -1;
    std::optional<double> duration;
    Tags tags;
  };
  // An open under way: what mpv has said of the entry so far, and what was
  // asked of the file before it opened (a seek; playing shows in state_).
  struct PendingOpen {
    bool replied = false;   // mpv took the load
    int64_t entryId = -1;   // the entry it started for it
    bool loaded = false;    // the entry loaded; its facts were asked for
    bool restarted = false; // mpv decoded its start
    int pendingFacts = -1;  // facts asked for and not yet answered
    OpenedFacts facts;
    std::optional<double> seek;
    QString deferredPath;   // to be loaded once mpv is made
  };
  // Queues the load of a local file: false when it failed at once.
  bool startOpen(const QString& local);
  // Starts the open that waited for mpv to be made.
  void startDeferredOpen();
  // Takes an event that belongs to the open under way; false for others.
  bool followOpen(const mpv_event& event);
  // The open under way has its decoder and facts: the file is open.
  void finishOpen();
  // The open failed: nothing is open, and the notification follows after the
  // failed-open pause. Returns false, for setFileName to return.
  bool failOpen();
  void openTookTooLong();
  // A file is open or opening: the operations on a file work.
  bool hasFile() const { return fileOpen_ || opening_.has_value(); }
  // The reply tag of the current open's request `what`.
  uint64_t openReply(int what) const;
  // Asks mpv for every fact without waiting: how many were asked, or -1.
  int askForFacts();
  // Takes one reply to askForFacts into facts; false for another reply.
  bool takeFact(const mpv_event& event, OpenedFacts* facts);
  // The facts asked for one after the other, waiting for each.
  OpenedFacts readFacts();
  void unloadFile();
  void setState(PlayState state);
  void postNotify();
  bool command(std::initializer_list<const char*> args);
  // Sets mpv's pause without waiting for its core.
  bool setPaused(int paused);
  bool seekTo(double seconds);
  void rebasePosition(double seconds);
  void checkPlayedOut();
  void endOfFile();
  void stopDraining();

  mpv_handle* mpv_ = nullptr;
  bool made_ = false;  // ensureMpv has run
  std::thread preloader_;
  MpvEngineOptions options_;
  // Destroyed after mpv, which closes the streams it serves.
  std::unique_ptr<MidiSource> midi_;
  QTimer failedOpenNotify_;
  QTimer openPatience_;
  qint64 openWaitedMs_ = 0;  // running time the open under way has taken
  QElapsedTimer openWaitClock_;
  std::optional<PendingOpen> opening_;
  QTimer playOutPatience_;
  std::atomic<bool> drainQueued_{false};

  bool fileOpen_ = false;
  Tags tags_;
  int64_t entryId_ = -1;
  PlayState state_ = PlayState::Stopped;
  std::optional<double> duration_;
  bool atEnd_ = false;
  uint64_t openSerial_ = 0;  // opens begun, tagging their requests' replies
  std::optional<double> restartAtEnd_;  // where a play that reaches the end goes on
  // mpv reported the end of the file while playing; what it holds buffered
  // is still being played out.
  bool draining_ = false;
  bool videoShown_ = false;
  bool videoTrack_ = false;
  // Position model: the last position mpv reported (or a seek target while the
  // seek is under way) plus the time played since, at the current speed.
  double basePosition_ = 0.0;
  QElapsedTimer baseClock_;
  bool seekPending_ = false;
  // Playback ran to the end of the file and nothing moved the position since:
  // the next stop() rewinds.
  bool playedToEnd_ = false;
  int seeks_ = 0;
  double lastReported_ = 0.0;
  double speed_ = 1.0;

  int volume_ = 0;
  bool muted_ = false;
};

}  // namespace tunorama
