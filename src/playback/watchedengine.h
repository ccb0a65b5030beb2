// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The engine as the core's handlers use it: every call goes through to the
// real engine unchanged, and every command that can change what the playback
// tick reads (an open, play, stop, a seek, a change of speed) is reported, so
// the tick can run when something changed instead of polling.
#include "playback/mediaengine.h"

#include <functional>
#include <vector>

namespace tunorama {

class WatchedEngine : public MediaEngine {
 public:
  explicit WatchedEngine(MediaEngine& engine);

  // Runs after each command that went through to the engine.
  void setCommandHandler(std::function<void()> handler) { commanded_ = std::move(handler); }
  // The speed last accepted by the engine (1.0 until one was).
  double rate() const { return rate_; }

  // Followers outside the core (the desktop's media controls): run after
  // every call that went through to the engine and may have changed what
  // they show, and after each notification; `jumped` is set for an accepted
  // seek, whoever asked for it (a Loop back to Select Start, the Progress
  // bar, the media controls).
  using Follower = std::function<void(bool jumped)>;
  void addFollower(Follower follower) { followers_.push_back(std::move(follower)); }
  // The path last given to setFileName, or empty when that open failed (at
  // once, or when it finished).
  QString openedPath() const { return engine_.lastOpenFailed() && !engine_.opening() ? QString() : openedPath_; }

  bool setFileName(const QString& path) override;
  bool play() override;
  bool stop() override;
  bool pause() override;
  std::optional<double> getPosition() override { return engine_.getPosition(); }
  bool setPosition(double seconds) override;
  std::optional<double> getDuration() override { return engine_.getDuration(); }
  std::optional<PlayState> getPlayState() override { return engine_.getPlayState(); }
  bool setRate(double rate) override;
  std::optional<int> getVolume() override { return engine_.getVolume(); }
  bool setVolume(int volume) override { return followed(engine_.setVolume(volume)); }
  std::optional<bool> getMute() override { return engine_.getMute(); }
  bool setMute(bool muted) override { return followed(engine_.setMute(muted)); }
  bool setSelectionStart(double s) override { return engine_.setSelectionStart(s); }
  bool setSelectionEnd(double s) override { return engine_.setSelectionEnd(s); }
  bool setRearmFlag(bool flag) override { return engine_.setRearmFlag(flag); }
  bool setRearmValue(int value) override { return engine_.setRearmValue(value); }
  void setRestartAtEnd(std::optional<double> seconds) override { engine_.setRestartAtEnd(seconds); }
  bool closeEngine() override;
  unsigned long long filesGiven() const override { return engine_.filesGiven(); }
  bool lastOpenFailed() const override { return engine_.lastOpenFailed(); }
  bool opening() const override { return engine_.opening(); }
  Tags tags() const override { return engine_.tags(); }
  bool showOverlay(const QString& assText) override { return engine_.showOverlay(assText); }
  bool clearOverlay() override { return engine_.clearOverlay(); }
  bool hasPicture() const override { return engine_.hasPicture(); }

 private:
  bool commanded(bool result, bool jumped = false);
  bool followed(bool result);

  MediaEngine& engine_;
  std::function<void()> commanded_;
  std::vector<Follower> followers_;
  QString openedPath_;
  double rate_ = 1.0;
};

}  // namespace tunorama
