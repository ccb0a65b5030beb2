// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The Welcome window shown on the first run in a working directory: two
// texts, three pictures, and Help / Continue, both of which close it. Unlike
// the other dialogs it is an ordinary resizable window.
#include "ui/dialogwindow.h"

#include <functional>

class QLabel;
class QPushButton;

namespace tunorama {

class WelcomeDialog : public DialogWindow {
  Q_OBJECT

 public:
  static const QString& welcomeText();
  static const QString& suggestionText();

  // showHelp opens the help page; whatever it does, Help closes the window.
  explicit WelcomeDialog(std::function<void()> showHelp, QWidget* parent = nullptr);

  QLabel* welcomeLabel() const { return welcomeLabel_; }
  QLabel* suggestionLabel() const { return suggestionLabel_; }
  QPushButton* helpButton() const { return helpButton_; }
  QPushButton* continueButton() const { return continueButton_; }

 private:
  void help();

  std::function<void()> showHelp_;
  QLabel* welcomeLabel_;
  QLabel* suggestionLabel_;
  QPushButton* helpButton_;
  QPushButton* continueButton_;
};

}  // namespace tunorama
