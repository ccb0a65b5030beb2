#pragma once
// Narrow interfaces through which the core reaches the outside world. The app
// injects the real ones (message boxes, Qt's event loop, the desktop browser);
// tests inject small fakes.
#include <QString>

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
  // Opens the help page; false when that could not be done.
  virtual bool openHelpPage() = 0;
};

}  // namespace tunorama
