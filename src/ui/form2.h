#pragma once
// Add Files: pick media files in a directory and append them to the playlist.
// The dialog stays open after Add, keeping its selection, so the same files
// can be added again; Done closes it.
#include "ui/browsingdialog.h"

class QComboBox;
class QPushButton;

namespace tunorama {

struct MainWindowState;

class Form2 : public BrowsingDialog {
  Q_OBJECT

 public:
  // The pattern box's choices, in the order they are offered: the media
  // patterns, "*.*", the kinds people have today, and kAllMedia.
  static const QStringList& patterns();
  // The last choice, which lists every media file the program plays
  // (folderMediaPattern).
  static const QString kAllMedia;

  explicit Form2(MainWindowState& state, QWidget* parent = nullptr);

  // The Add button: appends the selected files in the order the list shows
  // them (addSelectedFiles of the playlist).
  void addSelectedFiles();

  QComboBox* patternBox() const { return combo1_; }
  QPushButton* addButton() const { return command2_; }
  QPushButton* doneButton() const { return command1_; }

 private:
  // A choice or typed text for the file list; kAllMedia stands for its patterns.
  void applyPattern(const QString& text);

  MainWindowState& state_;
  QComboBox* combo1_;
  QPushButton* command2_;
  QPushButton* command1_;
};

}  // namespace tunorama
