// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Load: pick a playlist file and replace the playlist with it. A failed load
// leaves the dialog open so that another file can be picked.
#include "ui/browsingdialog.h"

class QPushButton;

namespace tunorama {

struct MainWindowState;
class Prompt;

class LoadPlaylistDialog : public BrowsingDialog {
  Q_OBJECT

 public:
  // prompt tells the user why a picked playlist could not be loaded.
  LoadPlaylistDialog(MainWindowState& state, Prompt& prompt, QWidget* parent = nullptr);

  // The name the load uses. Clicking a file sets it; start-up sets the name
  // stored by the last run, which need not be listed (a name without
  // ".ply"). Empty until either happens.
  void setFileName(const QString& name);
  QString fileName() const { return fileName_; }

  // The Load Playlist button: loads directory() and fileName() (with no
  // file picked it does nothing), tells the user what went wrong, closes the
  // dialog when the load is complete and returns whether it was.
  bool loadPlaylistNow();

  QPushButton* loadButton() const { return loadButton_; }

 private:
  MainWindowState& state_;
  Prompt& prompt_;
  QPushButton* loadButton_;
  QString fileName_;
};

}  // namespace tunorama
