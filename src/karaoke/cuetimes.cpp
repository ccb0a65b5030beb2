// SPDX-License-Identifier: GPL-3.0-or-later
#include "karaoke/cuetimes.h"

#include "core/wholeseconds.h"

#include <cmath>

namespace tunorama {

namespace {
// About 24 days: far beyond any track, and every value fits a double exactly.
constexpr qint64 kMaxHundredths = qint64(1) << 31;
}  // namespace

// Rounds to the nearest hundredth, so 1.234 s gives 123; negative, non-finite or too large values
// give nothing.
std::optional<qint64> hundredthsOf(double seconds) {
  if (!std::isfinite(seconds) || seconds < 0) return std::nullopt;
  const double h = std::round(seconds * 100.0);
  if (h > double(kMaxHundredths)) return std::nullopt;
  return qint64(h);
}

std::optional<qint64> stampOf(double seconds) {
  auto h = hundredthsOf(seconds);
  const auto whole = toWholeSeconds(seconds);
  if (!h || !whole) return std::nullopt;
  // Nudges the stamp by one hundredth toward the whole second when its frame disagrees: 2.5 s
  // gives 250, whose frame is "2"; if the whole second is 3 and its text is "3", 300 > 250 moves
  // it to 251, whose frame is "3".
  if (frameOfHundredths(*h) != secondsText(*whole)) *h += qint64(*whole) * 100 > *h ? 1 : -1;
  return h;
}

std::optional<qint64> parseHundredths(const QString& text) {
  // Ten digits stay far inside qint64, so the loop cannot overflow before the range check; a sign,
  // a blank or a dot is refused.
  if (text.isEmpty() || text.size() > 10) return std::nullopt;
  qint64 value = 0;
  for (const QChar c : text) {
    if (c < u'0' || c > u'9') return std::nullopt;
    value = value * 10 + (c.unicode() - u'0');
  }
  if (value > kMaxHundredths) return std::nullopt;
  return value;
}

QString frameOfHundredths(qint64 hundredths) {
  qint64 whole = hundredths / 100;
  const qint64 rest = hundredths % 100;
  // Halves round to even: 250 gives "2", 350 gives "4", and 251 gives "3".
  if (rest > 50 || (rest == 50 && whole % 2 == 1)) ++whole;
  return QString::number(whole);
}

QString preciseLabel(qint64 hundredths) {
  const qint64 seconds = hundredths / 100;
  // 525 gives "5.25"; 6525 gives "1:05.25".
  const QString fraction = QStringLiteral("%1").arg(hundredths % 100, 2, 10, QLatin1Char('0'));
  if (seconds < 60) return QStringLiteral("%1.%2").arg(seconds).arg(fraction);
  return QStringLiteral("%1:%2.%3")
      .arg(seconds / 60)
      .arg(seconds % 60, 2, 10, QLatin1Char('0'))
      .arg(fraction);
}

QString cueLabel(const QString& frame, const QString& time) {
  const auto h = parseHundredths(time);
  return h ? preciseLabel(*h) : frame;
}

std::optional<qint64> cueHundredths(const QString& frame, const QString& time) {
  if (const auto h = parseHundredths(time)) return h;
  // A frame is taken only as a plain number without leading zeros ("0" passes, "05" does not), up
  // to 32767 seconds.
  if (frame.isEmpty() || (frame.size() > 1 && frame.startsWith(u'0'))) return std::nullopt;
  const auto seconds = parseHundredths(frame);
  if (!seconds || *seconds > 32767) return std::nullopt;
  return *seconds * 100;
}

QStringList checkedCueTimes(const QStringList& frames, const QStringList& lines) {
  QStringList none;
  for (qsizetype i = 0; i < frames.size(); ++i) none << QString();
  // All or nothing: a count that differs, or any one line that does not fit its frame, gives one
  // empty time per frame; empty lines themselves are allowed.
  if (lines.size() != frames.size()) return none;
  for (qsizetype i = 0; i < lines.size(); ++i) {
    if (lines.at(i).isEmpty()) continue;
    const auto h = parseHundredths(lines.at(i));
    if (!h || frameOfHundredths(*h) != frames.at(i)) return none;
  }
  return lines;
}

}  // namespace tunorama
