// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/mprisservice.h"

#include "app/mprisplayer.h"
#include "desktop/singleinstance.h"
#include "playlist/mediafiles.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusReply>
#include <QDir>
#include <QTimer>
#include <unistd.h>

namespace tunorama {
namespace {

// The interface named in every PropertiesChanged signal that sendChanges sends.
const QString kPlayerInterface = QStringLiteral("org.mpris.MediaPlayer2.Player");

}  // namespace

// bus_ starts unconnected, so scheduleChanges and the destructor touch no bus until registerOn
// stores a connected one. The adaptors are children of this object, which is how ExportAdaptors
// finds them.
MprisService::MprisService(MprisPlayer& player, DesktopHooks hooks, QObject* parent)
    : QObject(parent), player_(player), hooks_(std::move(hooks)), bus_(QString()) {
  new MprisRootAdaptor(this);
  auto* playerAdaptor = new MprisPlayerAdaptor(this);
  new InstanceAdaptor(this);
  // The Player adaptor's Seeked signal is the one the bus exports.
  connect(this, &MprisService::seeked, playerAdaptor, &MprisPlayerAdaptor::Seeked);
  // Both callbacks capture this, so the destructor clears them before anything else.
  player_.setChangeHandler([this] { scheduleChanges(); });
  player_.setSeekHandler([this](qint64 positionUs) { emit seeked(positionUs); });
}

MprisService::~MprisService() {
  player_.setChangeHandler({});
  player_.setSeekHandler({});
  // Only names taken here are released; the single-instance name only when claimedInstance_
  // records that this object took it.
  if (bus_.isConnected()) {
    bus_.unregisterObject(kMprisPath);
    if (!serviceName_.isEmpty()) bus_.unregisterService(serviceName_);
    if (claimedInstance_) bus_.unregisterService(kSingleInstanceName);
  }
}

bool MprisService::registerOn(const QDBusConnection& bus) {
  if (!bus.isConnected()) return false;
  QDBusConnection b = bus;
  // The object is exported before any name is taken. When both names are refused it is unexported
  // again below, leaving nothing registered.
  if (!b.registerObject(kMprisPath, this, QDBusConnection::ExportAdaptors)) return false;
  // The well-known name is tried first, then one such as
  // "org.mpris.MediaPlayer2.tunorama.instance4321" for the current process id.
  for (const QString& name :
       {kMprisService, kMprisService + QStringLiteral(".instance") + QString::number(::getpid())}) {
    if (b.registerService(name)) {
      bus_ = b;
      serviceName_ = name;
      // The single-instance name is requested only when it has no owner, without queueing and
      // without allowing replacement. If another start holds it, that start keeps it and
      // claimedInstance_ stays false.
      if (b.interface() && b.interface()->serviceOwner(kSingleInstanceName).value().isEmpty()) {
        claimedInstance_ = b.interface()
                               ->registerService(kSingleInstanceName, QDBusConnectionInterface::DontQueueService,
                                                 QDBusConnectionInterface::DontAllowReplacement)
                               .value() == QDBusConnectionInterface::ServiceRegistered;
      }
      // The properties at registration become the baseline, so the first sendChanges reports only
      // what changed since then.
      sent_ = player_.properties();
      return true;
    }
  }
  b.unregisterObject(kMprisPath);
  return false;
}

void MprisService::scheduleChanges() {
  // While a send is queued, further changes add nothing. The zero-delay timer fires once control
  // returns to the event loop, so many changes produce one signal.
  if (changesQueued_ || !bus_.isConnected()) return;
  changesQueued_ = true;
  // A handler runs many engine calls; one PropertiesChanged tells them all.
  QTimer::singleShot(0, this, [this] {
    // The flag is cleared before sending, so a change made during sendChanges queues another send.
    changesQueued_ = false;
    sendChanges();
  });
}

void MprisService::sendChanges() {
  const QVariantMap now = player_.properties();
  QVariantMap changed;
  for (auto it = now.cbegin(); it != now.cend(); ++it) {
    // A key missing from sent_ reads as an invalid QVariant, so it counts as changed.
    if (sent_.value(it.key()) != it.value()) {
      // Metadata is compared in its plain form and converted only for sending.
      changed.insert(it.key(), it.key() == u"Metadata"
                                   ? QVariant(MprisPlayerAdaptor::forBus(it.value().toMap()))
                                   : it.value());
    }
  }
  sent_ = now;
  if (changed.isEmpty()) return;
  QDBusMessage signal = QDBusMessage::createSignal(
      kMprisPath, QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("PropertiesChanged"));
  // The arguments follow the PropertiesChanged signature: the interface name, the changed values,
  // and an empty list of invalidated properties.
  signal << kPlayerInterface << changed << QStringList();
  bus_.send(signal);
}

// --- org.mpris.MediaPlayer2

MprisRootAdaptor::MprisRootAdaptor(MprisService* service)
    : QDBusAbstractAdaptor(service), service_(service) {}

QStringList MprisRootAdaptor::supportedMimeTypes() const { return tunorama::supportedMimeTypes(); }

void MprisRootAdaptor::Raise() {
  // Without a raise hook, Raise does nothing.
  if (service_->hooks().raise) service_->hooks().raise();
}

void MprisRootAdaptor::Quit() {
  // After the reply has gone out: the shutdown ends the event loop.
  QTimer::singleShot(0, service_, [s = service_] {
    if (s->hooks().quit) s->hooks().quit();
  });
}

// --- org.mpris.MediaPlayer2.Player

MprisPlayerAdaptor::MprisPlayerAdaptor(MprisService* service)
    : QDBusAbstractAdaptor(service), service_(service), player_(service->player()) {}

QVariantMap MprisPlayerAdaptor::forBus(QVariantMap metadata) {
  const QString key = QStringLiteral("mpris:trackid");
  // The track id held as text is replaced by a QDBusObjectPath under the same key.
  metadata.insert(key, QVariant::fromValue(QDBusObjectPath(metadata.value(key).toString())));
  return metadata;
}

// Every property below forwards to MprisPlayer; the rate bounds are its constants.
QString MprisPlayerAdaptor::playbackStatus() const { return player_.playbackStatus(); }
QString MprisPlayerAdaptor::loopStatus() const { return player_.loopStatus(); }
void MprisPlayerAdaptor::setLoopStatus(const QString& status) { player_.setLoopStatus(status); }
double MprisPlayerAdaptor::rate() const { return player_.rate(); }
void MprisPlayerAdaptor::setRate(double rate) { player_.setRate(rate); }
QVariantMap MprisPlayerAdaptor::metadata() const { return forBus(player_.metadata()); }
double MprisPlayerAdaptor::volume() const { return player_.volume(); }
void MprisPlayerAdaptor::setVolume(double volume) { player_.setVolume(volume); }
qlonglong MprisPlayerAdaptor::position() const { return player_.positionUs(); }
double MprisPlayerAdaptor::minimumRate() const { return MprisPlayer::kMinimumRate; }
double MprisPlayerAdaptor::maximumRate() const { return MprisPlayer::kMaximumRate; }
bool MprisPlayerAdaptor::canGoNext() const { return player_.canGoNext(); }
bool MprisPlayerAdaptor::canGoPrevious() const { return player_.canGoPrevious(); }
bool MprisPlayerAdaptor::canPlay() const { return player_.canPlay(); }
bool MprisPlayerAdaptor::canPause() const { return player_.canPause(); }
bool MprisPlayerAdaptor::canSeek() const { return player_.canSeek(); }

void MprisPlayerAdaptor::Play() { player_.play(); }
void MprisPlayerAdaptor::Pause() { player_.pause(); }
void MprisPlayerAdaptor::PlayPause() { player_.playPause(); }
void MprisPlayerAdaptor::Stop() { player_.stop(); }
void MprisPlayerAdaptor::Next() { player_.next(); }
void MprisPlayerAdaptor::Previous() { player_.previous(); }
void MprisPlayerAdaptor::Seek(qlonglong Offset) { player_.seek(Offset); }

void MprisPlayerAdaptor::SetPosition(const QDBusObjectPath& TrackId, qlonglong Position) {
  // The track id reaches MprisPlayer as the path text, not as an object path.
  player_.setPosition(TrackId.path(), Position);
}

void MprisPlayerAdaptor::OpenUri(const QString& Uri) {
  // A refusal becomes an InvalidArgs error only for a call that came over D-Bus; a direct call
  // just returns.
  if (const auto refusal = player_.openUri(Uri); refusal && service_->calledFromDBus()) {
    service_->sendErrorReply(QDBusError::InvalidArgs, *refusal);
  }
}

// --- org.tunorama.Instance

InstanceAdaptor::InstanceAdaptor(MprisService* service) : QDBusAbstractAdaptor(service), service_(service) {}

QStringList InstanceAdaptor::OpenFilesBefore(const QStringList& paths, qlonglong deadline) {
  // The deadline is compared on the monotonic clock that the sending start also reads. A late call
  // opens nothing and raises no window.
  if (monotonicNowMs() > deadline) {
    // The start that sent it has given up and told its user so.
    if (service_->calledFromDBus()) {
      service_->sendErrorReply(QStringLiteral("org.tunorama.Instance.Error.TooLate"),
                               QStringLiteral("The files came after the start that sent them had given up"));
    }
    return {};
  }
  return OpenFiles(paths);
}

// The canonical path has symbolic links and "." or ".." parts resolved.
QString InstanceAdaptor::WorkingDirectory() { return QDir::current().canonicalPath(); }

QStringList InstanceAdaptor::OpenFiles(const QStringList& paths) {
  const DesktopHooks& hooks = service_->hooks();
  QStringList refused;
  // Without an openFiles hook nothing is refused. The window is raised either way, after the files
  // have been handed over.
  if (hooks.openFiles) refused = hooks.openFiles(paths);
  if (hooks.raise) hooks.raise();
  return refused;
}

}  // namespace tunorama
