// SPDX-License-Identifier: GPL-3.0-or-later
// The program on a private session bus (run under dbus-run-session): the
// MPRIS2 interfaces as a desktop's media controls see them, against the
// recording engine and against libmpv with a generated file, and a second
// start of the program handing its files to the running one.
#include "app/mprisplayer.h"
#include "app/playercore.h"
#include "desktop/mprisservice.h"
#include "support/eventloop.h"
#include "support/fakeengine.h"
#include "support/media.h"
#include "support/programprocess.h"
#include "support/realplayer.h"
#include "support/testutil.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusPendingCall>
#include <QDBusVariant>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QUrl>
#include <gtest/gtest.h>

#include <memory>

namespace tunorama {

// Collects the signals the player sends on the bus.
class BusRecorder : public QObject {
  Q_OBJECT
 public:
  // Appended in arrival order; changes on the root interface are dropped here, so lastChanged only
  // ever sees Player properties.
  QList<QVariantMap> changes;  // the changed Player properties of each PropertiesChanged
  // The position each Seeked signal carried, in microseconds and in arrival order; tests compare
  // the whole list, so a missing or extra Seeked fails them.
  QList<qlonglong> seeks;
 public slots:
  // The parameter types must match the SLOT signature given to bus.connect in Client, or the match
  // never fires; the invalidated-names list is ignored.
  void propertiesChanged(const QString& interface, const QVariantMap& changed, const QStringList&) {
    if (interface == u"org.mpris.MediaPlayer2.Player") changes.append(changed);
  }
  void seeked(qlonglong position) { seeks.append(position); }
};

namespace {

using test::FakeEngine;
using test::FakePrompt;
using test::FakePump;
using test::runUntil;
using test::TempDir;

// Used both as the interface in method calls and as the first argument of Properties.Get and Set.
const QString kPlayer = QStringLiteral("org.mpris.MediaPlayer2.Player");
// Root interface, which holds Identity, DesktopEntry, Raise and Quit.
const QString kRoot = QStringLiteral("org.mpris.MediaPlayer2");

// A client of its own on the bus, as a desktop's media widget is.
struct Client {
  // A named connection of its own, so calls leave through the bus daemon and come back into the
  // service registered on sessionBus() in this same process; the name must match the one in the
  // destructor.
  QDBusConnection bus = QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("client"));
  BusRecorder recorder;
  QString service;

  // Both signal matches are set up at construction, so a signal sent by any later step of a test
  // is recorded.
  explicit Client(const QString& serviceName) : service(serviceName) {
    bus.connect(service, kMprisPath, QStringLiteral("org.freedesktop.DBus.Properties"),
                QStringLiteral("PropertiesChanged"), &recorder,
                SLOT(propertiesChanged(QString, QVariantMap, QStringList)));
    bus.connect(service, kMprisPath, kPlayer, QStringLiteral("Seeked"), &recorder, SLOT(seeked(qlonglong)));
  }
  // Drops the named connection so the next test's Client gets a fresh one with no leftover
  // matches.
  ~Client() { QDBusConnection::disconnectFromBus(QStringLiteral("client")); }

  // Calls and waits, letting the service (in this process) answer.
  QDBusMessage call(const QString& interface, const QString& method, const QVariantList& args = {}) {
    // Always addressed to kMprisPath on the service name given at construction.
    QDBusMessage m = QDBusMessage::createMethodCall(service, kMprisPath, interface, method);
    m.setArguments(args);
    QDBusPendingCall pending = bus.asyncCall(m);
    // runUntil's result is not checked; callers judge the call by the reply's type instead.
    runUntil([&] { return pending.isFinished(); });
    return pending.reply();
  }
  QVariant get(const QString& interface, const QString& name) {
    // Properties.Get answers with a single variant argument, which arrives wrapped in
    // QDBusVariant.
    const QDBusMessage r = call(QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"),
                                {interface, name});
    // An error reply gives an invalid QVariant, so a comparison with an expected value fails
    // rather than reading a wrong argument.
    if (r.type() != QDBusMessage::ReplyMessage) return {};
    return r.arguments().value(0).value<QDBusVariant>().variant();
  }
  // Set needs its value as a D-Bus variant, hence the QDBusVariant wrapping; true only when the
  // service answered with a reply, not an error.
  bool set(const QString& name, const QVariant& value) {
    return call(QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Set"),
                {kPlayer, name, QVariant::fromValue(QDBusVariant(value))})
               .type() == QDBusMessage::ReplyMessage;
  }
  // Metadata is an a{sv} map, which comes out of the variant as a QDBusArgument and must be
  // streamed into a QVariantMap.
  QVariantMap metadata() {
    QVariantMap m;
    get(kPlayer, QStringLiteral("Metadata")).value<QDBusArgument>() >> m;
    return m;
  }
  // Lets queued signals arrive.
  void settle() {
    // A round trip to the bus daemon itself, between two short runs of the event loop, gives
    // signals the service already sent time to pass the daemon and reach recorder before a test
    // inspects it.
    test::runFor(20);
    QDBusPendingCall ping = bus.asyncCall(QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
        QStringLiteral("org.freedesktop.DBus"), QStringLiteral("GetId")));
    runUntil([&] { return ping.isFinished(); });
    test::runFor(20);
  }
  // The last value a PropertiesChanged carried for name.
  QVariant lastChanged(const QString& name) const {
    // Walks from the newest signal back, so the latest value wins; an invalid QVariant means no
    // recorded signal carried name at all.
    for (auto it = recorder.changes.crbegin(); it != recorder.changes.crend(); ++it) {
      if (it->contains(name)) return it->value(name);
    }
    return {};
  }
};

