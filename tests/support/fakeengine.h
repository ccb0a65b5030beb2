// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A media engine that records every call with its arguments, plays nothing,
// and fails any operation a test names. Notifications are queued and handed
// over only when the test delivers them, as the real event queue would.
#include "playback/mediaengine.h"

#include <QSet>
#include <QString>
#include <QStringList>

namespace tunorama::test {

class FakeEngine : public MediaEngine {
 public:
  QStringList calls;      // "setFileName(/a/b.mp3)", "play()", ...
  QSet<QString> failing;  // operation names that fail, e.g. "getMute"
  QSet<QString> badFiles; // paths setFileName fails to open
  double position = 0;
  double duration = 100;
  PlayState playState = PlayState::Stopped;
  int volume = 0;
  bool muted = false;
  int pendingNotifications = 0;
  Tags fileTags;  // what tags() reports for every file
  bool picture = false;  // what hasPicture() reports
  QString overlay;       // the text over the picture; empty when cleared

  int count(const QString& call) const { return int(calls.count(call)); }
  int countPrefix(const QString& prefix) const;
  // Runs the queued notifications; returns how many ran.
  int deliverNotifications();

  bool setFileName(const QString& path) override;
  bool play() override;
  bool stop() override;
  bool pause() override;
  std::optional<double> getPosition() override;
  bool setPosition(double s) override;
  std::optional<double> getDuration() override;
  std::optional<PlayState> getPlayState() override;
  bool setRate(double r) override;
  std::optional<int> getVolume() override;
  bool setVolume(int v) override;
  std::optional<bool> getMute() override;
  bool setMute(bool m) override;
  bool setSelectionStart(double s) override;
  bool setSelectionEnd(double s) override;
  bool setRearmFlag(bool f) override;
  bool setRearmValue(int v) override;
  bool closeEngine() override;
  Tags tags() const override { return fileTags; }
  bool showOverlay(const QString& assText) override {
    overlay = assText;
    return true;
  }
  bool clearOverlay() override {
    overlay.clear();
    return true;
  }
  bool hasPicture() const override { return picture; }

 private:
  bool record(const QString& op, const QString& args = QString());
};

}  // namespace tunorama::test
