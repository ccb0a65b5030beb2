// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/wholeseconds.h"

#include <cmath>

namespace tunorama {

std::optional<Seconds16> toWholeSeconds(double seconds) {
  if (!std::isfinite(seconds)) return std::nullopt;
  // std::nearbyint rounds in the current mode, which is to-nearest-even.
  const double r = std::nearbyint(seconds);
  if (r < -32768.0 || r > 32767.0) return std::nullopt;
  return static_cast<Seconds16>(r);
}

QString secondsText(int seconds) { return QString::number(seconds); }

std::optional<Seconds16> textToWholeSeconds(const QString& text) {
  bool ok = false;
  const QString t = text.trimmed();
  if (t.isEmpty()) return std::nullopt;
  // Only plain decimal numbers: QString::toDouble also takes "inf" and "nan".
  for (QChar c : t) {
    if (!(c.isDigit() || c == u'.' || c == u'-' || c == u'+' || c == u'e' || c == u'E')) {
      return std::nullopt;
    }
  }
  const double v = t.toDouble(&ok);
  if (!ok) return std::nullopt;
  return toWholeSeconds(v);
}

}  // namespace tunorama
