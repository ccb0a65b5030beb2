#pragma once
// Save: pick a directory and a name and write the playlist there. The dialog
// closes after every attempt, successful or not.
#include "ui/browsingdialog.h"

class QLineEdit;
class QPushButton;

namespace tunorama {

struct MainWindowState;

class Form4 : public BrowsingDialog {
  Q_OBJECT

 public:
  explicit Form4(MainWindowState& state, QWidget* parent = nullptr);

  // The Save button: writes the playlist to directory() and the name box's
  // text as it stands (an existing file is replaced without asking), then
  // closes the dialog.
  void savePlaylistNow();

  QLineEdit* nameBox() const { return text1_; }
  QPushButton* saveButton() const { return command1_; }

 private:
  const MainWindowState& state_;
  QLineEdit* text1_;
  QPushButton* command1_;
};

}  // namespace tunorama
