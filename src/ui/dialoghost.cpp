// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/dialoghost.h"

#include "ui/addfilesdialog.h"
#include "ui/loadplaylistdialog.h"
#include "ui/saveplaylistdialog.h"
#include "ui/welcomedialog.h"
#include "ui/loadlyricsdialog.h"


namespace tunorama {

DialogHost::DialogHost(MainWindowState& state, Prompt& prompt, LyricAuthoring& lyrics,
                       std::function<void()> showHelp, QWidget* mainWindow)
    : state_(state), prompt_(prompt), lyrics_(lyrics), showHelp_(std::move(showHelp)), mainWindow_(mainWindow) {}

// A QPointer reads null once its dialog is destroyed, so only dialogs still alive are deleted
// here, and deleting null does nothing. The Welcome window has no parent, so nothing else would
// delete it.
DialogHost::~DialogHost() {
  delete addFiles_.data();
  delete loadPlaylist_.data();
  delete savePlaylist_.data();
  delete welcome_.data();
  delete loadLyrics_.data();
}

AddFilesDialog* DialogHost::addFilesIfOpen() const { return addFiles_; }
LoadPlaylistDialog* DialogHost::loadIfOpen() const { return loadPlaylist_; }
SavePlaylistDialog* DialogHost::saveIfOpen() const { return savePlaylist_; }
WelcomeDialog* DialogHost::welcomeIfOpen() const { return welcome_; }
LoadLyricsDialog* DialogHost::loadTextIfOpen() const { return loadLyrics_; }

template <typename Form>
Form& DialogHost::track(QPointer<Form>& slot, Form* created) {
  slot = created;
  // Forget the dialog as soon as it accepts a close: it is deleted later,
  // and must not be shown again in between.
  QObject::connect(created, &DialogWindow::closed, created, [&slot, created] {
    if (slot == created) slot.clear();
  });
  return *created;
}

void DialogHost::bringToFront(DialogWindow& dialog) {
  dialog.show();
  dialog.raise();
  dialog.activateWindow();
}

// Returns the live dialog when there is one; otherwise the new one is tracked but not shown.
AddFilesDialog& DialogHost::addFiles() {
  if (addFiles_) return *addFiles_;
  return track(addFiles_, new AddFilesDialog(state_, mainWindow_));
}

LoadPlaylistDialog& DialogHost::load() {
  if (loadPlaylist_) return *loadPlaylist_;
  return track(loadPlaylist_, new LoadPlaylistDialog(state_, prompt_, mainWindow_));
}

void DialogHost::showAddFiles() {
  bringToFront(addFiles());
}

void DialogHost::showLoad() {
  bringToFront(load());
}

void DialogHost::showSave() {
  if (!savePlaylist_) track(savePlaylist_, new SavePlaylistDialog(state_, prompt_, mainWindow_));
  bringToFront(*savePlaylist_);
}

void DialogHost::showLoadText() {
  if (!loadLyrics_) track(loadLyrics_, new LoadLyricsDialog(lyrics_, prompt_, mainWindow_));
  bringToFront(*loadLyrics_);
}

void DialogHost::showWelcome() {
  // A null parent makes the Welcome window a top-level window, unlike the other four, which get
  // the main window as parent.
  if (!welcome_) track(welcome_, new WelcomeDialog(showHelp_, nullptr));
  bringToFront(*welcome_);
}

// Each close clears its slot through the closed signal, so the pointers are null afterwards.
void DialogHost::closeAll() {
  if (addFiles_) addFiles_->close();
  if (loadPlaylist_) loadPlaylist_->close();
  if (savePlaylist_) savePlaylist_->close();
  if (welcome_) welcome_->close();
  if (loadLyrics_) loadLyrics_->close();
}

}  // namespace tunorama
