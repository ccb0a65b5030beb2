// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The one setting kept outside the working directory: whether lyrics travel as
// LRC files beside the songs. It lives where the desktop keeps programs'
// settings (QSettings, user scope: ~/.config/tunorama/tunorama.conf), so it
// holds for every working directory the program is started from.
namespace tunorama {

struct MainWindowState;

// Sets state.lrcBesideSongs from the stored value (on when none is stored)
// and stores every later change of it at once. Only the running program calls
// this: the core itself never touches the user's configuration.
void followUserSettings(MainWindowState& state);

}  // namespace tunorama
