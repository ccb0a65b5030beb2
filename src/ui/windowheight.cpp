// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/windowheight.h"

#include "ui/layoutunits.h"

#include <algorithm>

namespace tunorama {

int karaokeOuterHeight(bool panelOpen, int frameHeight, int menuBarHeight) {
  // Text5 (7020 + 315) with 105 units below it; the check boxes (5100 + 345)
  // with 30 below them: the client heights 7440 and 5475 of the design.
  const int design = units(panelOpen ? 8130 : 6165);
  const int lastRowWithMargin = panelOpen ? 7020 + 315 + 105 : 5100 + 345 + 30;
  return std::max(design, frameHeight + menuBarHeight + units(lastRowWithMargin));
}

}  // namespace tunorama
