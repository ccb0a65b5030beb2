#include "ui/qtservices.h"

#include <QCoreApplication>
#include <QMessageBox>

namespace tunorama {

bool QtPrompt::askYesNo(const QString& title, const QString& text, Default defaultButton) {
  QMessageBox box(QMessageBox::NoIcon, title, text, QMessageBox::Yes | QMessageBox::No, parent_);
  box.setDefaultButton(defaultButton == Default::Yes ? QMessageBox::Yes : QMessageBox::No);
  return box.exec() == QMessageBox::Yes;
}

void QtPrompt::inform(const QString& title, const QString& text) {
  QMessageBox::information(parent_, title, text);
}

void QtEventPump::processPendingEvents() { QCoreApplication::processEvents(); }

}  // namespace tunorama
