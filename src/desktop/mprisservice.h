// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The program on the session bus: the MPRIS2 interfaces that media keys and
// the desktop's player widgets use (org.mpris.MediaPlayer2 and its .Player),
// and a small interface of its own through which a second start of the
// program hands its files over and exits. A thin layer: what the methods do
// and what the properties hold is MprisPlayer's (src/app).
//
// The bus is optional: without a session bus nothing is registered and the
// program runs as before.
#include <QDBusAbstractAdaptor>
#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusObjectPath>
#include <QObject>
#include <QStringList>
#include <QVariantMap>
#include <functional>
#include <optional>

namespace tunorama {

class MprisPlayer;

inline const QString kMprisService = QStringLiteral("org.mpris.MediaPlayer2.tunorama");
inline const QString kMprisPath = QStringLiteral("/org/mpris/MediaPlayer2");
inline const QString kInstanceInterface = QStringLiteral("org.tunorama.Instance");

// What the bus asks of the window and of the program around the player.
struct DesktopHooks {
  std::function<void()> raise;  // bring the main window up
  std::function<void()> quit;   // the same shutdown as closing the window
  // Files handed over by another start of the program: appends them and
  // plays the first; returns the items left out, each with its reason.
  std::function<QStringList(const QStringList& paths)> openFiles;
};

// The exported object; its adaptors below carry the interfaces. It holds the
// call context, through which a method refuses with a D-Bus error.
class MprisService : public QObject, public QDBusContext {
  Q_OBJECT
 public:
  MprisService(MprisPlayer& player, DesktopHooks hooks, QObject* parent = nullptr);
  ~MprisService() override;

  // Exports the object and takes the service name, or
  // "<name>.instance<pid>" when another program holds it. False (and nothing
  // registered) when the bus is not connected or refuses both. The
  // single-instance name is taken too when no other start holds it (the
  // program itself claims it earlier, before its window).
  bool registerOn(const QDBusConnection& bus);
  QString serviceName() const { return serviceName_; }

  MprisPlayer& player() { return player_; }
  const DesktopHooks& hooks() const { return hooks_; }

 signals:
  // Relayed by the Player interface.
  void seeked(qlonglong positionUs);

 private:
  void scheduleChanges();
  void sendChanges();

  MprisPlayer& player_;
  DesktopHooks hooks_;
  QDBusConnection bus_;
  QString serviceName_;
  bool claimedInstance_ = false;  // the single-instance name was taken here
  QVariantMap sent_;  // the Player properties as last sent
  bool changesQueued_ = false;
};

// org.mpris.MediaPlayer2
class MprisRootAdaptor : public QDBusAbstractAdaptor {
  Q_OBJECT
  Q_CLASSINFO("D-Bus Interface", "org.mpris.MediaPlayer2")
  Q_PROPERTY(bool CanQuit READ canQuit)
  Q_PROPERTY(bool CanRaise READ canRaise)
  Q_PROPERTY(bool HasTrackList READ hasTrackList)
  Q_PROPERTY(QString Identity READ identity)
  Q_PROPERTY(QString DesktopEntry READ desktopEntry)
  Q_PROPERTY(QStringList SupportedUriSchemes READ supportedUriSchemes)
  Q_PROPERTY(QStringList SupportedMimeTypes READ supportedMimeTypes)
 public:
  explicit MprisRootAdaptor(MprisService* service);
  bool canQuit() const { return true; }
  bool canRaise() const { return true; }
  bool hasTrackList() const { return false; }
  QString identity() const { return QStringLiteral("Tunorama"); }
  QString desktopEntry() const { return QStringLiteral("tunorama"); }
  QStringList supportedUriSchemes() const { return {QStringLiteral("file")}; }
  QStringList supportedMimeTypes() const;

 public slots:
  void Raise();
  void Quit();

 private:
  MprisService* service_;
};

// org.mpris.MediaPlayer2.Player
class MprisPlayerAdaptor : public QDBusAbstractAdaptor {
  Q_OBJECT
  Q_CLASSINFO("D-Bus Interface", "org.mpris.MediaPlayer2.Player")
  Q_PROPERTY(QString PlaybackStatus READ playbackStatus)
  Q_PROPERTY(QString LoopStatus READ loopStatus WRITE setLoopStatus)
  Q_PROPERTY(double Rate READ rate WRITE setRate)
  Q_PROPERTY(QVariantMap Metadata READ metadata)
  Q_PROPERTY(double Volume READ volume WRITE setVolume)
  Q_PROPERTY(qlonglong Position READ position)
  Q_PROPERTY(double MinimumRate READ minimumRate)
  Q_PROPERTY(double MaximumRate READ maximumRate)
  Q_PROPERTY(bool CanGoNext READ canGoNext)
  Q_PROPERTY(bool CanGoPrevious READ canGoPrevious)
  Q_PROPERTY(bool CanPlay READ canPlay)
  Q_PROPERTY(bool CanPause READ canPause)
  Q_PROPERTY(bool CanSeek READ canSeek)
  Q_PROPERTY(bool CanControl READ canControl)
 public:
  explicit MprisPlayerAdaptor(MprisService* service);
  QString playbackStatus() const;
  QString loopStatus() const;
  void setLoopStatus(const QString& status);
  double rate() const;
  void setRate(double rate);
  QVariantMap metadata() const;
  double volume() const;
  void setVolume(double volume);
  qlonglong position() const;
  double minimumRate() const;
  double maximumRate() const;
  bool canGoNext() const;
  bool canGoPrevious() const;
  bool canPlay() const;
  bool canPause() const;
  bool canSeek() const;
  bool canControl() const { return true; }

  // The Metadata map as the bus carries it: the track id as an object path.
  static QVariantMap forBus(QVariantMap metadata);

 public slots:
  void Play();
  void Pause();
  void PlayPause();
  void Stop();
  void Next();
  void Previous();
  void Seek(qlonglong Offset);
  void SetPosition(const QDBusObjectPath& TrackId, qlonglong Position);
  void OpenUri(const QString& Uri);

 signals:
  void Seeked(qlonglong Position);

 private:
  MprisService* service_;
  MprisPlayer& player_;
};

// org.tunorama.Instance: what a second start of the program asks of the
// running one (see desktop/singleinstance.h).
class InstanceAdaptor : public QDBusAbstractAdaptor {
  Q_OBJECT
  Q_CLASSINFO("D-Bus Interface", "org.tunorama.Instance")
 public:
  explicit InstanceAdaptor(MprisService* service);
 public slots:
  // Absolute local paths; returns the items left out with their reasons.
  QStringList OpenFiles(const QStringList& paths);
  // The same, from a start that waits until deadline (milliseconds on the
  // monotonic clock, see monotonicNowMs) and then gives up: a call that
  // arrives later (this program was held up meanwhile) is refused with the
  // error org.tunorama.Instance.Error.TooLate and opens nothing.
  QStringList OpenFilesBefore(const QStringList& paths, qlonglong deadline);
  // The directory this program keeps its files in.
  QString WorkingDirectory();

 private:
  MprisService* service_;
};

}  // namespace tunorama
