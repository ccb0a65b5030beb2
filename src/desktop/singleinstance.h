// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One player per session. A start of the program claims the single-instance
// name on the session bus before it builds anything of its window: the start
// that gets it is the player; any other start hands its files to the holder
// and ends. The claim takes no queue place, so two starts at once cannot both
// become players. None of this needs a display.
#include <QDBusConnection>
#include <QString>
#include <QStringList>

namespace tunorama {

// The single-instance name. Its holder exports the org.tunorama.Instance
// interface at the MPRIS object path once its window is up.
inline const QString kSingleInstanceName = QStringLiteral("org.tunorama.Tunorama");

// What a start of the program does.
struct StartDecision {
  enum class Outcome {
    Player,      // this start holds the name (or has no bus): it is the player
    OwnPlayer,   // without files, in a directory no running player uses: a player of its own
    HandedOver,  // a running player took the files; `refused` lists what it left out
    Raised,      // without files, the player of this working directory was brought up
    NoAnswer,    // a running player did not answer in time: `error` says how
  };
  Outcome outcome = Outcome::Player;
  QStringList refused;
  QString error;
};

// Claims the name on bus (without queueing) and, when another start holds
// it, hands the files over (with a deadline the holder keeps: a call that
// reaches it late is dropped), or, with no files, brings up the player that
// runs in workingDirectory. waitMs bounds the whole wait for an answer.
StartDecision decideStart(QDBusConnection bus, const QStringList& paths, bool withFiles,
                          const QString& workingDirectory, int waitMs = 10000);

// The deadline a hand-over carries: milliseconds on the system's monotonic
// clock, which every process of the machine shares.
qint64 monotonicNowMs();

}  // namespace tunorama