// mpris:trackid is an object path, not a string; gives an empty string when the key is absent.
QString trackIdOf(const QVariantMap& metadata) {
  return metadata.value(QStringLiteral("mpris:trackid")).value<QDBusObjectPath>().path();
}

class MprisBus : public ::testing::Test {
 protected:
  // Runs once, before the first fixture is built.
  static void SetUpTestSuite() { test::ensureApp(); }
  void SetUp() override {
    // The service must register on a private session bus, so each test starts with no other player
    // on it.
    ASSERT_TRUE(QDBusConnection::sessionBus().isConnected()) << "run under dbus-run-session";
    // The hooks only count calls, except openFiles, which forwards to core and returns its refused
    // list as the OpenFiles reply.
    hooks.raise = [this] { ++raised; };
    hooks.quit = [this] { ++quits; };
    hooks.openFiles = [this](const QStringList& paths) { return core.openFiles(paths).refused; };
    // Built over mpris and hooks, which are members declared earlier and so outlive it.
    service = std::make_unique<MprisService>(mpris, hooks);
    ASSERT_TRUE(service->registerOn(QDBusConnection::sessionBus()));
    // This registration takes the plain MPRIS name, which Client then addresses.
    ASSERT_EQ(service->serviceName(), kMprisService);
    // Made only after registration, so its signal matches name a service that exists.
    client = std::make_unique<Client>(service->serviceName());
    // trackNames and trackDirs are filled in step, index i of both forming one entry; trackPath
    // joins them, giving /m/a.mp3, /m/b.mp3 and /m/c.mp3.
    for (const char* n : {"a.mp3", "b.mp3", "c.mp3"}) {
      core.state.trackNames.append(QString::fromLatin1(n));
      core.state.trackDirs.append(QStringLiteral("/m/"));
    }
    core.state.clickToPlay = false;
  }
  // Reverse of construction: the client's connection goes before the service it watches is
  // unregistered.
  void TearDown() override {
    client.reset();
    service.reset();
  }

  FakeEngine engine;
  FakePrompt prompt;
  FakePump pump;
  // Members are built in declaration order, so engine, prompt and pump exist before core takes
  // them, and core before mpris.
  PlayerCore core{engine, prompt, pump};
  MprisPlayer mpris{core};
  DesktopHooks hooks;
  int raised = 0, quits = 0;
  std::unique_ptr<MprisService> service;
  std::unique_ptr<Client> client;
};

TEST_F(MprisBus, IntrospectionShowsBothInterfacesWithTheirMembers) {
  const QDBusMessage r = client->call(QStringLiteral("org.freedesktop.DBus.Introspectable"),
                                      QStringLiteral("Introspect"));
  ASSERT_EQ(r.type(), QDBusMessage::ReplyMessage);
  const QString xml = r.arguments().value(0).toString();
  for (const char* part :
       {"<interface name=\"org.mpris.MediaPlayer2\">", "<interface name=\"org.mpris.MediaPlayer2.Player\">",
        "<method name=\"Raise\"", "<method name=\"Quit\"", "<method name=\"PlayPause\"",
        "<method name=\"OpenUri\"", "<signal name=\"Seeked\"", "<arg name=\"Position\" type=\"x\"",
        "<property name=\"Metadata\" type=\"a{sv}\" access=\"read\"",
        "<property name=\"Volume\" type=\"d\" access=\"readwrite\"",
        "<property name=\"LoopStatus\" type=\"s\" access=\"readwrite\"",
        "<property name=\"Position\" type=\"x\" access=\"read\"",
        "<property name=\"SupportedMimeTypes\" type=\"as\" access=\"read\""}) {
    // Plain substring checks, so attribute order within each tag is fixed by these strings.
    EXPECT_TRUE(xml.contains(QString::fromUtf8(part))) << part;
  }
  // SetPosition takes the track id as an object path.
  EXPECT_TRUE(xml.contains(QRegularExpression(
      "<method name=\"SetPosition\">\\s*<arg name=\"TrackId\" type=\"o\" direction=\"in\"/>")));
}

