#pragma once
// Load Text File: pick a lyric text for karaoke timing. A successful load
// closes the dialog; a name that cannot be read leaves it open.
#include "ui/dialogwindow.h"

class QLineEdit;
class QPushButton;

namespace tunorama {

class LyricAuthoring;
class DirList;
class FileList;

class Form6 : public DialogWindow {
  Q_OBJECT

 public:
  explicit Form6(LyricAuthoring& lyrics, QWidget* parent = nullptr);

  bool setDirectory(const QString& path);
  QString directory() const;

  // The Load button: reads directory() and the name box's text as it stands.
  // Returns whether the text was loaded (and the dialog closed).
  bool loadTextNow();

  QLineEdit* nameBox() const { return text1_; }
  QPushButton* loadButton() const { return command1_; }
  DirList* dirList() const { return dir1_; }
  FileList* fileList() const { return file1_; }

 private:
  LyricAuthoring& lyrics_;
  DirList* dir1_;
  FileList* file1_;
  QPushButton* command1_;
  QLineEdit* text1_;
};

}  // namespace tunorama
