// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The directory list of the file dialogs: the chain of directories from the
// root down to the current one, indented by depth, followed by the current
// directory's subdirectories one level deeper. Opening an entry (double-click
// or Enter) makes it the current directory.
#include <QListWidget>
#include <QString>

namespace tunorama {

class DirList : public QListWidget {
  Q_OBJECT

 public:
  // Starts at the process's working directory.
  explicit DirList(QWidget* parent = nullptr);

  // Makes dir (absolute or relative to the working directory) current and
  // shows it. False, and nothing changes, when dir is not an existing
  // directory. A directory that exists but cannot be read shows its chain
  // with no subdirectories. directoryChanged is emitted only when the
  // current directory actually changes.
  bool setDirectory(const QString& dir);
  // Absolute and cleaned: no trailing separator except for "/".
  QString directory() const { return dir_; }

  // The absolute directory an entry stands for.
  static QString entryPath(const QListWidgetItem* item);

 signals:
  void directoryChanged(const QString& dir);

 protected:
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void refill();
  void open(const QListWidgetItem* item);

  QString dir_;
};

}  // namespace tunorama