TEST_F(MprisBus, RootPropertiesAndMethods) {
  EXPECT_EQ(client->get(kRoot, "Identity"), QVariant("Tunorama"));
  EXPECT_EQ(client->get(kRoot, "DesktopEntry"), QVariant("tunorama"));
  EXPECT_EQ(client->get(kRoot, "CanQuit"), QVariant(true));
  EXPECT_EQ(client->get(kRoot, "CanRaise"), QVariant(true));
  EXPECT_EQ(client->get(kRoot, "SupportedUriSchemes").toStringList(), QStringList{"file"});
  const QStringList types = client->get(kRoot, "SupportedMimeTypes").toStringList();
  // Only a sample of the MIME types; the full list is compared with the desktop entry below.
  for (const char* t : {"audio/mpeg", "audio/x-wav", "audio/midi", "video/x-msvideo", "audio/x-mpegurl", "audio/x-scpls"}) {
    EXPECT_TRUE(types.contains(t)) << t;
  }
  // The desktop entry offers the program for the same types, and takes files.
  QFile entry(QStringLiteral(TUNORAMA_DESKTOP_FILE));
  ASSERT_TRUE(entry.open(QIODevice::ReadOnly));
  const QString entryText = QString::fromUtf8(entry.readAll());
  // MultilineOption makes ^ and $ match at each line, and the capture leaves out the final
  // semicolon.
  const auto mimeLine = QRegularExpression("^MimeType=(.*);$", QRegularExpression::MultilineOption).match(entryText);
  ASSERT_TRUE(mimeLine.hasMatch());
  // Compares lists, so the entry and the property must name the same types in the same order.
  EXPECT_EQ(mimeLine.captured(1).split(';'), types);
  // %F makes the desktop pass a list of files, the same form a second start with arguments
  // receives.
  EXPECT_TRUE(entryText.contains("\nExec=tunorama %F\n"));

  client->call(kRoot, "Raise");
  // Raise is counted by the time the reply arrives.
  EXPECT_EQ(raised, 1);
  client->call(kRoot, "Quit");
  // Waited for rather than checked at once, so this also passes if the quit hook runs after the
  // reply.
  EXPECT_TRUE(runUntil([&] { return quits == 1; }));
}

// The methods run the buttons' handlers: Next and Previous wrap; Pause holds
// the place, which Play and PlayPause go on from.
TEST_F(MprisBus, TransportMethodsRunTheButtonsHandlers) {
  // selectedTrack starts at 0; with three entries Previous wraps to index 2.
  client->call(kPlayer, "Previous");  // from entry 0 to the last
  EXPECT_EQ(engine.calls.filter("setFileName").last(), "setFileName(/m/c.mp3)");
  EXPECT_EQ(core.state.selectedTrack.get(), 2);
  // From index 2, Next wraps to (2 + 1) mod 3 = 0.
  client->call(kPlayer, "Next");  // wraps to the first
  EXPECT_EQ(engine.calls.filter("setFileName").last(), "setFileName(/m/a.mp3)");
  EXPECT_EQ(engine.playState, PlayState::Playing);
  EXPECT_EQ(client->get(kPlayer, "PlaybackStatus"), QVariant("Playing"));

  // Cleared so the filters below see only calls made from here on.
  engine.calls.clear();
  client->call(kPlayer, "Play");  // already playing: nothing
  EXPECT_TRUE(engine.calls.filter("play()").isEmpty()) << engine.calls.join(' ').toStdString();
  // The place Pause must hold; PlayPause and Play must keep it without reloading the file.
  engine.position = 30;
  client->call(kPlayer, "Pause");
  EXPECT_EQ(engine.calls.filter("pause()").size(), 1);
  // Pause must pause the engine, not stop it, or the place would be lost.
  EXPECT_TRUE(engine.calls.filter("stop()").isEmpty());
  EXPECT_EQ(client->get(kPlayer, "PlaybackStatus"), QVariant("Paused"));
  client->call(kPlayer, "Pause");  // not playing: nothing more
  EXPECT_EQ(engine.calls.filter("pause()").size(), 1);
  engine.calls.clear();
  client->call(kPlayer, "PlayPause");  // goes on from the held place
  EXPECT_EQ(engine.playState, PlayState::Playing);
  // No setFileName means the file was not reloaded, which would restart it from 0.
  EXPECT_TRUE(engine.calls.filter("setFileName").isEmpty());
  EXPECT_EQ(engine.position, 30);
  client->call(kPlayer, "PlayPause");
  EXPECT_EQ(engine.playState, PlayState::Paused);
  client->call(kPlayer, "Play");
  EXPECT_EQ(engine.position, 30);
  EXPECT_TRUE(engine.calls.filter("setFileName").isEmpty());
  client->call(kPlayer, "Stop");
  EXPECT_EQ(engine.playState, PlayState::Stopped);
  EXPECT_EQ(engine.calls.filter("stop()").size(), 1);
  client->call(kPlayer, "PlayPause");  // after a stop: the entry from its start
  EXPECT_EQ(engine.calls.filter("setFileName").last(), "setFileName(/m/a.mp3)");
  // A PlayPause after Stop reloads entry 0 and starts at 0 instead of 30.
  EXPECT_EQ(engine.position, 0);
}

