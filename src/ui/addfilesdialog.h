// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Add Files: pick media files in a directory and append them to the playlist.
// The dialog stays open after Add, keeping its selection, so the same files
// can be added again; Done closes it.
#include "ui/browsingdialog.h"

class QComboBox;
class QPushButton;

namespace tunorama {

struct MainWindowState;

class AddFilesDialog : public BrowsingDialog {
  Q_OBJECT

 public:
  // The pattern box's choices, in the order they are offered: the media
  // patterns, "*.*", the kinds people have today, and kAllMedia.
  static const QStringList& patterns();
  // The last choice, which lists every media file the program plays
  // (folderMediaPattern).
  static const QString kAllMedia;

  explicit AddFilesDialog(MainWindowState& state, QWidget* parent = nullptr);

  // The Add button: appends the selected files in the order the list shows
  // them (addSelectedFiles of the playlist).
  void addSelectedFiles();

  QComboBox* patternBox() const { return patternBox_; }
  QPushButton* addButton() const { return addButton_; }
  QPushButton* doneButton() const { return doneButton_; }

 private:
  // A choice or typed text for the file list; kAllMedia stands for its patterns.
  void applyPattern(const QString& text);

  MainWindowState& state_;
  QComboBox* patternBox_;
  QPushButton* addButton_;
  QPushButton* doneButton_;
};

}  // namespace tunorama
