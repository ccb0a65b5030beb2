// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/qtservices.h"

#include <QCoreApplication>
#include <QMessageBox>
#include <QPushButton>

namespace tunorama {

bool QtPrompt::askYesNo(const QString& title, const QString& text, Default defaultButton) {
  // A box without an icon, parented to parent_ so it is modal over that window.
  QMessageBox box(QMessageBox::NoIcon, title, text, QMessageBox::Yes | QMessageBox::No, parent_);
  box.setDefaultButton(defaultButton == Default::Yes ? QMessageBox::Yes : QMessageBox::No);
  // Any way of closing the box other than Yes counts as No.
  return box.exec() == QMessageBox::Yes;
}

void QtPrompt::inform(const QString& title, const QString& text) {
  QMessageBox::information(parent_, title, text);
}

int QtPrompt::ask(const QString& title, const QString& text, const QStringList& answers,
                  int defaultAnswer, int escapeAnswer) {
  // Buttons are added in the order of answers, so an index into buttons is the same index into
  // answers.
  QMessageBox box(QMessageBox::Warning, title, text, QMessageBox::NoButton, parent_);
  QList<QPushButton*> buttons;
  for (const QString& answer : answers) buttons << box.addButton(answer, QMessageBox::ActionRole);
  // An out-of-range index such as -1 leaves the default to Qt.
  if (defaultAnswer >= 0 && defaultAnswer < buttons.size()) box.setDefaultButton(buttons[defaultAnswer]);
  if (escapeAnswer >= 0 && escapeAnswer < buttons.size()) box.setEscapeButton(buttons[escapeAnswer]);
  box.exec();
  // A box closed without one of these buttons gives indexOf -1, and escapeAnswer is returned
  // instead; with three answers and escapeAnswer 2, closing the window returns 2.
  const int chosen = int(buttons.indexOf(static_cast<QPushButton*>(box.clickedButton())));
  return chosen >= 0 ? chosen : escapeAnswer;
}

// Runs the events already queued once and returns without waiting for more.
void QtEventPump::processPendingEvents() { QCoreApplication::processEvents(); }

}  // namespace tunorama