TEST_F(MprisBus, PropertiesReadWriteAndChangeSignals) {
  EXPECT_EQ(client->get(kPlayer, "PlaybackStatus"), QVariant("Stopped"));
  // With nothing loaded the track id is the kNoTrack path.
  EXPECT_EQ(trackIdOf(client->metadata()), MprisPlayer::kNoTrack);
  // Nothing loaded, so nothing to seek in; CanGoNext is still true with three entries.
  EXPECT_EQ(client->get(kPlayer, "CanSeek"), QVariant(false));
  EXPECT_EQ(client->get(kPlayer, "CanGoNext"), QVariant(true));
  EXPECT_EQ(client->get(kPlayer, "CanControl"), QVariant(true));
  // The rate range matches the three speeds tested below: 0.5, 1 and 2.
  EXPECT_EQ(client->get(kPlayer, "MinimumRate"), QVariant(0.5));
  EXPECT_EQ(client->get(kPlayer, "MaximumRate"), QVariant(2.0));

  // Seconds in the engine; Metadata gives microseconds, so 61.5 s becomes 61500000.
  engine.duration = 61.5;
  // From entry 0, Next loads entry 1, b.mp3.
  client->call(kPlayer, "Next");
  const QVariantMap m = client->metadata();
  const QString id = trackIdOf(m);
  // The id must be a valid object path: one or more /element parts of letters, digits and
  // underscores, with no trailing slash.
  EXPECT_TRUE(QRegularExpression("^(/[A-Za-z0-9_]+)+$").match(id).hasMatch()) << id.toStdString();
  EXPECT_EQ(m.value("mpris:length").toLongLong(), 61500000);
  EXPECT_EQ(m.value("xesam:title"), QVariant("b.mp3"));
  // A file URL of the entry's directory and name.
  EXPECT_EQ(m.value("xesam:url"), QVariant("file:///m/b.mp3"));
  EXPECT_EQ(client->get(kPlayer, "CanSeek"), QVariant(true));

  client->settle();
  EXPECT_EQ(client->lastChanged("PlaybackStatus"), QVariant("Playing"));
  EXPECT_TRUE(client->lastChanged("Metadata").isValid());
  // No PropertiesChanged may carry Position; jumps are reported with Seeked instead, as the later
  // tests check.
  for (const QVariantMap& change : client->recorder.changes) EXPECT_FALSE(change.contains("Position"));

  // Volume: mpv's and PulseAudio's cubic scale, v being a gain of v^3
  // (60 log10 v dB), so half way on a slider is -18 dB, not -50 dB.
  struct { int engineVolume; double mpris; } read[] = {
      {0, 1.0}, {-1806, 0.5}, {-3612, 0.25}, {-6000, 0.1}, {-10000, 0.0}};
  // The engine's volume is in hundredths of a dB: v = 0.5 gives 60 log10 0.5 = -18.06 dB, stored
  // as -1806; 0 is full and -10000 the floor, read as 0.0.
  for (const auto& r : read) {
    engine.volume = r.engineVolume;
    EXPECT_NEAR(client->get(kPlayer, "Volume").toDouble(), r.mpris, 0.0005) << r.engineVolume;
  }
  struct { double mpris; int engineVolume; } written[] = {
      {0.5, -1806}, {0.25, -3612}, {1.5, 0}, {1.0, 0}, {0.0, -10000}, {0.01, -10000}, {-1.0, -10000}};
  for (const auto& w : written) {
    ASSERT_TRUE(client->set("Volume", w.mpris));
    EXPECT_EQ(engine.volume, w.engineVolume) << w.mpris;
  }
  // The window's steps stay 5 dB on the engine's scale.
  ASSERT_TRUE(client->set("Volume", 0.5));
  core.transport().volumeUp();
  // volumeUp adds 500 (5 dB): -1806 + 500 = -1306, read back as 10^(-13.06/60) ≈ 0.6059.
  EXPECT_EQ(engine.volume, -1306);
  EXPECT_NEAR(client->get(kPlayer, "Volume").toDouble(), 0.6059, 0.0005);
  ASSERT_TRUE(client->set("Volume", 1.5));
  client->settle();
  // The changed value is the clamped 1.0, not the 1.5 asked for.
  EXPECT_EQ(client->lastChanged("Volume"), QVariant(1.0));

  // Rate: the three speeds.
  struct { double asked, set; } rates[] = {{2.0, 2.0}, {0.6, 0.5}, {1.2, 1.0}, {1.5, 2.0}};
  for (const auto& r : rates) {
    ASSERT_TRUE(client->set("Rate", r.asked));
    // The expected text is built with the same QString::arg, so 2.0 is written as 2 on both sides.
    EXPECT_EQ(engine.calls.filter("setRate").last(), QString("setRate(%1)").arg(r.set)) << r.asked;
    EXPECT_EQ(client->get(kPlayer, "Rate"), QVariant(r.set));
  }

  // LoopStatus follows Loop both ways.
  ASSERT_TRUE(client->set("LoopStatus", QString("Track")));
  EXPECT_TRUE(core.state.loopMode.get());
  // Set still succeeds with a reply; only the mode stays as it was.
  ASSERT_TRUE(client->set("LoopStatus", QString("Playlist")));  // no such mode: unchanged
  EXPECT_TRUE(core.state.loopMode.get());
  // Changed in core state directly, not over the bus, yet the change must still reach the client
  // as a signal.
  core.state.loopMode = false;
  EXPECT_EQ(client->get(kPlayer, "LoopStatus"), QVariant("None"));
  client->settle();
  EXPECT_EQ(client->lastChanged("LoopStatus"), QVariant("None"));

  // An emptied playlist can go nowhere.
  core.state.trackNames.clear();
  core.state.trackDirs.clear();
  EXPECT_EQ(client->get(kPlayer, "CanGoNext"), QVariant(false));
  client->settle();
  // Previous is signalled as changed too, even though only CanGoNext was read.
  EXPECT_EQ(client->lastChanged("CanGoPrevious"), QVariant(false));
}

