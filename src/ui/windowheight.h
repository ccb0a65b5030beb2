// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace tunorama {

// The main window's outer height in pixels with the karaoke panel open or
// closed: the design's 8130 or 6165 units, which leave 46 pixels for the
// title bar and the menu bar, or more where those take more room, so that the
// last row shows whole with the margin the design gives it below (the
// caption line with the panel open, the check boxes without it).
// frameHeight: title bar and borders; menuBarHeight: the menu bar.
int karaokeOuterHeight(bool panelOpen, int frameHeight, int menuBarHeight);

}  // namespace tunorama
