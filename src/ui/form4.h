#pragma once
// Save: pick a directory and a name and write the playlist there. The dialog
// closes after every attempt, successful or not.
#include "ui/dialogwindow.h"

class QLineEdit;
class QPushButton;

namespace tunorama {

struct MainWindowState;
class DirList;
class FileList;

class Form4 : public DialogWindow {
  Q_OBJECT

 public:
  explicit Form4(MainWindowState& state, QWidget* parent = nullptr);

  bool setDirectory(const QString& path);
  QString directory() const;

  // The Save button: writes the playlist to directory() and the name box's
  // text as it stands (an existing file is replaced without asking), then
  // closes the dialog.
  void savePlaylistNow();

  QLineEdit* nameBox() const { return text1_; }
  QPushButton* saveButton() const { return command1_; }
  DirList* dirList() const { return dir1_; }
  FileList* fileList() const { return file1_; }

 private:
  const MainWindowState& state_;
  DirList* dir1_;
  FileList* file1_;
  QLineEdit* text1_;
  QPushButton* command1_;
};

}  // namespace tunorama
