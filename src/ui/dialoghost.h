// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Keeps the five dialogs of the main window: at most one of each at a time.
// Opening one that is open brings it to the front; a closed one is forgotten
// at once and the next opening creates it fresh.
#include <QPointer>
#include <QString>

#include <functional>

class QWidget;

namespace tunorama {

struct MainWindowState;
class Prompt;
class LyricAuthoring;
class DialogWindow;
class AddFilesDialog;
class LoadPlaylistDialog;
class SavePlaylistDialog;
class WelcomeDialog;
class LoadLyricsDialog;

class DialogHost {
 public:
  // mainWindow becomes the parent of the tool dialogs (they stay above it
  // and go with it); the Welcome window is a top-level window of its own.
  // prompt tells the user about failed loads and saves.
  DialogHost(MainWindowState& state, Prompt& prompt, LyricAuthoring& lyrics,
             std::function<void()> showHelp, QWidget* mainWindow);
  // Deletes the dialogs that are still there.
  ~DialogHost();
  DialogHost(const DialogHost&) = delete;
  DialogHost& operator=(const DialogHost&) = delete;

  void showAddFiles();
  void showLoad();
  void showSave();
  void showLoadText();
  void showWelcome();

  // The dialog, created without showing it when there is none (start-up
  // prepares these two before the main window is shown). A new dialog starts
  // at the working directory; start-up moves the first Add Files dialog.
  AddFilesDialog& addFiles();
  LoadPlaylistDialog& load();

  // The open dialogs, or nullptr.
  AddFilesDialog* addFilesIfOpen() const;
  LoadPlaylistDialog* loadIfOpen() const;
  SavePlaylistDialog* saveIfOpen() const;
  WelcomeDialog* welcomeIfOpen() const;
  LoadLyricsDialog* loadTextIfOpen() const;

  // Closes every dialog there is, in the order Add Files, Load, Save,
  // Welcome, Load Text File. None of them runs its action on closing.
  void closeAll();

 private:
  template <typename Form>
  Form& track(QPointer<Form>& slot, Form* created);
  static void bringToFront(DialogWindow& dialog);

  MainWindowState& state_;
  Prompt& prompt_;
  LyricAuthoring& lyrics_;
  std::function<void()> showHelp_;
  QWidget* mainWindow_;
  QPointer<AddFilesDialog> addFiles_;
  QPointer<LoadPlaylistDialog> loadPlaylist_;
  QPointer<SavePlaylistDialog> savePlaylist_;
  QPointer<WelcomeDialog> welcome_;
  QPointer<LoadLyricsDialog> loadLyrics_;
};

}  // namespace tunorama
