// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Layout units: positions and sizes are given in 1/1440 inch, 15 of which
// make one device-independent pixel.
#include <QRect>

namespace tunorama {

constexpr int units(int twips) { return (twips + 7) / 15; }
inline QRect unitRect(int left, int top, int width, int height) {
  return QRect(units(left), units(top), units(width), units(height));
}

}  // namespace tunorama
