// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/eventloop.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

namespace tunorama::test {

// Reuses any application that already exists; argc and argv are static because QCoreApplication
// keeps references to them, so they must outlive it.
void ensureApp() {
  if (QCoreApplication::instance()) return;
  static int argc = 1;
  static char name[] = "tunorama-tests";
  static char* argv[] = {name, nullptr};
  static QCoreApplication app(argc, argv);
}

// Each pass runs a fresh event loop that a 2 ms timer quits, then rechecks cond; the deadline is
// tested only before a pass, so a wait can overrun it by one pass.
bool runUntil(const std::function<bool()>& cond, int deadlineMs) {
  QElapsedTimer clock;
  clock.start();
  while (!cond()) {
    if (clock.elapsed() > deadlineMs) return false;
    QEventLoop loop;
    QTimer::singleShot(2, &loop, &QEventLoop::quit);
    loop.exec();
  }
  return true;
}

void runFor(int ms) {
  QElapsedTimer clock;
  clock.start();
  runUntil([&] { return clock.elapsed() >= ms; }, ms + 1000);
}

}  // namespace tunorama::test
