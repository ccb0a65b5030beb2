// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Load Text File: pick a lyric text for karaoke timing. A successful load
// closes the dialog; a name that cannot be read leaves it open.
#include "ui/browsingdialog.h"

class QLineEdit;
class QPushButton;

namespace tunorama {

class LyricAuthoring;
class Prompt;

class LoadLyricsDialog : public BrowsingDialog {
  Q_OBJECT

 public:
  // prompt tells the user why a text could not be loaded.
  LoadLyricsDialog(LyricAuthoring& lyrics, Prompt& prompt, QWidget* parent = nullptr);

  // The Load button: reads the name box's text as it stands, in directory()
  // unless it is an absolute path. Returns whether the text was loaded (and
  // the dialog closed); a failure is told and keeps the dialog open.
  bool loadTextNow();

  QLineEdit* nameBox() const { return nameBox_; }
  QPushButton* loadButton() const { return loadButton_; }

 private:
  LyricAuthoring& lyrics_;
  Prompt& prompt_;
  QPushButton* loadButton_;
  QLineEdit* nameBox_;
};

}  // namespace tunorama
