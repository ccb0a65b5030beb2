// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The "Cues" menu of the karaoke timer and the controls that go with it: the
// next lyric line beside the pending one, and Play from a cue on a double
// click (or Enter) in the cue lists. Presentation only: every command runs
// in the core (LyricAuthoring, PlayerCore).
#include <functional>

class QMainWindow;

namespace tunorama {

class PlayerCore;

// Adds the menu to the window's menu bar (after the menus already there) and
// wires the karaoke panel's two cue lists and its caption box, which must
// exist. The menu is enabled in karaoke mode. fullScreenLyrics opens or
// closes the full-screen sing-along view (Full Screen Lyrics, F11).
void buildCuesMenu(QMainWindow& window, PlayerCore& core, std::function<void()> fullScreenLyrics = {});

}  // namespace tunorama
