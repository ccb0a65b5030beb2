// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Lets a window's menu shortcuts through the text boxes it watches. A line
// edit claims some control keys for its own editing (on Linux Ctrl+U deletes
// the line), so with the focus in a text box a menu entry on such a key would
// never run and the box's text would be lost instead.
#include <QObject>

class QWidget;

namespace tunorama {

class ShortcutGate : public QObject {
  Q_OBJECT
 public:
  // window: whose window-wide shortcuts go first.
  explicit ShortcutGate(QWidget* window);
  // Watches a text box.
  void watch(QWidget* box);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QWidget* window_;
};

}  // namespace tunorama