TEST_F(MprisBus, SeekAndSetPositionJumpAndSaySo) {
  engine.duration = 100;
  client->call(kPlayer, "Next");
  const QString id = trackIdOf(client->metadata());
  engine.position = 10;
  // 10 s in the engine reads as 10000000 microseconds.
  EXPECT_EQ(client->get(kPlayer, "Position"), QVariant(qlonglong(10000000)));

  // Seek is relative: 10 s + 5 s = 15 s.
  client->call(kPlayer, "Seek", {qlonglong(5000000)});
  EXPECT_EQ(engine.position, 15);
  // 15 s - 60 s = -45 s, clamped to 0.
  client->call(kPlayer, "Seek", {qlonglong(-60000000)});  // before the start: the start
  EXPECT_EQ(engine.position, 0);
  // SetPosition is absolute, and only for the track id currently in Metadata.
  client->call(kPlayer, "SetPosition", {QVariant::fromValue(QDBusObjectPath(id)), qlonglong(42000000)});
  EXPECT_EQ(engine.position, 42);
  client->call(kPlayer, "SetPosition",
               {QVariant::fromValue(QDBusObjectPath("/org/tunorama/Track/9999")), qlonglong(7000000)});
  EXPECT_EQ(engine.position, 42);  // a stale track id is ignored
  // 101 s is past the 100 s duration, so the call changes nothing.
  client->call(kPlayer, "SetPosition", {QVariant::fromValue(QDBusObjectPath(id)), qlonglong(101000000)});
  EXPECT_EQ(engine.position, 42);  // past the end is ignored
  client->settle();
  // Only the three jumps that took effect send Seeked, each with the new position; ignored calls
  // send none.
  EXPECT_EQ(client->recorder.seeks, QList<qlonglong>({15000000, 0, 42000000}));

  // From 42 s, 42 + 90 = 132 s is past the 100 s end, so playback moves from entry 1 to entry 2.
  client->call(kPlayer, "Seek", {qlonglong(90000000)});  // past the end: on to the next entry
  EXPECT_EQ(engine.calls.filter("setFileName").last(), "setFileName(/m/c.mp3)");
}

// Loop sending playback back to Select Start and a drag of Progress are
// jumps too.
TEST_F(MprisBus, SeekedOnALoopJumpAndAProgressDrag) {
  engine.duration = 30;
  // Loads entry 1 with a 30 s duration.
  client->call(kPlayer, "Next");
  engine.deliverNotifications();
  // A selection from 5 s to 20 s, with loop on.
  core.state.selStart.set(5);
  core.state.selEnd.set(20);
  core.state.loopMode = true;
  // Just past the selection's end, so the next tick sends playback back to 5 s.
  engine.position = 20.2;
  core.tick().onTick();
  EXPECT_EQ(engine.position, 5);
  // A Progress drag to 12 s, applied by seekFromProgress.
  core.state.progress.set(12);
  core.tick().seekFromProgress();
  client->settle();
  EXPECT_TRUE(client->recorder.seeks.contains(5000000));
  // The drag is the last jump, so its Seeked comes last.
  EXPECT_EQ(client->recorder.seeks.last(), 12000000);
}

