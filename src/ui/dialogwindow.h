// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The common frame of the five small dialogs: caption, window kind, client
// rectangle and control geometry in layout units (1/1440 inch, 15 units to a
// device-independent pixel), tab order, and destruction on close.

#include <QRect>
#include <QWidget>

#include <initializer_list>

namespace tunorama {

class DialogWindow : public QWidget {
  Q_OBJECT

 public:
  enum class Kind {
    Tool,      // fixed size, narrow title with a close box only, no task bar entry
    Ordinary,  // resizable, minimise and maximise, its own task bar entry
  };

 signals:
  // The dialog accepted a close request and is going away. Emitted before
  // the deferred deletion, so whoever keeps the dialog can forget it at once
  // and never show a dialog that is about to be deleted.
  void closed();

 protected:
  // clientLeft/Top and width/height in layout units; the position is that of
  // the client area on the screen.
  DialogWindow(QWidget* parent, Kind kind, const QString& caption, int clientLeft, int clientTop,
               int clientWidth, int clientHeight);

  // Chains the tab order in the given sequence and gives the first widget the
  // focus the dialog opens with.
  static void setTabChain(std::initializer_list<QWidget*> order);

  void closeEvent(QCloseEvent* event) override;
};

}  // namespace tunorama
