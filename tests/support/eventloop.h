// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Running a real Qt event loop in GoogleTest programs, with deadlines that
// only bound a wait for something that must happen (never a timing check).
#include <functional>

namespace tunorama::test {

inline constexpr int kDeadlineMs = 15000;

// Makes sure a QCoreApplication exists for the rest of the process.
void ensureApp();
// Runs the event loop until cond holds or the deadline passes; returns cond().
bool runUntil(const std::function<bool()>& cond, int deadlineMs = kDeadlineMs);
// Lets queued events and timers run for a while.
void runFor(int ms);

}  // namespace tunorama::test
