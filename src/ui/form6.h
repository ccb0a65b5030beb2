#pragma once
// Load Text File: pick a lyric text for karaoke timing. A successful load
// closes the dialog; a name that cannot be read leaves it open.
#include "ui/browsingdialog.h"

class QLineEdit;
class QPushButton;

namespace tunorama {

class LyricAuthoring;

class Form6 : public BrowsingDialog {
  Q_OBJECT

 public:
  explicit Form6(LyricAuthoring& lyrics, QWidget* parent = nullptr);

  // The Load button: reads directory() and the name box's text as it stands.
  // Returns whether the text was loaded (and the dialog closed).
  bool loadTextNow();

  QLineEdit* nameBox() const { return text1_; }
  QPushButton* loadButton() const { return command1_; }

 private:
  LyricAuthoring& lyrics_;
  QPushButton* command1_;
  QLineEdit* text1_;
};

}  // namespace tunorama
