// SPDX-License-Identifier: GPL-3.0-or-later
#include "karaoke/singalong.h"

#include "core/mainwindowstate.h"
#include "karaoke/cuestore.h"
#include "karaoke/cuetimes.h"
#include "playback/watchedengine.h"

#include <algorithm>
#include <cmath>

namespace tunorama {

// Makes one cue per index, up to the shorter of frames and captions. The times list may be
// shorter, and a missing time is passed as an empty string.
QVector<SingCue> cuesInTimeOrder(const QStringList& frames, const QStringList& times, const QStringList& captions) {
  QVector<SingCue> cues;
  const int n = int(std::min(frames.size(), captions.size()));
  cues.reserve(n);
  for (int i = 0; i < n; ++i) {
    const auto h = cueHundredths(frames[i], i < times.size() ? times[i] : QString());
    // A cue with no time is dropped, so indices into the result need not match indices into the
    // lists.
    if (!h) continue;
    // The whole second comes from the cue's own frame; when that can't be parsed it falls back to
    // hundredths divided by 100, so 1234 gives 12.
    const auto whole = parseHundredths(frameOfHundredths(*h));
    cues.push_back({*h, captions[i], whole ? *whole : *h / 100});
  }
  // A stable sort keeps list order among cues of equal time. upper_bound in singFrameAt then lands
  // on the later of them.
  std::stable_sort(cues.begin(), cues.end(),
                   [](const SingCue& a, const SingCue& b) { return a.hundredths < b.hundredths; });
  return cues;
}

SingFrame singFrameAt(const QVector<SingCue>& cues, double seconds) {
  SingFrame f;
  if (cues.isEmpty() || !std::isfinite(seconds)) return f;
  // The 1e-6 absorbs floating error: 12.34 * 100 can come out as 1233.999…, and floor alone would
  // then miss a cue at 1234.
  const qint64 at = qint64(std::floor(seconds * 100.0 + 1e-6));
  // The last cue at or before the position.
  const auto after = std::upper_bound(cues.begin(), cues.end(), at,
                                      [](qint64 t, const SingCue& c) { return t < c.hundredths; });
  // upper_bound needs cues sorted by hundredths. i is -1 when the position lies before every cue.
  // Because upper_bound passes every equal time, cues[i + 1] is always strictly later than
  // cues[i].
  const int i = int(after - cues.begin()) - 1;
  f.index = i;
  auto nextLines = [&](int from) {
    // Stops after two lines or at the end of the cues.
    for (int k = from; k < cues.size() && f.next.size() < 2; ++k) f.next << cues[k].line;
  };
  if (i < 0) {
    f.phase = SingFrame::Phase::Coming;
    f.current = cues.first().line;
    nextLines(1);
    // This counts down to the first cue. For example, a first cue at 300 and a position of 1.2
    // give 1.8.
    f.untilNextLine = double(cues.first().hundredths) / 100.0 - seconds;
    return f;
  }
  f.current = cues[i].line;
  if (i > 0) f.previous = cues[i - 1].line;
  nextLines(i + 1);
  const double start = double(cues[i].hundredths) / 100.0;
  if (i + 1 < cues.size()) {
    const double end = double(cues[i + 1].hundredths) / 100.0;
    f.phase = SingFrame::Phase::Singing;
    // end is always greater than start, so the division is safe. For cues at 10.00 and 14.00 and a
    // position of 11.0, the wipe is 0.25 and untilNextLine is 3.
    f.wipe = std::clamp((seconds - start) / (end - start), 0.0, 1.0);
    f.wipeSeconds = end - start;
    f.untilNextLine = end - seconds;
    return f;
  }
  // The last line: sung for a while, then it fades.
  const double sung = seconds - start;
  // After kLastLineSeconds plus kFadeSeconds the phase is Done, with no untilNextLine, so nothing
  // is timed any more.
  if (sung < kLastLineSeconds) {
    f.phase = SingFrame::Phase::Singing;
    f.wipe = std::clamp(sung / kLastLineSeconds, 0.0, 1.0);
    f.wipeSeconds = kLastLineSeconds;
    f.untilNextLine = kLastLineSeconds - sung;
  } else if (sung < kLastLineSeconds + kFadeSeconds) {
    f.phase = SingFrame::Phase::Fading;
    f.wipe = 1.0;
    // For example, when sung is 4.75, opacity is 1 - 0.75 / 1.5 = 0.5.
    f.opacity = std::clamp(1.0 - (sung - kLastLineSeconds) / kFadeSeconds, 0.0, 1.0);
    f.untilNextLine = kLastLineSeconds + kFadeSeconds - sung;
  } else {
    f.phase = SingFrame::Phase::Done;
    f.wipe = 1.0;
    f.opacity = 0.0;
  }
  return f;
}

std::optional<WipeStep> nextWipeStep(const SingFrame& f, double rate, int pixels, int minMs, qint64 sinceStepMs) {
  // Flooring the rate keeps the divisions below finite when the rate is zero or negative.
  const double speed = std::max(rate, 0.01);
  const double since = double(std::max<qint64>(sinceStepMs, 0));
  // Wall milliseconds to the next change of line, a little after it so the
  // position has passed it.
  std::optional<double> untilLine;
  // Converts media seconds to wall time: 1.5 s at rate 2 becomes 750 ms, plus 2.
  if (f.untilNextLine) untilLine = std::max(*f.untilNextLine, 0.0) * 1000.0 / speed + 2.0;
  // The wipe's own pace, from the last step.
  double pace = minMs;
  switch (f.phase) {
    case SingFrame::Phase::Empty:
    case SingFrame::Phase::Done:
      return std::nullopt;
    case SingFrame::Phase::Coming:
      // Nothing moves before the first line's time.
      if (!untilLine) return std::nullopt;
      // A pace of 0 makes due and wait fall back to untilLine below.
      pace = 0;
      break;
    case SingFrame::Phase::Singing:
      // This is the wall time for one pixel, never below minMs. A 4 s line at rate 1 across 400
      // pixels gives 10 ms.
      if (f.wipeSeconds > 0 && pixels > 0) pace = std::max(pace, f.wipeSeconds * 1000.0 / speed / pixels);
      break;
    case SingFrame::Phase::Fading:
      break;
  }
  double due = pace ? pace - since : *untilLine;
  // For example, pace 10 and since 4 give due 6 and wait 26.
  double wait = pace ? 3 * pace - since : *untilLine;
  if (untilLine) {
    // The line change caps both, so a new line is never late.
    due = std::min(due, *untilLine);
    wait = std::min(wait, *untilLine);
  }
  // Never sooner than the shortest step after the last one.
  const double soonest = std::max(0.0, minMs - since);
  // Rounds up and clamps to between soonest and one hour. With minMs 16 and since 4, soonest is
  // 12, so a due of 6 becomes 12.
  auto whole = [soonest](double v) { return int(std::clamp(std::ceil(v), soonest, 3600000.0)); };
  const int dueMs = whole(due);
  // waitMs is never below dueMs.
  return WipeStep{dueMs, std::max(dueMs, whole(wait))};
}

std::optional<int> blueLineAt(const QVector<SingCue>& cues, qint64 second) {
  // Same rule as singFrameAt but on each cue's whole second; cues sharing a second resolve to the
  // last of them.
  const auto after = std::upper_bound(cues.begin(), cues.end(), second,
                                      [](qint64 s, const SingCue& c) { return s < c.second; });
  const int i = int(after - cues.begin()) - 1;
  if (i < 0) return std::nullopt;
  return i;
}

namespace {

// A caption as ASS text: no override blocks, no escapes of its own.
QString assEscaped(const QString& line) {
  QString out;
  out.reserve(line.size() + 8);
  for (const QChar c : line) {
    if (c == u'\\') {
      // The invisible joiner after a backslash keeps a caption's own backslash from combining with
      // the next character into an ASS escape such as a line break.
      out += QStringLiteral("\\\u2060");
    } else if (c == u'{') {
      out += QStringLiteral("\\{");
    } else if (c == u'}') {
      out += QStringLiteral("\\}");
    } else if (c == u'\n' || c == u'\r') {
      // Line breaks become spaces, so each caption stays on one line.
      out += u' ';
    } else {
      out += c;
    }
  }
  return out;
}

// The current line in the accent colour over the next one, at the bottom
// of a 720-line picture, outlined so it reads on any picture.
QString overlayFor(const SingFrame& f) {
  if (f.phase == SingFrame::Phase::Empty || f.phase == SingFrame::Phase::Done) return {};
  // %1 is the font size and %2 the fill colour. The outline is 3 pixels of black and the text is
  // anchored bottom centre.
  const QString style = QStringLiteral("{\\an2\\bord3\\shad0\\3c&H000000&\\fs%1\\1c&H%2&}");
  QString text = style.arg(52).arg(f.phase == SingFrame::Phase::Coming ? QStringLiteral("E0E0E0")
                                                                        : QStringLiteral("3DC8FF")) +
                 assEscaped(f.current);
  if (!f.next.isEmpty() && f.phase != SingFrame::Phase::Coming) {
    // The next line, smaller, is shown only once the current line has begun.
    text += QStringLiteral("\\N") + style.arg(40).arg(QStringLiteral("E0E0E0")) + assEscaped(f.next.first());
  } else if (f.next.isEmpty() && f.current.isEmpty()) {
    return {};
  }
  return text;
}

}  // namespace

SingAlong::SingAlong(MainWindowState& state, WatchedEngine& engine, CueStore& cues)
    : state_(state), engine_(engine), store_(cues) {
  // Single-shot: refreshOverlay decides each time whether to arm it again.
  overlayTimer_.setSingleShot(true);
  overlayTimer_.setTimerType(Qt::PreciseTimer);
  QObject::connect(&overlayTimer_, &QTimer::timeout, [this] { refreshOverlay(); });
  // Any change to the cue lists, karaoke mode or position text reruns changed().
  for (ObservedList* list : {&state_.cueFrames, &state_.cueTimes, &state_.cueCaptions})
    list->subscribe([this] { changed(); });
  state_.karaokeMode.subscribe([this] { changed(); });
  state_.positionText.subscribe([this] { changed(); });
}

const QVector<SingCue>& SingAlong::cues() { return store_.cuesInTimeOrder(); }

bool SingAlong::wanted() { return state_.karaokeMode && !cues().isEmpty(); }

bool SingAlong::playing() { return engine_.getPlayState() == PlayState::Playing; }

double SingAlong::rate() const { return engine_.rate(); }

SingFrame SingAlong::frameNow() {
  const auto playState = engine_.getPlayState();
  // Stopped is the start of the track, whatever the engine last held.
  const double pos =
      (!playState || *playState == PlayState::Stopped) ? 0.0 : engine_.getPosition().value_or(0.0);
  return singFrameAt(cues(), pos);
}

bool SingAlong::picture() const { return engine_.hasPicture(); }

void SingAlong::changed() {
  refreshOverlay();
  changed_.fire();
}

void SingAlong::refreshOverlay() {
  // Stopping first leaves no wake-up armed while paused, without a picture or after the last line
  // is done.
  overlayTimer_.stop();
  QString text;
  if (picture() && wanted()) {
    const SingFrame f = frameNow();
    text = overlayFor(f);
    if (playing() && f.untilNextLine) {
      // Wakes at the next change of line, a little after it so the position
      // has passed it.
      const double ms = *f.untilNextLine * 1000.0 / std::max(rate(), 0.01) + 5.0;
      overlayTimer_.start(int(std::clamp(ms, 1.0, 3600000.0)));
    }
  }
  // The engine is called only when the text differs, so position updates within a line cost
  // nothing.
  if (text == overlay_) return;
  overlay_ = text;
  if (text.isEmpty()) {
    engine_.clearOverlay();
  } else {
    engine_.showOverlay(text);
  }
}

}  // namespace tunorama
