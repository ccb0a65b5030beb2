// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The "Cues" menu of the karaoke timer and the controls that go with it: the
// next lyric line beside the pending one, and Play from a cue on a double
// click (or Enter) in the cue lists. Presentation only: every command runs
// in the core (LyricAuthoring, PlayerCore).
class QMainWindow;

namespace tunorama {

class PlayerCore;

// Adds the menu to the window's menu bar (after the menus already there) and
// wires the karaoke panel's two cue lists and its caption box, which must
// exist. The menu is enabled in karaoke mode.
void buildCuesMenu(QMainWindow& window, PlayerCore& core);

}  // namespace tunorama
