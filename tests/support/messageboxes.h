// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Answering Qt's message boxes from a test, from inside the box's own event
// loop, as a user would click. Header only: the shared test library does not
// link the GUI.
#include <QAbstractButton>
#include <QApplication>
#include <QDeadlineTimer>
#include <QMessageBox>
#include <QTimer>
#include <QtTest>

#include <functional>
#include <memory>

namespace tunorama::test {

// Answers the next message box, from inside its own event loop, with the
// button of that text (Escape for an empty text), after running first.
struct BoxAnswer {
  QString text;      // the box's text, once it was answered
  bool answered = false;
};

inline std::shared_ptr<BoxAnswer> answerNextBox(const QString& button, std::function<bool()> first = {}) {
  auto answer = std::make_shared<BoxAnswer>();
  auto* poll = new QTimer(qApp);
  const QDeadlineTimer deadline(20000);  // a condition that never comes fails the test, not hangs it
  QObject::connect(poll, &QTimer::timeout, poll, [=] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box) return;
    if (first && !first() && !deadline.hasExpired()) return;  // not yet: wait with the box open
    poll->stop();
    poll->deleteLater();
    answer->text = box->text();
    answer->answered = true;
    if (button.isEmpty()) {
      QTest::keyClick(box, Qt::Key_Escape);
      return;
    }
    for (QAbstractButton* b : box->buttons()) {
      if (b->text().remove(u'&') == button) {
        b->click();
        return;
      }
    }
    QFAIL(qPrintable("no button " + button + " in the box: " + box->text()));
  });
  poll->start(5);
  return answer;
}

}  // namespace tunorama::test
