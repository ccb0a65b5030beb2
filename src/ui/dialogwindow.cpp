// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/dialogwindow.h"
#include "ui/layoutunits.h"

#include <QCloseEvent>

namespace tunorama {

DialogWindow::DialogWindow(QWidget* parent, Kind kind, const QString& caption, int clientLeft,
                           int clientTop, int clientWidth, int clientHeight)
    : QWidget(parent) {
  // Tool windows get a title bar with only a close box; ordinary ones also get the system menu and
  // the minimise and maximise boxes.
  if (kind == Kind::Tool) {
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
  } else {
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
  }
  // Closing schedules deletion, which is why closed is emitted so that keepers can drop their
  // pointers first.
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle(caption);
  const QRect client = unitRect(clientLeft, clientTop, clientWidth, clientHeight);
  setGeometry(client);
  if (kind == Kind::Tool) setFixedSize(client.size());
}

void DialogWindow::setTabChain(std::initializer_list<QWidget*> order) {
  QWidget* previous = nullptr;
  for (QWidget* w : order) {
    // StrongFocus lets every listed widget take focus by Tab and by click. An empty list gives
    // focus to nothing.
    w->setFocusPolicy(Qt::StrongFocus);
    if (previous) QWidget::setTabOrder(previous, w);
    previous = w;
  }
  if (order.size() > 0) (*order.begin())->setFocus(Qt::OtherFocusReason);
}

void DialogWindow::closeEvent(QCloseEvent* event) {
  QWidget::closeEvent(event);
  // Only a close that was accepted announces itself, so an ignored close keeps the dialog tracked.
  if (event->isAccepted()) emit closed();
}

}  // namespace tunorama
