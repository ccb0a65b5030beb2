// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Files dropped onto the playlist. Files and playlist files are appended at
// once. A drop that holds a folder reads its folders first on a worker
// thread, so that a large tree never holds up the window: meanwhile the
// player message line shows how far the reading has come and that Escape
// stops it, and when it is done the whole drop is appended in one step, in
// the order given. What was left out is told on the message line once the
// drop is over; a drop never opens a message box.
#include "playlist/incoming.h"

#include <QObject>
#include <QTimer>

#include <memory>
#include <thread>

namespace tunorama {

struct MainWindowState;

class DroppedFiles : public QObject {
  Q_OBJECT

 public:
  explicit DroppedFiles(MainWindowState& state, QObject* parent = nullptr);
  // Stops a reading under way and waits for its thread; nothing is added.
  ~DroppedFiles() override;

  // Takes a drop's absolute local paths. False, and nothing done, while the
  // folders of an earlier drop are still being read.
  bool take(const QStringList& paths);
  // Whether folders of a drop are being read.
  bool busy() const { return worker_.joinable(); }
  // Escape while busy: stops the reading, and nothing of that drop is added.
  void stop();

  // The message line's text while folders are read.
  static QString progressText(int files, int folders);
  // The message line's one-line account of what a drop left out, or nothing.
  static std::optional<QString> noticeOf(const IncomingResult& result);
  static const QString kStoppedText;

 signals:
  void busyChanged(bool busy);

 private:
  void finish();
  void showProgress();
  void report(const IncomingResult& result);

  MainWindowState& state_;
  QStringList paths_;
  std::unique_ptr<FolderScanControl> control_;
  ScannedFolders scanned_;  // written by the worker, read once it has been joined
  std::thread worker_;
  QTimer progress_;
  QString messageBefore_;  // the message line's text before the reading began
  bool stopped_ = false;
};

}  // namespace tunorama