TEST_F(MprisBus, OpenUriTakesLocalFilesOnly) {
  TempDir dir;
  // A space, # and % must all be percent-encoded in a file URL, so this name checks that OpenUri
  // decodes the path before looking for the file.
  const QString song = dir.file("new #1 100%.mp3");
  ASSERT_TRUE(test::writeBytes(song, "x"));
  struct {
    QString uri;
    bool accepted;
  } cases[] = {
      {"http://example.org/a.mp3", false},
      {"file://otherhost" + song, false},
      {QUrl::fromLocalFile(dir.file("missing.mp3")).toString(), false},
      {QUrl::fromLocalFile(dir.path()).toString(), false},
      {"not a uri", false},
      {QUrl::fromLocalFile(song).toString(), true},
  };
  // Refused URIs give an error reply; only a local file that exists and is not a directory is
  // accepted.
  for (const auto& c : cases) {
    const QDBusMessage r = client->call(kPlayer, "OpenUri", {c.uri});
    EXPECT_EQ(r.type() == QDBusMessage::ReplyMessage, c.accepted) << c.uri.toStdString();
    if (!c.accepted) {
      // Each refusal is reported as InvalidArgs.
      EXPECT_EQ(r.errorName(), "org.freedesktop.DBus.Error.InvalidArgs");
    }
  }
  // Only the accepted URI is appended: 3 + 1 = 4 entries, the new one at index 3.
  ASSERT_EQ(core.state.trackNames.size(), 4);
  EXPECT_EQ(core.state.trackPath(3), song);
  EXPECT_EQ(core.state.selectedTrack.get(), 3);
  EXPECT_EQ(engine.calls.filter("setFileName").last(), "setFileName(" + song + ")");
  // The opened file is selected and played at once.
  EXPECT_EQ(engine.playState, PlayState::Playing);
}

// A second start with files hands them over, says what it skipped and ends.
TEST_F(MprisBus, ASecondStartHandsItsFilesOverAndExits) {
  TempDir dir;
  ASSERT_TRUE(test::writeBytes(dir.file("one.mp3"), "x"));
  // The playlist names sub/two.ogg relative to its own directory; that file is never written, yet
  // it is added, unlike missing.mp3 given directly.
  ASSERT_TRUE(test::writeBytes(dir.file("list.m3u"), "#EXTM3U\nsub/two.ogg\n"));
  QProcess second;
  // Relative arguments are resolved against this directory, as the full paths expected below show.
  second.setWorkingDirectory(dir.path());
  second.start(QStringLiteral(TUNORAMA_BINARY),
               {"one.mp3", "http://example.org/x.mp3", "missing.mp3", "list.m3u"});
  // The second start must end by itself; this process's service already holds the player name.
  ASSERT_TRUE(runUntil([&] { return second.state() == QProcess::NotRunning; }));
  EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(second.exitCode(), 0);
  const QString err = QString::fromLocal8Bit(second.readAllStandardError());
  EXPECT_TRUE(err.contains("skipped http://example.org/x.mp3")) << err.toStdString();
  EXPECT_TRUE(err.contains("missing.mp3: no such file")) << err.toStdString();
  // 3 entries + one.mp3 + sub/two.ogg = 5; the http URL and missing.mp3 are skipped.
  ASSERT_EQ(core.state.trackNames.size(), 5);
  EXPECT_EQ(core.state.trackPath(3), dir.file("one.mp3"));
  EXPECT_EQ(core.state.trackPath(4), dir.file("sub/two.ogg"));
  // The first handed-over file is the one played.
  EXPECT_EQ(engine.calls.filter("setFileName").last(), "setFileName(" + dir.file("one.mp3") + ")");
  // The hand-over also brings the running player up once.
  EXPECT_EQ(raised, 1);
}

// OpenFiles takes full paths; a relative one is refused on its own and the
// rest of the call goes on.
TEST_F(MprisBus, OpenFilesRefusesARelativePathAndGoesOnWithTheOthers) {
  TempDir dir;
  ASSERT_TRUE(test::writeBytes(dir.file("one.mp3"), "x"));
  ASSERT_TRUE(test::writeBytes(dir.file("two.mp3"), "x"));
  // OpenFiles is on the instance interface, at the same object path as MPRIS.
  const QDBusMessage reply =
      client->call(kInstanceInterface, "OpenFiles",
                   {QStringList{"music/song.mp3", dir.file("one.mp3"), "", "./two.mp3", dir.file("two.mp3")}});
  ASSERT_EQ(reply.type(), QDBusMessage::ReplyMessage) << reply.errorMessage().toStdString();
  const QStringList refused = reply.arguments().value(0).toStringList();
  // Refusals keep input order, each as the path followed by ": not a full path"; the empty path
  // gives just that suffix.
  EXPECT_EQ(refused, (QStringList{"music/song.mp3: not a full path", ": not a full path", "./two.mp3: not a full path"}));
  // Only the two full paths are added: 3 + 2 = 5.
  ASSERT_EQ(core.state.trackNames.size(), 5);
  EXPECT_EQ(core.state.trackPath(3), dir.file("one.mp3"));
  EXPECT_EQ(core.state.trackPath(4), dir.file("two.mp3"));
}

