// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Save: pick a directory and a name and write the playlist there. A save
// that wrote nothing is told in a message box and leaves the dialog open.
#include "ui/browsingdialog.h"

class QLineEdit;
class QPushButton;

namespace tunorama {

struct MainWindowState;
class Prompt;

class SavePlaylistDialog : public BrowsingDialog {
  Q_OBJECT

 public:
  // prompt tells the user why a save failed or what it left out.
  SavePlaylistDialog(MainWindowState& state, Prompt& prompt, QWidget* parent = nullptr);

  // The Save button: writes the playlist to directory() and the name box's
  // text as it stands (an existing file is replaced without asking), tells
  // the user about a failure or left-out entries, and closes the dialog when
  // the file was written.
  void savePlaylistNow();

  QLineEdit* nameBox() const { return nameBox_; }
  QPushButton* saveButton() const { return saveButton_; }

 private:
  MainWindowState& state_;
  Prompt& prompt_;
  QLineEdit* nameBox_;
  QPushButton* saveButton_;
};

}  // namespace tunorama
