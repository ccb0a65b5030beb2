// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/helpopener.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTimer>

#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

namespace tunorama {

DesktopHelpOpener::DesktopHelpOpener(QString launcher, QString binDir)
    : launcher_(std::move(launcher)), binDir_(std::move(binDir)), watch_(std::make_unique<QTimer>()) {
  // A launcher either hands the page over and ends within moments, or runs
  // the browser itself until it is closed: a slow look is enough.
  watch_->setInterval(100);
  QObject::connect(watch_.get(), &QTimer::timeout, [this] { reapFinished(); });
}

DesktopHelpOpener::~DesktopHelpOpener() = default;

QString DesktopHelpOpener::installedHelpPage(const QString& binDir) {
  return QDir::cleanPath(binDir + QStringLiteral("/../share/tunorama/help/index.html"));
}

QString DesktopHelpOpener::findHelpPage(const QString& binDir) {
  const QString installed = installedHelpPage(binDir);
  if (QFileInfo(installed).isFile()) return installed;

  QDir dir(binDir);
  do {
    const QString page = dir.filePath(QStringLiteral("docs/help/index.html"));
    if (QFileInfo(page).isFile()) return QDir::cleanPath(page);
  } while (dir.cdUp());
  return {};
}

void DesktopHelpOpener::openHelpPage(std::function<void(const QString& page)> failed) {
  const QString binDir = binDir_.isEmpty() ? QCoreApplication::applicationDirPath() : binDir_;
  const QString page = findHelpPage(binDir);
  if (page.isEmpty()) {
    if (failed) failed(installedHelpPage(binDir));
    return;
  }
  QByteArray program = QFile::encodeName(launcher_);
  QByteArray path = QFile::encodeName(page);
  char* argv[] = {program.data(), path.data(), nullptr};
  pid_t pid = 0;
  if (::posix_spawnp(&pid, program.constData(), nullptr, nullptr, argv, environ) != 0) {
    if (failed) failed(page);
    return;
  }
  running_.push_back({pid, page, std::move(failed)});
  watch_->start();
}

void DesktopHelpOpener::reapFinished() {
  // Taken out of the list before any report runs: a message box runs its
  // own event loop, in which this is called again.
  std::vector<Launch> failures;
  for (auto it = running_.begin(); it != running_.end();) {
    int status = 0;
    const pid_t done = ::waitpid(it->pid, &status, WNOHANG);
    if (done == 0) {
      ++it;
      continue;
    }
    // -1: someone else collected it, and its outcome is unknown; say nothing.
    const bool failed = done == it->pid && !(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    if (failed) failures.push_back(std::move(*it));
    it = running_.erase(it);
  }
  if (running_.empty()) watch_->stop();
  for (Launch& l : failures) {
    if (l.failed) l.failed(l.page);
  }
}

}  // namespace tunorama
