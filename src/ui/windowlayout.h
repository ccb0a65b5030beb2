// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Where every control of the main window sits, row by row: its written name
// and its box (left, top, width, height) in twips, 1/1440 inch; a control
// inside a frame is placed from the frame's top-left corner.
#include "ui/controlnames.h"
#include "ui/layoutunits.h"

#include <QRect>
#include <cstring>

namespace tunorama {

struct ControlPlace {
  const char* name;
  int left, top, width, height;
};

inline constexpr ControlPlace kWindowLayout[] = {
    {control::kVideo, 60, 45, 6105, 3915},
    {control::kPlayerMessage, 60, 3630, 6105, 330},
    {control::kPlaylist, 6210, 1230, 2325, 1815},
    {control::kAbout, 7080, 4650, 1185, 735},
    {control::kExit, 8250, 4650, 1185, 735},
    {control::kCueTimes, 120, 5880, 1005, 1035},
    {control::kCueLines, 1140, 5880, 5010, 1035},
    {control::kPlay, 90, 210, 555, 555},
    {control::kStop, 630, 210, 555, 555},
    {control::kPrevious, 1170, 210, 555, 555},
    {control::kNext, 1710, 210, 555, 555},
    {control::kNewPlaylist, 90, 210, 765, 825},
    {control::kLoadPlaylist, 870, 210, 765, 825},
    {control::kSavePlaylist, 1590, 210, 765, 825},
    {control::kAddFiles, 2340, 210, 765, 825},
    {control::kControlsFrame, 6180, 60, 2355, 855},
    {control::kPlaylistLabel, 6210, 990, 915, 255},
    {control::kRemove, 8610, 1620, 795, 405},
    {control::kPriorityFrame, 8610, 2070, 795, 1005},
    {control::kMoveUp, 180, 210, 435, 375},
    {control::kMoveDown, 180, 570, 435, 375},
    {control::kToolsFrame, 6210, 3120, 3195, 1125},
    {control::kProgressLabel, 90, 4020, 1215, 375},
    {control::kProgress, 1200, 4020, 4095, 255},
    {control::kPositionText, 5310, 3990, 495, 285},
    {control::kSelStartLabel, 90, 4380, 1695, 255},
    {control::kSelStart, 1200, 4380, 4095, 255},
    {control::kSelStartText, 5310, 4350, 495, 285},
    {control::kSelEndLabel, 90, 4740, 1455, 255},
    {control::kSelEnd, 1200, 4740, 4095, 255},
    {control::kSelEndText, 5310, 4710, 495, 285},
    {control::kLoop, 120, 5100, 855, 345},
    {control::kAutoPlay, 1050, 5100, 975, 345},
    {control::kKaraoke, 2130, 5100, 975, 345},
    {control::kClickToPlay, 3180, 5100, 1755, 345},
    {control::kCueTimeText, 120, 5580, 1005, 285},
    {control::kCaptionText, 1140, 5580, 4995, 285},
    {control::kKaraokeFrame, 6210, 5610, 1425, 1335},
    {control::kAddCue, 90, 210, 1245, 255},
    {control::kSkipLine, 90, 480, 1245, 255},
    {control::kRemoveCue, 90, 750, 1245, 255},
    {control::kRemoveAllCues, 90, 1020, 1245, 255},
    {control::kLoadText, 8220, 6210, 1185, 465},
    {control::kTextLoaded, 8220, 6690, 1185, 195},
    {control::kCaptionDisplay, 90, 7020, 9315, 315},
};

// The box of the control of that name in pixels, or an empty box for a name
// without a row (a layout test catches that).
inline QRect placeOf(const char* name) {
  for (const ControlPlace& p : kWindowLayout) {
    if (std::strcmp(p.name, name) == 0) return unitRect(p.left, p.top, p.width, p.height);
  }
  return {};
}

}  // namespace tunorama
