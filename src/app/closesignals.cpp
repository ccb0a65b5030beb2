// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/closesignals.h"

#include <QSocketNotifier>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace tunorama {
namespace {

constexpr int kCaught[] = {SIGTERM, SIGHUP, SIGINT};

// The write end of the pipe of the one live CloseSignals; -1 while none lives.
volatile sig_atomic_t writeEnd = -1;

extern "C" void onCloseSignal(int signum) {
  // Async-signal-safe only: one write of one byte, errno kept for the code
  // the signal interrupted. A full pipe already holds a pending request.
  const int saved = errno;
  const int fd = writeEnd;
  if (fd >= 0) {
    const unsigned char byte = static_cast<unsigned char>(signum);
    [[maybe_unused]] const ssize_t n = ::write(fd, &byte, 1);
  }
  errno = saved;
}

}  // namespace

CloseSignals::CloseSignals(QObject* parent) : QObject(parent) {
  if (::pipe2(pipe_, O_CLOEXEC | O_NONBLOCK) != 0) {
    pipe_[0] = pipe_[1] = -1;
    return;
  }
  writeEnd = pipe_[1];
  notifier_ = new QSocketNotifier(pipe_[0], QSocketNotifier::Read, this);
  connect(notifier_, &QSocketNotifier::activated, this, [this] { drain(); });
  struct sigaction action = {};
  action.sa_handler = onCloseSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  for (int i = 0; i < 3; ++i) ::sigaction(kCaught[i], &action, &previous_[i]);
}

CloseSignals::~CloseSignals() {
  if (!notifier_) return;
  for (int i = 0; i < 3; ++i) ::sigaction(kCaught[i], &previous_[i], nullptr);
  writeEnd = -1;
  delete notifier_;
  ::close(pipe_[0]);
  ::close(pipe_[1]);
}

void CloseSignals::drain() {
  unsigned char bytes[64];
  for (;;) {
    const ssize_t n = ::read(pipe_[0], bytes, sizeof bytes);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    for (ssize_t i = 0; i < n; ++i) emit received(bytes[i]);
  }
}

}  // namespace tunorama
