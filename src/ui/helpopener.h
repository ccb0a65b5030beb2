// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Opens the help page that ships with the program in the desktop's default
// browser, through a launcher program (xdg-open). No shell is involved and
// nothing is waited for: the launcher is watched from the event loop, and one
// that ends in failure (no browser, no program for web pages) is reported.
#include "core/services.h"

#include <QString>

#include <memory>
#include <sys/types.h>
#include <vector>

class QTimer;

namespace tunorama {

class DesktopHelpOpener : public HelpOpener {
 public:
  // launcher: the program given the page's path. binDir: where the program
  // lies (empty: the running program's directory).
  explicit DesktopHelpOpener(QString launcher = QStringLiteral("xdg-open"), QString binDir = {});
  // A launcher still running is left to run.
  ~DesktopHelpOpener() override;
  DesktopHelpOpener(const DesktopHelpOpener&) = delete;
  DesktopHelpOpener& operator=(const DesktopHelpOpener&) = delete;

  // failed runs at once when there is no page or the launcher cannot be
  // started, and later when the launcher ends with a failure.
  void openHelpPage(std::function<void(const QString& page)> failed) override;

  // Whether a launcher started here is still running.
  bool launching() const { return !running_.empty(); }

  // Where the page is for a program in binDir: the installed
  // binDir/../share/tunorama/help/index.html, else docs/help/index.html in
  // binDir or the nearest directory above it (a build inside the source
  // tree). Empty when there is none.
  static QString findHelpPage(const QString& binDir);
  // Where an installed program's page belongs.
  static QString installedHelpPage(const QString& binDir);

 private:
  struct Launch {
    pid_t pid;
    QString page;
    std::function<void(const QString&)> failed;
  };
  void reapFinished();

  QString launcher_;
  QString binDir_;
  std::vector<Launch> running_;
  std::unique_ptr<QTimer> watch_;
};

}  // namespace tunorama
