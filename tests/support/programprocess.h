// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The program itself as a child process, for tests on a private session bus:
// offscreen, with null audio, in a working directory where the Welcome dialog
// has been seen. Header only; the binary's path comes from the test target.
#include "support/testutil.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <memory>

namespace tunorama::test {

// Marks a working directory as one the program has run in before.
inline bool markSeen(const QString& dir) { return writeBytes(dir + QStringLiteral("/used1ce"), "7C0FFEE\r\n"); }

// Starts the binary at `binary` in dir with these arguments; `unset` names
// environment variables taken away (DISPLAY, WAYLAND_DISPLAY, ...).
inline std::unique_ptr<QProcess> startProgram(const QString& binary, const QString& dir,
                                              const QStringList& arguments, const QStringList& unset = {}) {
  auto p = std::make_unique<QProcess>();
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("TUNORAMA_AO"), QStringLiteral("null"));
  if (!unset.contains(QStringLiteral("QT_QPA_PLATFORM")))
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
  for (const QString& name : unset) env.remove(name);
  p->setProcessEnvironment(env);
  p->setWorkingDirectory(dir);
  p->start(binary, arguments);
  return p;
}

}  // namespace tunorama::test
