// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Positions, durations and the play window are whole seconds held in 16 bits.
#include <QString>
#include <cstdint>
#include <optional>

namespace tunorama {

using Seconds16 = std::int16_t;

// Nearest whole number, halves to the even neighbour; NaN, infinities and
// values outside -32768..32767 fail.
std::optional<Seconds16> toWholeSeconds(double seconds);

// Plain decimal text: digits, a minus sign for negative values, no blanks.
QString secondsText(int seconds);

// A typed text read as a number and rounded like toWholeSeconds. Blanks around
// the number are allowed; anything that is no number fails.
std::optional<Seconds16> textToWholeSeconds(const QString& text);

}  // namespace tunorama