// The same interfaces over libmpv, with a file it really plays.
TEST(MprisRealEngine, MethodsAndPropertiesWithAGeneratedFile) {
  test::ensureApp();
  ASSERT_TRUE(QDBusConnection::sessionBus().isConnected());
  const auto file = test::cachedMedia("wav", 10.0);
  ASSERT_TRUE(file.has_value());
  test::RealPlayer player;
  // Unlike the fixture tests, which call tick() by hand, this one starts the core's scheduler.
  player.core->scheduler().start();
  MprisPlayer mpris(*player.core);
  // Empty hooks: no Raise, Quit or OpenFiles handling is exercised here.
  MprisService service(mpris, {});
  ASSERT_TRUE(service.registerOn(QDBusConnection::sessionBus()));
  Client client(service.serviceName());

  const QDBusMessage opened = client.call(kPlayer, "OpenUri", {QUrl::fromLocalFile(*file).toString()});
  ASSERT_EQ(opened.type(), QDBusMessage::ReplyMessage) << opened.errorMessage().toStdString();
  // PlaybackStatus is Playing as soon as OpenUri returns, before mpv reports the file's length.
  EXPECT_EQ(client.get(kPlayer, "PlaybackStatus"), QVariant("Playing"));
  // mpv opens the file after the call has returned, maybe while the client
  // is still waiting for the answer above; the file's facts come then, and
  // the player says so with the length in the changed Metadata.
  ASSERT_TRUE(runUntil([&] { return client.metadata().value("mpris:length").toLongLong() > 0; }));
  client.settle();
  QVariantMap changedMetadata;
  // The Metadata in a signal also comes as a QDBusArgument, streamed into a map like the Get
  // result.
  client.lastChanged("Metadata").value<QDBusArgument>() >> changedMetadata;
  EXPECT_GT(changedMetadata.value("mpris:length").toLongLong(), 0);
  const QVariantMap m = client.metadata();
  // Over 2 s, for a file generated as 10 s long.
  EXPECT_GT(m.value("mpris:length").toLongLong(), 2000000);
  EXPECT_EQ(m.value("xesam:title"), QVariant(QFileInfo(*file).fileName()));

  client.call(kPlayer, "SetPosition", {QVariant::fromValue(QDBusObjectPath(trackIdOf(m))), qlonglong(1500000)});
  // mpv seeks after the call returns, so the position is waited for.
  EXPECT_TRUE(runUntil([&] { return client.get(kPlayer, "Position").toLongLong() >= 1500000; }));
  ASSERT_TRUE(client.set("Volume", 0.5));
  // The same cubic mapping as with the recording engine: 0.5 gives -1806.
  EXPECT_EQ(player.engine->getVolume(), -1806);
  ASSERT_TRUE(client.set("Rate", 0.5));
  EXPECT_EQ(client.get(kPlayer, "Rate"), QVariant(0.5));
  client.call(kPlayer, "Pause");
  EXPECT_EQ(client.get(kPlayer, "PlaybackStatus"), QVariant("Paused"));
  client.call(kPlayer, "PlayPause");
  EXPECT_EQ(client.get(kPlayer, "PlaybackStatus"), QVariant("Playing"));
  client.settle();
  // The SetPosition above must end in a Seeked, which may arrive late with mpv.
  EXPECT_TRUE(runUntil([&] { return !client.recorder.seeks.isEmpty(); }));
  EXPECT_EQ(client.lastChanged("PlaybackStatus"), QVariant("Playing"));
}

