#pragma once
// The program's beginning and end: start-up with its fallback chain, the
// first-run check on every activation, and shutdown.
#include "playlist/playlistfile.h"

#include <QString>
#include <functional>
#include <optional>

namespace tunorama {

class PlayerCore;
class HelpOpener;

// The first-run marker written to "used1ce".
inline const QString kMarkerText = QStringLiteral("7C0FFEE");

// What start-up leaves for the window to set up: the Load dialog, created
// hidden, when start-up stopped before the dialog's load closed it; and the
// directory the Add Files dialog opens at first.
struct StartupOutcome {
  std::optional<PlaylistLocation> hiddenLoadDialog;
  QString addFilesDir;
};

class Session {
 public:
  explicit Session(PlayerCore& core);

  // Reads the first-run marker, restores the playlist loaded last and the
  // default cues. The first failure skips the rest of that chain; the Add
  // Files directory and currentTrack are set in every case. Never reports.
  StartupOutcome startUp();

  // Runs on every activation of the main window. On a first run it writes the
  // marker file and returns true: the Welcome dialog is to be shown.
  bool checkFirstRun();

  // Writes the last-playlist files and saves changed cues under their owner
  // (whatever the karaoke mode and the selection are by then); closes the
  // dialogs through closeDialogs; makes the engine's last call. Every failing
  // step is skipped; a failed cue save is reported.
  void shutDown(const std::function<void()>& closeDialogs);

  // Exit: writes none of the start-up files, but saves changed cues under
  // their owner first, so that an evening's timing is not thrown away.
  void exitProgram();

  // The directory Add Files opens at first: the user's Music directory, or
  // home when there is none. Later Add Files dialogs start at the working
  // directory.
  static QString defaultMediaDir();

  // How To Use and the Welcome window's Help: opens the help page; when it
  // cannot be shown, an information box names the page's path, so that the
  // user can open it by hand.
  void showHelpPage(HelpOpener& help);

 private:
  PlayerCore& core_;
  // The lines of "lastdir.ini" and "lastfile.ini" when start-up stopped
  // before it loaded the playlist they name, so that a close keeps them.
  std::optional<QString> keptDirLine_;
  std::optional<QString> keptFileLine_;
};

}  // namespace tunorama
