// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The file list of the file dialogs: the names of the files of one directory
// that match a pattern, in the order people expect, with extended selection
// (click, Shift-click, Ctrl-click). Its current entry is the one last
// clicked; there is none until the user picks one, and every refill drops it.
#include <QListWidget>
#include <QString>
#include <QStringList>

namespace tunorama {

class FileList : public QListWidget {
  Q_OBJECT

 public:
  // Starts at the process's working directory with the pattern "*.*".
  explicit FileList(QWidget* parent = nullptr);

  // Shows dir's files. A directory that is missing or cannot be read is
  // still taken and shows an empty list.
  void setDirectory(const QString& dir);
  QString directory() const { return dir_; }

  // False, and the previous pattern stays, when the pattern is not accepted
  // (see patternAccepted). The empty pattern is taken and lists nothing.
  bool setPattern(const QString& pattern);
  QString pattern() const { return pattern_; }

  // Lists the directory again, for files that appeared or went away.
  void refresh();

  // The current entry's name, or the empty text when there is none.
  QString currentName() const;
  // Makes the entry of that name current and selected; false when it is not
  // listed. Emits nothing.
  bool setCurrentName(const QString& name);
  // Names of the selected entries, top to bottom, whatever order the user
  // selected them in.
  QStringList selectedNamesInListOrder() const;

 signals:
  // The user made an entry current: a click, or a move with the keyboard.
  void fileClicked(const QString& name);

 protected:
  void focusInEvent(QFocusEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void dropCurrent();

  QString dir_;
  QString pattern_;
};

}  // namespace tunorama