// Metadata carries the file's own tags as libmpv reads them, whatever the
// container calls them, and the file name where there is no title.
TEST(MprisRealEngine, MetadataCarriesTheFilesOwnTags) {
  test::ensureApp();
  ASSERT_TRUE(QDBusConnection::sessionBus().isConnected());
  TempDir dir;
  struct Case {
    const char* source;  // generated media to tag
    const char* file;
    QStringList tags;    // title, artist, album given to ffmpeg (empty: none)
    const char* title;
    const char* artist;  // nullptr: no xesam:artist
    const char* album;
  } cases[] = {
      {"mp3", "tagged.mp3", {"Süße Nacht", "Die Band", "Das Album"}, "Süße Nacht", "Die Band", "Das Album"},
      {"mkv", "tagged.mkv", {"A Film", "Someone", "Collected"}, "A Film", "Someone", "Collected"},
      {"mp3", "title-only.mp3", {"Only A Title", "", ""}, "Only A Title", nullptr, nullptr},
      {"wav", "plain.wav", {}, "plain.wav", nullptr, nullptr},
  };
  test::RealPlayer player;
  player.core->scheduler().start();
  MprisPlayer mpris(*player.core);
  MprisService service(mpris, {});
  ASSERT_TRUE(service.registerOn(QDBusConnection::sessionBus()));
  Client client(service.serviceName());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const auto source = test::cachedMedia(QString::fromLatin1(c.source), 3.0);
    ASSERT_TRUE(source.has_value());
    // Quiet output, overwrite without asking, and read the cached source.
    QStringList args = {"-v", "error", "-y", "-i", *source};
    const char* keys[] = {"title", "artist", "album"};
    for (int i = 0; i < c.tags.size(); ++i) {
      // Only non-empty tags become -metadata key=value options, so title-only.mp3 gets no artist
      // or album.
      if (!c.tags[i].isEmpty()) args << "-metadata" << QStringLiteral("%1=%2").arg(keys[i], c.tags[i]);
    }
    // Stream copy: the tags change, the audio is not re-encoded.
    args << "-c" << "copy" << dir.file(c.file);
    ASSERT_EQ(QProcess::execute("ffmpeg", args), 0);

    const QDBusMessage opened = client.call(kPlayer, "OpenUri", {QUrl::fromLocalFile(dir.file(c.file)).toString()});
    ASSERT_EQ(opened.type(), QDBusMessage::ReplyMessage) << opened.errorMessage().toStdString();
    // Opened once it has a length: until then it has none, nor any tags.
    ASSERT_TRUE(runUntil([&] { return client.metadata().value("mpris:length").toLongLong() > 0; }));
    const QVariantMap m = client.metadata();
    EXPECT_EQ(m.value("xesam:title").toString(), QString::fromUtf8(c.title));
    if (c.artist) {
      // xesam:artist is a list of strings, here with one name.
      EXPECT_EQ(m.value("xesam:artist").toStringList(), QStringList{QString::fromUtf8(c.artist)});
    } else {
      EXPECT_FALSE(m.contains("xesam:artist"));
    }
    // An absent album reads as an empty string.
    EXPECT_EQ(m.value("xesam:album").toString(), c.album ? QString::fromUtf8(c.album) : QString());
    // The length comes in microseconds; the generated source is 3 s long.
    EXPECT_NEAR(m.value("mpris:length").toLongLong() / 1e6, 3.0, 0.2);
  }
}

// The program itself, as a media key or playerctl drives it: a pause at 5 s
// holds the place, and play goes on from there.
TEST(MprisProgram, PauseAtFiveSecondsThenPlayGoesOnFromThere) {
  test::ensureApp();
  ASSERT_TRUE(QDBusConnection::sessionBus().isConnected());
  const auto file = test::cachedMedia("wav", 20.0);
  ASSERT_TRUE(file.has_value());
  TempDir dir;
  ASSERT_TRUE(test::markSeen(dir.path()));
  // The real binary with the file as its argument, started in dir.
  auto program = test::startProgram(QStringLiteral(TUNORAMA_BINARY), dir.path(), {*file});
  // Addresses the fixed MPRIS name, which the started program registers.
  Client client(kMprisService);
  ASSERT_TRUE(runUntil([&] { return client.get(kPlayer, "PlaybackStatus") == QVariant("Playing"); }));
  // Position is in microseconds.
  auto seconds = [&] { return client.get(kPlayer, "Position").toLongLong() / 1e6; };
  ASSERT_TRUE(runUntil([&] { return seconds() >= 5.0; }));

  client.call(kPlayer, "Pause");
  EXPECT_EQ(client.get(kPlayer, "PlaybackStatus"), QVariant("Paused"));
  // The place held by Pause, at least 5 s in.
  const double held = seconds();
  EXPECT_GE(held, 5.0);
  test::runFor(1000);
  // Over one second of waiting, a paused position may move by no more than 0.2 s.
  EXPECT_NEAR(seconds(), held, 0.2) << "the position ran on while paused";
  EXPECT_EQ(client.get(kPlayer, "PlaybackStatus"), QVariant("Paused"));

  client.call(kPlayer, "Play");
  EXPECT_EQ(client.get(kPlayer, "PlaybackStatus"), QVariant("Playing"));
  EXPECT_GE(seconds(), held - 0.2);
  // Play must go on from about the held place, not from 0 or far ahead.
  EXPECT_LT(seconds(), held + 1.0) << "playback went back to the start or jumped";
  // And then playback actually advances.
  EXPECT_TRUE(runUntil([&] { return seconds() > held + 0.5; }));

  client.call(kRoot, "Quit");
  EXPECT_TRUE(program->waitForFinished(test::kDeadlineMs));
  // Quit over D-Bus ends the program with exit code 0.
  EXPECT_EQ(program->exitCode(), 0);
}

}  // namespace
}  // namespace tunorama

#include "mpris_test.moc"
