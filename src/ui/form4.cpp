#include "ui/form4.h"

#include "playlist/playlistfile.h"
#include "ui/dirlistwidget.h"
#include "ui/filelistwidget.h"

#include <QLineEdit>
#include <QPushButton>

namespace tunorama {

Form4::Form4(MainWindowState& state, QWidget* parent)
    : DialogWindow(parent, Kind::Tool, QStringLiteral("Save"), 2730, 1425, 3660, 3900),
      state_(state),
      dir1_(new DirList(this)),
      file1_(new FileList(this)),
      text1_(new QLineEdit(QStringLiteral("default.ply"), this)),
      command1_(new QPushButton(QStringLiteral("Save"), this)) {
  dir1_->setObjectName(QStringLiteral("Dir1"));
  file1_->setObjectName(QStringLiteral("File1"));
  text1_->setObjectName(QStringLiteral("Text1"));
  command1_->setObjectName(QStringLiteral("Command1"));

  dir1_->setGeometry(unitRect(0, 0, 1695, 3240));
  file1_->setGeometry(unitRect(1710, 0, 1950, 3210));
  text1_->setGeometry(unitRect(1770, 3330, 1725, 315));
  command1_->setGeometry(unitRect(60, 3300, 1575, 435));

  file1_->setPattern(QStringLiteral("*.ply"));
  file1_->setDirectory(dir1_->directory());

  connect(dir1_, &DirList::directoryChanged, file1_, &FileList::setDirectory);
  connect(file1_, &FileList::fileClicked, text1_, &QLineEdit::setText);
  connect(command1_, &QPushButton::clicked, this, &Form4::savePlaylistNow);

  setTabChain({dir1_, file1_, command1_, text1_});
}

bool Form4::setDirectory(const QString& path) {
  return dir1_->setDirectory(path);
}

QString Form4::directory() const {
  return dir1_->directory();
}

void Form4::savePlaylistNow() {
  savePlaylist(state_, {directory(), text1_->text()});
  if (PlaylistSaveResult::closeDialog()) close();
}

}  // namespace tunorama
