#pragma once
// The Welcome window shown on the first run in a working directory: two
// texts, three pictures, and Help / Continue, both of which close it. Unlike
// the other dialogs it is an ordinary resizable window.
#include "ui/dialogwindow.h"

#include <functional>

class QLabel;
class QPushButton;

namespace tunorama {

class Form5 : public DialogWindow {
  Q_OBJECT

 public:
  static const QString& welcomeText();
  static const QString& suggestionText();

  // showHelp opens the help page; whatever it does, Help closes the window.
  explicit Form5(std::function<void()> showHelp, QWidget* parent = nullptr);

  QLabel* welcomeLabel() const { return label1_; }
  QLabel* suggestionLabel() const { return label2_; }
  QPushButton* helpButton() const { return command1_; }
  QPushButton* continueButton() const { return command2_; }

 private:
  void help();

  std::function<void()> showHelp_;
  QLabel* label1_;
  QLabel* label2_;
  QPushButton* command1_;
  QPushButton* command2_;
};

}  // namespace tunorama
