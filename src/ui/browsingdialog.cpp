// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/browsingdialog.h"

#include "ui/controlnames.h"
#include "ui/dirlistwidget.h"
#include "ui/filelistwidget.h"
#include "ui/layoutunits.h"

namespace tunorama {

BrowsingDialog::BrowsingDialog(QWidget* parent, Kind kind, const QString& caption, QRect client,
                               QRect dirList, QRect fileList, const QString& pattern)
    : DialogWindow(parent, kind, caption, client.x(), client.y(), client.width(), client.height()),
      dirList_(new DirList(this)),
      fileList_(new FileList(this)) {
  dirList_->setObjectName(QLatin1String(dialogControl::kDirList));
  fileList_->setObjectName(QLatin1String(dialogControl::kFileList));
  dirList_->setGeometry(unitRect(dirList.x(), dirList.y(), dirList.width(), dirList.height()));
  fileList_->setGeometry(unitRect(fileList.x(), fileList.y(), fileList.width(), fileList.height()));
  // The pattern is set first, then the directory list's starting directory, so the file list
  // matches both before any change comes through the connection.
  fileList_->setPattern(pattern);
  fileList_->setDirectory(dirList_->directory());
  connect(dirList_, &DirList::directoryChanged, fileList_, &FileList::setDirectory);
}

// Only the directory list is set here; the file list follows through the directoryChanged
// connection.
bool BrowsingDialog::setDirectory(const QString& path) { return dirList_->setDirectory(path); }

QString BrowsingDialog::directory() const { return dirList_->directory(); }

}  // namespace tunorama
