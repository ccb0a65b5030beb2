// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The object names of the window's and the dialogs' controls: what the
// accessibility tree, stored layouts and the tests find a control by. They
// are written here once; the window, its focus order, the dialogs and the
// tests read them from this table and spell none of them (tests/layering.cmake
// checks that).
namespace tunorama {

namespace control {
// The player box and its message line.
inline constexpr char kVideo[] = "MediaPlayer1";
inline constexpr char kPlayerMessage[] = "PlayerMessage";
// The transport buttons in the Controls frame.
inline constexpr char kControlsFrame[] = "Frame3";
inline constexpr char kPlay[] = "Command6";
inline constexpr char kStop[] = "Command7";
inline constexpr char kNext[] = "Command8";
inline constexpr char kPrevious[] = "Command9";
// The playlist and its editing buttons.
inline constexpr char kPlaylistLabel[] = "Label1";
inline constexpr char kPlaylist[] = "List3";
inline constexpr char kRemove[] = "Command3";
inline constexpr char kPriorityFrame[] = "Frame1";
inline constexpr char kMoveUp[] = "Command4";
inline constexpr char kMoveDown[] = "Command5";
inline constexpr char kToolsFrame[] = "Frame2";
inline constexpr char kNewPlaylist[] = "Command14";
inline constexpr char kLoadPlaylist[] = "Command2";
inline constexpr char kSavePlaylist[] = "Command12";
inline constexpr char kAddFiles[] = "Command13";
// The position and the play window.
inline constexpr char kProgressLabel[] = "Label2";
inline constexpr char kProgress[] = "HScroll2";
inline constexpr char kPositionText[] = "Text2";
inline constexpr char kSelStartLabel[] = "Label3";
inline constexpr char kSelStart[] = "HScroll3";
inline constexpr char kSelStartText[] = "Text3";
inline constexpr char kSelEndLabel[] = "Label4";
inline constexpr char kSelEnd[] = "HScroll4";
inline constexpr char kSelEndText[] = "Text4";
inline constexpr char kAbout[] = "Command10";
inline constexpr char kExit[] = "Command15";
// The check boxes.
inline constexpr char kLoop[] = "Check1";
inline constexpr char kKaraoke[] = "Check2";
inline constexpr char kAutoPlay[] = "Check3";
inline constexpr char kClickToPlay[] = "Check4";
// The karaoke panel.
inline constexpr char kCueTimeText[] = "frame";
inline constexpr char kCaptionText[] = "ccaption";
inline constexpr char kCueTimes[] = "List1";
inline constexpr char kCueLines[] = "List2";
inline constexpr char kKaraokeFrame[] = "Frame4";
inline constexpr char kAddCue[] = "Command1";
inline constexpr char kSkipLine[] = "Command17";
inline constexpr char kRemoveCue[] = "Command11";
inline constexpr char kRemoveAllCues[] = "Command18";
inline constexpr char kLoadText[] = "Command16";
inline constexpr char kTextLoaded[] = "Label5";
inline constexpr char kCaptionDisplay[] = "Text5";
// The menus and their entries.
inline constexpr char kFileMenu[] = "tst";
inline constexpr char kMenuNew[] = "new";
inline constexpr char kMenuLoad[] = "lod";
inline constexpr char kMenuSave[] = "savvy";
inline constexpr char kMenuAddFiles[] = "inst";
inline constexpr char kMenuSeparator[] = "sep";
inline constexpr char kMenuExit[] = "xit";
inline constexpr char kControlsMenu[] = "contre";
inline constexpr char kMenuPlay[] = "plyit";
inline constexpr char kMenuStop[] = "stopdafuka";
inline constexpr char kMenuPause[] = "pauseit";
inline constexpr char kMenuNext[] = "ntr";
inline constexpr char kMenuPrevious[] = "ptr";
inline constexpr char kOptionsMenu[] = "op";
inline constexpr char kVolumeMenu[] = "vol";
inline constexpr char kMenuVolumeUp[] = "up";
inline constexpr char kMenuVolumeDown[] = "down";
inline constexpr char kMenuMute[] = "mutee";
inline constexpr char kSpeedMenu[] = "spd";
inline constexpr char kMenuFast[] = "fst";
inline constexpr char kMenuNormal[] = "nrm";
inline constexpr char kMenuSlow[] = "slw";
inline constexpr char kMenuLrcBeside[] = "lrc";
inline constexpr char kLanguageMenu[] = "lang";
inline constexpr char kMenuEnglish[] = "eng";
inline constexpr char kSkinsMenu[] = "skn";
inline constexpr char kMenuDefaultSkin[] = "skinz";
inline constexpr char kHelpMenu[] = "hlpi";
inline constexpr char kMenuHowToUse[] = "h2u";
inline constexpr char kMenuAbout[] = "abo";
}  // namespace control

namespace dialogControl {
// Every browsing dialog's folder and file lists.
inline constexpr char kDirList[] = "Dir1";
inline constexpr char kFileList[] = "File1";
// Add Files.
inline constexpr char kPatternBox[] = "Combo1";
inline constexpr char kAddButton[] = "Command2";
inline constexpr char kDoneButton[] = "Command1";
// Load, Save and Load Text File.
inline constexpr char kNameBox[] = "Text1";
inline constexpr char kLoadButton[] = "Command1";
inline constexpr char kSaveButton[] = "Command1";
// Welcome.
inline constexpr char kWelcomeText[] = "Label1";
inline constexpr char kSuggestionText[] = "Label2";
inline constexpr char kLeftPicture[] = "Image2";
inline constexpr char kMiddlePicture[] = "Image1";
inline constexpr char kRightPicture[] = "Image3";
inline constexpr char kHelpButton[] = "Command1";
inline constexpr char kContinueButton[] = "Command2";
}  // namespace dialogControl

}  // namespace tunorama
