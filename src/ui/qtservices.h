// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The real services the core is given in the running program: message boxes
// and Qt's event loop.
#include "core/services.h"

class QWidget;

namespace tunorama {

class QtPrompt : public Prompt {
 public:
  explicit QtPrompt(QWidget* parent = nullptr) : parent_(parent) {}
  void setParent(QWidget* parent) { parent_ = parent; }
  bool askYesNo(const QString& title, const QString& text, Default defaultButton) override;
  void inform(const QString& title, const QString& text) override;
  int ask(const QString& title, const QString& text, const QStringList& answers, int defaultAnswer,
          int escapeAnswer) override;

 private:
  QWidget* parent_;
};

class QtEventPump : public EventPump {
 public:
  void processPendingEvents() override;
};

}  // namespace tunorama
