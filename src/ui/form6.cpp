#include "ui/form6.h"

#include "karaoke/lyricauthoring.h"
#include "ui/dirlistwidget.h"
#include "ui/filelistwidget.h"

#include <QLineEdit>
#include <QPushButton>

namespace tunorama {

Form6::Form6(LyricAuthoring& lyrics, QWidget* parent)
    : DialogWindow(parent, Kind::Tool, QStringLiteral("Load Text File"), 2730, 1410, 3660, 3915),
      lyrics_(lyrics),
      dir1_(new DirList(this)),
      file1_(new FileList(this)),
      command1_(new QPushButton(QStringLiteral("Load"), this)),
      text1_(new QLineEdit(this)) {
  dir1_->setObjectName(QStringLiteral("Dir1"));
  file1_->setObjectName(QStringLiteral("File1"));
  command1_->setObjectName(QStringLiteral("Command1"));
  text1_->setObjectName(QStringLiteral("Text1"));

  dir1_->setGeometry(unitRect(0, 0, 1695, 3240));
  file1_->setGeometry(unitRect(1710, 0, 1950, 3210));
  command1_->setGeometry(unitRect(60, 3330, 1575, 435));
  text1_->setGeometry(unitRect(1770, 3330, 1725, 315));

  file1_->setPattern(QStringLiteral("*.txt"));
  file1_->setDirectory(dir1_->directory());

  connect(dir1_, &DirList::directoryChanged, file1_, &FileList::setDirectory);
  connect(file1_, &FileList::fileClicked, text1_, &QLineEdit::setText);
  connect(command1_, &QPushButton::clicked, this, &Form6::loadTextNow);

  setTabChain({text1_, command1_, file1_, dir1_});
}

bool Form6::setDirectory(const QString& path) {
  return dir1_->setDirectory(path);
}

QString Form6::directory() const {
  return dir1_->directory();
}

bool Form6::loadTextNow() {
  if (!lyrics_.loadLyricText(directory(), text1_->text())) return false;
  close();
  return true;
}

}  // namespace tunorama
