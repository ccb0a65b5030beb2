// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/fonts.h"

namespace tunorama {

// The family name asks for sans serif, and the style hint picks one when that family is missing.
QFont sansSerif(double pointSize) {
  QFont f;
  f.setStyleHint(QFont::SansSerif);
  f.setFamily(QStringLiteral("Sans Serif"));
  f.setPointSizeF(pointSize);
  return f;
}

}  // namespace tunorama
