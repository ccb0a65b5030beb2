// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Helpers shared by the tests: a temporary working directory, byte-exact file
// fixtures, and fakes for the injected services.
#include "core/services.h"

#include <QByteArray>
#include <QDir>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <functional>
#include <optional>

namespace tunorama::test {

// A fresh temporary directory; with chdir it also becomes the working
// directory until it is destroyed (the previous one is restored).
class TempDir {
 public:
  explicit TempDir(bool chdir = false);
  ~TempDir();
  QString path() const { return dir_.path(); }
  QString file(const QString& name) const { return dir_.filePath(name); }
  // The directory with a trailing separator, as playlist entries store it.
  QString slashed() const { return dir_.path() + QLatin1Char('/'); }

 private:
  QTemporaryDir dir_;
  QString previous_;
};

bool writeBytes(const QString& path, const QByteArray& bytes);
// The file's bytes, or nothing when it cannot be read.
std::optional<QByteArray> readBytes(const QString& path);
// Bytes from hex digits separated by blanks: "61 0D 0A".
QByteArray hexBytes(const char* hex);
// A directory listing of names with their contents, to compare before and after.
QStringList snapshotDir(const QString& path);

class FakePrompt : public Prompt {
 public:
  bool answer = true;
  int asked = 0;
  int informed = 0;
  QString lastTitle, lastText;
  Default lastDefault = Default::Yes;
  bool askYesNo(const QString& title, const QString& text, Default defaultButton) override {
    ++asked;
    lastTitle = title;
    lastText = text;
    lastDefault = defaultButton;
    if (whileAsking) whileAsking();
    return answer;
  }
  void inform(const QString& title, const QString& text) override {
    ++informed;
    lastTitle = title;
    lastText = text;
  }
  // Answers of ask() in turn; the escape answer once they run out.
  QList<int> answers;
  int questions = 0;
  QStringList lastAnswers;
  std::function<void()> whileAsking;  // runs inside the question, as a modal box's events would
  int ask(const QString& title, const QString& text, const QStringList& choices, int,
          int escapeAnswer) override {
    ++questions;
    lastTitle = title;
    lastText = text;
    lastAnswers = choices;
    if (whileAsking) whileAsking();
    return answers.isEmpty() ? escapeAnswer : answers.takeFirst();
  }
};

class FakePump : public EventPump {
 public:
  int runs = 0;
  std::function<void()> onRun;
  void processPendingEvents() override {
    ++runs;
    if (onRun) onRun();
  }
};

}  // namespace tunorama::test
