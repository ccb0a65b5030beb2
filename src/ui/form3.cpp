#include "ui/form3.h"

#include "playlist/playlistfile.h"
#include "ui/dirlistwidget.h"
#include "ui/filelistwidget.h"

#include <QPushButton>

namespace tunorama {

Form3::Form3(MainWindowState& state, QWidget* parent)
    : DialogWindow(parent, Kind::Tool, QStringLiteral("Load"), 2700, 1410, 3795, 3825),
      state_(state),
      dir1_(new DirList(this)),
      file1_(new FileList(this)),
      command1_(new QPushButton(QStringLiteral("Load Playlist"), this)) {
  dir1_->setObjectName(QStringLiteral("Dir1"));
  file1_->setObjectName(QStringLiteral("File1"));
  command1_->setObjectName(QStringLiteral("Command1"));

  dir1_->setGeometry(unitRect(30, 30, 1695, 3240));
  file1_->setGeometry(unitRect(1740, 30, 1950, 3210));
  command1_->setGeometry(unitRect(60, 3330, 3705, 435));

  file1_->setPattern(QStringLiteral("*.ply"));
  file1_->setDirectory(dir1_->directory());

  connect(dir1_, &DirList::directoryChanged, this, [this](const QString& dir) {
    fileName_.clear();
    file1_->setDirectory(dir);
  });
  connect(file1_, &FileList::fileClicked, this, [this](const QString& name) { fileName_ = name; });
  connect(command1_, &QPushButton::clicked, this, &Form3::loadPlaylistNow);

  setTabChain({file1_, dir1_, command1_});
}

bool Form3::setDirectory(const QString& path) {
  return dir1_->setDirectory(path);
}

QString Form3::directory() const {
  return dir1_->directory();
}

void Form3::setFileName(const QString& name) {
  fileName_ = name;
  file1_->setCurrentName(name);
}

bool Form3::loadPlaylistNow() {
  const PlaylistLoadResult result = loadPlaylist(state_, {directory(), fileName_});
  if (result.closeDialog()) close();
  return result.status == PlaylistLoadStatus::Loaded;
}

}  // namespace tunorama
