// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/droppedfiles.h"

#include "core/mainwindowstate.h"

#include <QFileInfo>

namespace tunorama {
namespace {

// Refusals named on the message line; the rest are counted.
constexpr int kNamedRefusals = 3;
// How often the message line follows the reading.
constexpr int kProgressMs = 100;

}  // namespace

const QString DroppedFiles::kStoppedText =
    QStringLiteral("Adding the dropped files was stopped: nothing was added.");

DroppedFiles::DroppedFiles(MainWindowState& state, QObject* parent) : QObject(parent), state_(state) {
  progress_.setInterval(kProgressMs);
  connect(&progress_, &QTimer::timeout, this, &DroppedFiles::showProgress);
}

// The join must come before the members go: the worker writes scanned_ and reads control_ through
// this object.
DroppedFiles::~DroppedFiles() {
  if (!busy()) return;
  control_->stop = true;
  worker_.join();
}

QString DroppedFiles::progressText(int files, int folders) {
  return QStringLiteral("Reading the dropped folders: %1 media %2 found in %3 %4. Press Escape to stop.")
      .arg(files)
      .arg(files == 1 ? QStringLiteral("file") : QStringLiteral("files"))
      .arg(folders)
      .arg(folders == 1 ? QStringLiteral("folder") : QStringLiteral("folders"));
}

// Names the first three refusals and counts the rest: with five, the notice lists three, then "and
// 2 more", all joined by "; ".
std::optional<QString> DroppedFiles::noticeOf(const IncomingResult& result) {
  if (result.refused.isEmpty()) return std::nullopt;
  QStringList named = result.refused.mid(0, kNamedRefusals);
  const qsizetype more = result.refused.size() - named.size();
  if (more > 0) named << QStringLiteral("and %1 more").arg(more);
  return QStringLiteral("Not everything could be added to the playlist: ") + named.join(QStringLiteral("; "));
}

// A drop without a folder is appended at once on this thread; only a folder starts the worker,
// whose state is reset here first.
bool DroppedFiles::take(const QStringList& paths) {
  if (busy()) return false;
  bool hasFolder = false;
  for (const QString& path : paths) hasFolder = hasFolder || QFileInfo(path).isDir();
  if (!hasFolder) {
    report(appendIncoming(state_, paths, Folders::Expand));
    return true;
  }

  paths_ = paths;
  scanned_.clear();
  stopped_ = false;
  control_ = std::make_unique<FolderScanControl>();
  messageBefore_ = state_.playerMessage.get();
  const int room = kMaxEntries - state_.trackNames.size();
  // The worker reads only the file system and its own copies; the playlist
  // is touched on this thread, in finish().
  worker_ = std::thread([this, paths, room, control = control_.get()] {
    int left = room;
    for (const QString& path : paths) {
      if (control->stop) break;
      // A folder given twice in the drop is read only once.
      if (!QFileInfo(path).isDir() || scanned_.contains(path)) continue;
      const QStringList found = mediaFilesBelow(path, left + 1, control);
      // The budget shrinks by what each folder yielded and never goes below zero, so later folders
      // are asked for less.
      left = std::max(0, left - int(found.size()));
      scanned_.insert(path, found);
    }
    // Queued, so finish() runs on this object's thread, where the playlist may be changed.
    QMetaObject::invokeMethod(this, &DroppedFiles::finish, Qt::QueuedConnection);
  });
  // Shown now rather than at the first timer tick, 100 ms later.
  showProgress();
  progress_.start();
  emit busyChanged(true);
  return true;
}

void DroppedFiles::stop() {
  if (!busy()) return;
  stopped_ = true;
  control_->stop = true;
}

void DroppedFiles::showProgress() {
  if (!busy()) return;
  state_.playerMessage = progressText(control_->files, control_->folders);
}

void DroppedFiles::finish() {
  if (!busy()) return;
  worker_.join();
  progress_.stop();
  // A stopped drop adds nothing. Otherwise the message line is restored before appending, so a
  // notice from report() replaces it, while a drop with no refusals leaves the earlier text.
  if (stopped_) {
    state_.playerMessage = kStoppedText;
  } else {
    state_.playerMessage = messageBefore_;
    report(appendIncoming(state_, paths_, Folders::Expand, &scanned_));
  }
  paths_.clear();
  scanned_.clear();
  // Freed only after the join, since the worker held a raw pointer to it.
  control_.reset();
  emit busyChanged(false);
}

void DroppedFiles::report(const IncomingResult& result) {
  if (const auto notice = noticeOf(result)) state_.playerMessage = *notice;
}

}  // namespace tunorama
