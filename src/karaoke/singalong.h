// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The sing-along view's model: the cues in time order and what the singer
// sees at a media position. The lists keep the order the cues were written
// in; the view sorts them by time (a cue's precise time where it has one,
// its whole second otherwise; cues of equal time keep their list order, so
// the later one wins). A cue whose frame is no plain second has no time and
// is left out, as is a frame past the last caption.
//
// At a position the current line is that of the last cue at or before it.
// Its wipe runs from the cue's time to the next cue's time; the last line is
// given kLastLineSeconds, then fades out over kFadeSeconds. Before the first
// cue the first line is "coming".
//
// The blue caption line follows the same rule on whole seconds: the line of
// the last cue whose second is at or before the position's second.
#include "core/observed.h"

#include <QString>
#include <QStringList>
#include <QTimer>
#include <QVector>

#include <optional>

namespace tunorama {

struct MainWindowState;
class WatchedEngine;
class CueStore;

struct SingCue {
  qint64 hundredths = 0;
  QString line;
  qint64 second = 0;  // the whole second the tick shows for the cue (its frame)
};

// The cues of the lists in time order.
QVector<SingCue> cuesInTimeOrder(const QStringList& frames, const QStringList& times, const QStringList& captions);

struct SingFrame {
  enum class Phase { Empty, Coming, Singing, Fading, Done };
  Phase phase = Phase::Empty;
  int index = -1;  // the current cue in time order; -1 before the first
  QString previous;
  QString current;  // while coming: the first line
  QStringList next;  // the (at most two) lines after the current one
  double wipe = 0.0;  // how much of the current line is sung, 0..1
  double wipeSeconds = 0.0;  // media seconds the current line's wipe takes (0: none runs)
  double opacity = 1.0;  // 1, falling to 0 while the last line fades
  // Seconds of media time from the position to the next change of line or
  // phase (for a deadline timer); nothing when no change lies ahead.
  std::optional<double> untilNextLine;
};

inline constexpr double kLastLineSeconds = 4.0;
inline constexpr double kFadeSeconds = 1.5;

SingFrame singFrameAt(const QVector<SingCue>& cues, double seconds);

// When the view's next wipe step falls, in milliseconds of wall time from
// now, `sinceStepMs` after its last step, at playback speed `rate`, for a
// current line `pixels` device pixels wide.
// - `dueMs`: the step is due once the wipe has moved a whole pixel since the
//   last one, and never sooner than `minMs` after it.
// - `waitMs`: how long the view's own timer waits for it: three times that.
//   Until then the view takes the step at a wake of the event loop that
//   comes anyway (the engine's position reports, about 20 a second while
//   playing, unevenly) instead of waking the program once more for it: each
//   wake costs more than the step itself.
// A change of line is due on time, and a line still coming waits for its
// time. Nothing when nothing moves any more.
struct WipeStep {
  int dueMs = 0;
  int waitMs = 0;
  bool operator==(const WipeStep&) const = default;
};
std::optional<WipeStep> nextWipeStep(const SingFrame& f, double rate, int pixels, int minMs, qint64 sinceStepMs = 0);

// The index (in time order) of the blue line's cue at that whole second;
// nothing before the first cue.
std::optional<int> blueLineAt(const QVector<SingCue>& cues, qint64 second);

// The view's model over the program's state: the cues in time order (kept by
// the cue store) and the engine's position, and one signal
// that runs on everything that can move the view while nothing plays (an
// engine command or notification, a cue edit, karaoke mode, a picture coming
// or going). With a picture it puts the current and the next line over the
// bottom of it through the engine's on-screen display, changed only when the
// line changes (a deadline timer at the next cue, nothing while paused).
class SingAlong {
 public:
  SingAlong(MainWindowState& state, WatchedEngine& engine, CueStore& cues);
  SingAlong(const SingAlong&) = delete;
  SingAlong& operator=(const SingAlong&) = delete;

  const QVector<SingCue>& cues();
  // Karaoke mode is on and the lists hold cues with times.
  bool wanted();
  bool playing();
  // The speed playback runs at.
  double rate() const;
  SingFrame frameNow();

  // The open file has a picture: the lines go over it instead of the view.
  bool picture() const;
  // The text last put over the picture (empty: none).
  const QString& overlayText() const { return overlay_; }
  // Whether a wake-up at the next line is armed for the overlay.
  bool overlayTimerActive() const { return overlayTimer_.isActive(); }

  // Something that can move the view changed.
  void changed();
  Subscription subscribe(const QObject* context, Signal::Handler h) { return changed_.subscribe(context, std::move(h)); }

 private:
  void refreshOverlay();

  MainWindowState& state_;
  WatchedEngine& engine_;
  CueStore& store_;
  QString overlay_;
  QTimer overlayTimer_;
  Signal changed_;
};

}  // namespace tunorama
