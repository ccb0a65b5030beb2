// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The program's beginning and end: start-up with its fallback chain, the
// first-run check on every activation, and shutdown.
#include "playlist/playlistfile.h"

#include <QString>
#include <QStringList>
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

// Whether the end of the run may ask the user. The close box and Exit ask,
// and so does a logout whose session manager lets the program ask; a signal
// or a logout that may not ask goes without questions and never blocks.
enum class Questions { Ask, None };

// The answers of the question a failed cue save at the end asks.
inline const QStringList kFailedSaveAnswers = {QStringLiteral("Retry"), QStringLiteral("Close Without Saving"),
                                               QStringLiteral("Cancel")};
// The answers of the question about a playlist edited since it was saved.
inline const QStringList kPlaylistAnswers = {QStringLiteral("Save"), QStringLiteral("Don't Save"),
                                             QStringLiteral("Cancel")};

class Session {
 public:
  explicit Session(PlayerCore& core);

  // Opens the Save dialog: the answer Save for a playlist that has no file.
  std::function<void()> showSaveDialog;

  // Reads the first-run marker, restores the playlist loaded last and the
  // default cues. The first failure skips the rest of that chain; the Add
  // Files directory and currentTrack are set in every case. Never reports.
  StartupOutcome startUp();

  // Runs on every activation of the main window. On a first run it writes the
  // marker file and returns true: the Welcome dialog is to be shown.
  bool checkFirstRun();

  // Saves changed cues under their owner (whatever the karaoke mode and the
  // selection are by then), writes the last-playlist files, closes the
  // dialogs through closeDialogs and makes the engine's last call. Every
  // failing step is skipped. With questions:
  // - a failed cue save asks (naming the file and the reason) Retry, Close
  //   Without Saving or Cancel;
  // - a playlist edited since its file was loaded or saved asks Save, Don't
  //   Save or Cancel; Save writes it to its file, or opens the Save dialog
  //   for a playlist without one, and then the window stays.
  // Returns false when the run goes on (Cancel, or the window stays for a
  // save): nothing else was done then. Without questions a failed cue save
  // goes to standard error and no playlist file is touched.
  bool shutDown(const std::function<void()>& closeDialogs, Questions questions = Questions::None);

  // Exit: writes none of the start-up files, but saves changed cues under
  // their owner first, so that an evening's timing is not thrown away, and
  // asks what shutDown asks. Returns false when the run goes on.
  bool exitProgram(Questions questions = Questions::None);

  // The directory Add Files opens at first: the user's Music directory, or
  // home when there is none. Later Add Files dialogs start at the working
  // directory.
  static QString defaultMediaDir();

  // How To Use and the Welcome window's Help: opens the help page; when it
  // cannot be shown, an information box names the page's path, so that the
  // user can open it by hand.
  void showHelpPage(HelpOpener& help);

 private:
  // The questions of the end of the run; false when the run goes on.
  bool cuesSavedOrLeft(Questions questions);
  bool playlistSavedOrLeft(Questions questions);

  PlayerCore& core_;
  // The lines of "lastdir.ini" and "lastfile.ini" when start-up stopped
  // before it loaded the playlist they name, so that a close keeps them.
  std::optional<QString> keptDirLine_;
  std::optional<QString> keptFileLine_;
};

}  // namespace tunorama
