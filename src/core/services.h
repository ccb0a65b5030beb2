// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Narrow interfaces through which the core reaches the outside world. The app
// injects the real ones (message boxes, Qt's event loop, the desktop browser);
// tests inject small fakes.
#include <QString>
#include <QStringList>
#include <functional>

namespace tunorama {

inline const QString kAppTitle = QStringLiteral("Tunorama");

class Prompt {
 public:
  virtual ~Prompt() = default;
  // The button a Yes/No question has as its default (what Enter answers).
  enum class Default { Yes, No };
  // A Yes/No question; true for Yes.
  virtual bool askYesNo(const QString& title, const QString& text, Default defaultButton) = 0;
  virtual void inform(const QString& title, const QString& text) = 0;
  // A question with named answers (in the order given); returns the index of
  // the answer chosen. escapeAnswer is what Escape or the close box answers.
  virtual int ask(const QString& title, const QString& text, const QStringList& answers,
                  int defaultAnswer, int escapeAnswer) = 0;
};

// Lets pending window events run from inside a handler.
class EventPump {
 public:
  virtual ~EventPump() = default;
  virtual void processPendingEvents() = 0;
};

class HelpOpener {
 public:
  virtual ~HelpOpener() = default;
  // Starts opening the help page and returns at once. When the page cannot
  // be shown (no page, no browser, the browser refused it), failed runs on
  // the user-interface thread, now or later, with the path of the page.
  virtual void openHelpPage(std::function<void(const QString& page)> failed) = 0;
};

}  // namespace tunorama
