// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/singleinstance.h"

#include "desktop/mprisservice.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusReply>
#include <QDeadlineTimer>
#include <QDir>
#include <QThread>

namespace tunorama {
namespace {

// How long after its deadline a start still listens for the answer: a call
// taken just before the deadline is answered, never lost.
constexpr int kReplyMarginMs = 2000;
// Between two tries while the holder is still building its window.
constexpr int kRetryMs = 50;
// A player that is not the holder answers at once or is passed over.
constexpr int kOtherPlayerWaitMs = 1000;

QDBusMessage instanceCall(const QString& service, const QString& method) {
  return QDBusMessage::createMethodCall(service, kMprisPath, kInstanceInterface, method);
}

bool sameDirectory(const QString& a, const QString& b) {
  const QString ca = QDir(a).canonicalPath();
  return !ca.isEmpty() && ca == QDir(b).canonicalPath();
}

// Brings up the player under that name when it runs in workingDirectory.
bool raiseIfIn(QDBusConnection& bus, const QString& service, const QString& workingDirectory, int waitMs) {
  const QDBusReply<QString> dir = bus.call(instanceCall(service, QStringLiteral("WorkingDirectory")),
                                           QDBus::Block, waitMs);
  if (!dir.isValid() || !sameDirectory(dir.value(), workingDirectory)) return false;
  const QDBusMessage raised = bus.call(
      QDBusMessage::createMethodCall(service, kMprisPath, QStringLiteral("org.mpris.MediaPlayer2"),
                                     QStringLiteral("Raise")),
      QDBus::Block, waitMs);
  return raised.type() == QDBusMessage::ReplyMessage;
}

// The players that are not the holder: those that started without files
// in other directories, each under an MPRIS name of its own.
QStringList otherPlayers(QDBusConnection& bus) {
  QStringList out;
  const QDBusReply<QStringList> names = bus.interface()->registeredServiceNames();
  if (!names.isValid()) return out;
  for (const QString& name : names.value()) {
    if (name == kMprisService || name.startsWith(kMprisService + QStringLiteral(".instance"))) out << name;
  }
  return out;
}

}  // namespace

qint64 monotonicNowMs() { return QDeadlineTimer::current(Qt::PreciseTimer).deadline(); }

StartDecision decideStart(QDBusConnection bus, const QStringList& paths, bool withFiles,
                          const QString& workingDirectory, int waitMs) {
  using Outcome = StartDecision::Outcome;
  StartDecision d;
  if (!bus.isConnected() || !bus.interface()) return d;
  const qint64 deadline = monotonicNowMs() + waitMs;
  for (;;) {
    const QDBusReply<QDBusConnectionInterface::RegisterServiceReply> claim = bus.interface()->registerService(
        kSingleInstanceName, QDBusConnectionInterface::DontQueueService,
        QDBusConnectionInterface::DontAllowReplacement);
    if (!claim.isValid()) return d;  // a bus that takes no names: run as a player without one
    if (claim.value() == QDBusConnectionInterface::ServiceRegistered) return d;

    // Another start holds the name.
    const qint64 remaining = deadline - monotonicNowMs();
    if (remaining <= 0) break;
    QDBusMessage reply;
    if (withFiles) {
      QDBusMessage call = instanceCall(kSingleInstanceName, QStringLiteral("OpenFilesBefore"));
      call << paths << qlonglong(deadline);
      reply = bus.call(call, QDBus::Block, int(remaining) + kReplyMarginMs);
      if (reply.type() == QDBusMessage::ReplyMessage) {
        d.outcome = Outcome::HandedOver;
        d.refused = reply.arguments().value(0).toStringList();
        return d;
      }
    } else {
      reply = bus.call(instanceCall(kSingleInstanceName, QStringLiteral("WorkingDirectory")), QDBus::Block,
                       int(remaining) + kReplyMarginMs);
      if (reply.type() == QDBusMessage::ReplyMessage) {
        if (raiseIfIn(bus, kSingleInstanceName, workingDirectory, int(remaining) + kReplyMarginMs)) {
          d.outcome = Outcome::Raised;
          return d;
        }
        for (const QString& other : otherPlayers(bus)) {
          if (raiseIfIn(bus, other, workingDirectory, kOtherPlayerWaitMs)) {
            d.outcome = Outcome::Raised;
            return d;
          }
        }
        d.outcome = Outcome::OwnPlayer;
        return d;
      }
    }
    switch (QDBusError(reply).type()) {
      case QDBusError::ServiceUnknown:
        continue;  // the holder has just ended: claim again
      case QDBusError::UnknownObject:
      case QDBusError::UnknownInterface:
      case QDBusError::UnknownMethod:
        // The holder is still building its window; it answers once that is up.
        QThread::msleep(kRetryMs);
        continue;
      default:
        d.error = reply.errorMessage();
        break;
    }
    break;
  }
  if (withFiles) {
    d.outcome = Outcome::NoAnswer;
    if (d.error.isEmpty()) d.error = QStringLiteral("no answer in %1 s").arg(waitMs / 1000.0);
  } else {
    // Its directory cannot be learnt: a player of its own, as a start
    // without files has always made.
    d.outcome = Outcome::OwnPlayer;
  }
  return d;
}

}  // namespace tunorama
