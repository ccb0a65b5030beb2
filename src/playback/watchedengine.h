#pragma once
// The engine as the core's handlers use it: every call goes through to the
// real engine unchanged, and every command that can change what the playback
// tick reads (an open, play, stop, a seek, a change of speed) is reported, so
// the tick can run when something changed instead of polling.
#include "playback/mediaengine.h"

#include <functional>

namespace tunorama {

class WatchedEngine : public MediaEngine {
 public:
  explicit WatchedEngine(MediaEngine& engine);

  // Runs after each command that went through to the engine.
  void setCommandHandler(std::function<void()> handler) { commanded_ = std::move(handler); }
  // The speed last accepted by the engine (1.0 until one was).
  double rate() const { return rate_; }

  bool setFileName(const QString& path) override;
  bool play() override;
  bool stop() override;
  std::optional<double> getPosition() override { return engine_.getPosition(); }
  bool setPosition(double seconds) override;
  std::optional<double> getDuration() override { return engine_.getDuration(); }
  std::optional<int> getPlayState() override { return engine_.getPlayState(); }
  bool setRate(double rate) override;
  std::optional<int> getVolume() override { return engine_.getVolume(); }
  bool setVolume(int volume) override { return engine_.setVolume(volume); }
  std::optional<bool> getMute() override { return engine_.getMute(); }
  bool setMute(bool muted) override { return engine_.setMute(muted); }
  bool setSelectionStart(double s) override { return engine_.setSelectionStart(s); }
  bool setSelectionEnd(double s) override { return engine_.setSelectionEnd(s); }
  bool setRearmFlag(bool flag) override { return engine_.setRearmFlag(flag); }
  bool setRearmValue(int value) override { return engine_.setRearmValue(value); }
  bool closeEngine() override;
  unsigned long long filesGiven() const override { return engine_.filesGiven(); }
  bool lastOpenFailed() const override { return engine_.lastOpenFailed(); }

 private:
  bool commanded(bool result);

  MediaEngine& engine_;
  std::function<void()> commanded_;
  double rate_ = 1.0;
};

}  // namespace tunorama
