#include "ui/browsingdialog.h"

#include "ui/dirlistwidget.h"
#include "ui/filelistwidget.h"

namespace tunorama {

BrowsingDialog::BrowsingDialog(QWidget* parent, Kind kind, const QString& caption, QRect client,
                               QRect dirList, QRect fileList, const QString& pattern)
    : DialogWindow(parent, kind, caption, client.x(), client.y(), client.width(), client.height()),
      dir1_(new DirList(this)),
      file1_(new FileList(this)) {
  dir1_->setObjectName(QStringLiteral("Dir1"));
  file1_->setObjectName(QStringLiteral("File1"));
  dir1_->setGeometry(unitRect(dirList.x(), dirList.y(), dirList.width(), dirList.height()));
  file1_->setGeometry(unitRect(fileList.x(), fileList.y(), fileList.width(), fileList.height()));
  file1_->setPattern(pattern);
  file1_->setDirectory(dir1_->directory());
  connect(dir1_, &DirList::directoryChanged, file1_, &FileList::setDirectory);
}

bool BrowsingDialog::setDirectory(const QString& path) { return dir1_->setDirectory(path); }

QString BrowsingDialog::directory() const { return dir1_->directory(); }

}  // namespace tunorama
