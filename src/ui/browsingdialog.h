// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A dialog that browses the file system with a directory list beside a file
// list: the file list always shows the directory list's current directory.
#include "ui/dialogwindow.h"

namespace tunorama {

class DirList;
class FileList;

class BrowsingDialog : public DialogWindow {
  Q_OBJECT

 public:
  // False, and nothing changes, when path is not an existing directory.
  bool setDirectory(const QString& path);
  QString directory() const;

  DirList* dirList() const { return dirList_; }
  FileList* fileList() const { return fileList_; }

 protected:
  // The two lists at their places (layout units) with the file pattern.
  BrowsingDialog(QWidget* parent, Kind kind, const QString& caption, QRect client, QRect dirList,
                 QRect fileList, const QString& pattern);

  DirList* dirList_;
  FileList* fileList_;
};

}  // namespace tunorama
