// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A watchdog for GUI tests: fails the whole run when the GUI thread does not
// come back to its event loop for a while, printing what was under way and
// every thread's stack (when gdb is at hand), then ending the process with a
// failure. A frozen window never answers again, so waiting is pointless.
//
// What counts is the time the GUI thread did not answer less the time it
// stood ready in the kernel's run queue while other processes had both
// processors (the test suite's other jobs on a busy machine): that is the
// machine's load, not the program's wait. Waiting on a lock, on mpv or on
// the disk, and working too long on the GUI thread, all count in full.
#include <QObject>
#include <QString>
#include <QTimer>

#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>

namespace tunorama::test {

class Watchdog {
 public:
  explicit Watchdog(int stallMs = 2000)
      : stallMs_(stallMs), schedstat_("/proc/self/task/" + std::to_string(::syscall(SYS_gettid)) + "/schedstat") {
    beat();
    // The heartbeat's own period adds to every stall it sees: a tenth of the
    // limit (at most 50 ms) keeps what is reported close to how long the
    // loop really went unanswered.
    heartbeat_.setTimerType(Qt::PreciseTimer);
    heartbeat_.setInterval(std::clamp(stallMs / 10, 5, 50));
    QObject::connect(&heartbeat_, &QTimer::timeout, [this] { beat(); });
    heartbeat_.start();
    thread_ = std::thread([this] { watch(); });
  }
  ~Watchdog() {
    stop_ = true;
    thread_.join();
  }
  void doing(const QString& what) {
    std::lock_guard<std::mutex> lock(mutex_);
    doing_ = what.toStdString();
  }

 private:
  static qint64 nowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
  }
  // Nanoseconds the GUI thread has spent ready to run but waiting for a
  // processor (0 where the kernel does not say).
  long long runQueueWaitNs() const {
    std::ifstream in(schedstat_);
    long long onCpu = 0, waiting = 0;
    return (in >> onCpu >> waiting) ? waiting : 0;
  }
  void beat() {
    waitedAtBeat_ = runQueueWaitNs();
    last_ = nowMs();
  }
  void watch() {
    while (!stop_) {
      // Looked at often enough that a stall just over the limit is seen.
      std::this_thread::sleep_for(std::chrono::milliseconds(std::clamp(stallMs_ / 10, 5, 100)));
      // Stopped while asleep: the test is over, and its last moments (its
      // clean-up, which runs no event loop) are nothing to watch.
      if (stop_) break;
      const qint64 unanswered = nowMs() - last_;
      if (unanswered <= stallMs_) continue;
      const qint64 queuedMs = std::max(0LL, (runQueueWaitNs() - waitedAtBeat_) / 1000000);
      if (unanswered - queuedMs <= stallMs_) continue;
      std::string what;
      {
        std::lock_guard<std::mutex> lock(mutex_);
        what = doing_;
      }
      std::fprintf(stderr,
                   "FAIL: the event loop did not answer for %d ms while %s (%lld ms, %lld of them waiting "
                   "for a processor)\n",
                   stallMs_, what.c_str(), static_cast<long long>(unanswered), static_cast<long long>(queuedMs));
      if (::access("/usr/bin/gdb", X_OK) == 0) {
        const std::string cmd = "gdb -p " + std::to_string(::getpid()) +
                                " -batch -ex 'thread apply all bt' >&2 2>/dev/null";
        std::system(cmd.c_str());
      }
      std::fflush(stderr);
      std::_Exit(3);
    }
  }

  const int stallMs_;
  QTimer heartbeat_;
  const std::string schedstat_;  // the GUI thread's scheduling figures
  std::atomic<qint64> last_{0};
  std::atomic<long long> waitedAtBeat_{0};
  std::atomic<bool> stop_{false};
  std::mutex mutex_;
  std::string doing_ = "starting";
  std::thread thread_;
};

}  // namespace tunorama::test
