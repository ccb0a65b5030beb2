// SPDX-License-Identifier: GPL-3.0-or-later
// The program's starts on a private session bus (run under dbus-run-session),
// each the real binary: --help and --version, one player however close
// together two starts come, a hand-over without a display, a hand-over to a
// player that is held up, and a start without files.
#include "desktop/mprisservice.h"
#include "support/eventloop.h"
#include "support/media.h"
#include "support/programprocess.h"
#include "support/testutil.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QThread>
#include <QUrl>
#include <gtest/gtest.h>
#include <signal.h>

#include <memory>
#include <vector>

namespace tunorama {
namespace {

using test::runUntil;
using test::startProgram;
using test::TempDir;

const QString kBinary = QStringLiteral(TUNORAMA_BINARY);
const QString kPlayer = QStringLiteral("org.mpris.MediaPlayer2.Player");

QDBusConnection bus() { return QDBusConnection::sessionBus(); }

// The Tunorama players on the bus, by their MPRIS names.
QStringList players() {
  QStringList out;
  for (const QString& name : bus().interface()->registeredServiceNames().value()) {
    if (name == kMprisService || name.startsWith(kMprisService + ".instance")) out << name;
  }
  return out;
}

QDBusMessage call(const QString& service, const QString& interface, const QString& method,
                  const QVariantList& args = {}) {
  QDBusMessage m = QDBusMessage::createMethodCall(service, kMprisPath, interface, method);
  m.setArguments(args);
  return bus().call(m, QDBus::Block, test::kDeadlineMs);
}

// The path of the file the player under service has open.
QString playing(const QString& service) {
  const QDBusMessage r = call(service, "org.freedesktop.DBus.Properties", "Get", {kPlayer, "Metadata"});
  QVariantMap m;
  r.arguments().value(0).value<QDBusVariant>().variant().value<QDBusArgument>() >> m;
  return QUrl(m.value("xesam:url").toString()).toLocalFile();
}

// Every entry of the player's playlist, from the current one backwards with
// Previous until it comes round again (at most `atMost`).
QStringList entries(const QString& service, int atMost = 6) {
  QStringList out;
  const QString first = playing(service);
  out << first;
  for (int i = 0; i < atMost; ++i) {
    call(service, kPlayer, "Previous");
    const QString now = playing(service);
    if (now == first) break;
    out << now;
  }
  return out;
}

bool ended(QProcess& p) { return runUntil([&] { return p.state() == QProcess::NotRunning; }); }

// Ends the player under service as its window's close does.
void quit(const QString& service, QProcess& p) {
  call(service, "org.mpris.MediaPlayer2", "Quit");
  EXPECT_TRUE(ended(p));
}

class SecondStart : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { test::ensureApp(); }
  void SetUp() override {
    ASSERT_TRUE(bus().isConnected()) << "run under dbus-run-session";
    ASSERT_TRUE(players().isEmpty()) << "a player of an earlier test is still running";
    ASSERT_TRUE(test::markSeen(dir.path()));
    a = test::cachedMedia("wav", 30.0).value_or(QString());
    b = test::cachedMedia("mp3", 30.0).value_or(QString());
    ASSERT_FALSE(a.isEmpty() || b.isEmpty());
  }
  void TearDown() override {
    for (auto& p : started) {
      if (p->state() != QProcess::NotRunning) {
        ::kill(pid_t(p->processId()), SIGCONT);
        p->kill();
        p->waitForFinished();
      }
    }
  }
  QProcess& start(const QStringList& args, const QString& in = {}, const QStringList& unset = {}) {
    started.push_back(startProgram(kBinary, in.isEmpty() ? dir.path() : in, args, unset));
    return *started.back();
  }
  // Waits for the one player to show on the bus with a file open.
  QString thePlayer() {
    EXPECT_TRUE(runUntil([] { return players().size() == 1; }));
    const QString service = players().value(0);
    EXPECT_TRUE(runUntil([&] { return !playing(service).isEmpty(); }));
    return service;
  }

  TempDir dir;
  QString a, b;
  std::vector<std::unique_ptr<QProcess>> started;
};

// --help and --version answer without a display and start no player.
TEST_F(SecondStart, HelpAndVersionPrintAndEndWithoutADisplay) {
  struct Case {
    QStringList args;
    const char* printed;
  } cases[] = {
      {{"--help"}, "Usage: tunorama [FILE...]"},
      {{"-h"}, "Usage: tunorama [FILE...]"},
      {{"some.mp3", "--help"}, "Usage: tunorama [FILE...]"},
      {{"--version"}, "tunorama " TUNORAMA_VERSION_TEXT "\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args.join(' ').toStdString());
    QProcess& p = start(c.args, {}, {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"});
    ASSERT_TRUE(ended(p));
    EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(p.exitCode(), 0);
    const QString out = QString::fromLocal8Bit(p.readAllStandardOutput());
    EXPECT_TRUE(out.startsWith(QString::fromUtf8(c.printed))) << out.toStdString();
    EXPECT_TRUE(players().isEmpty());
  }
}

// Two starts close together: the first to claim the name is the player,
// the other hands its file over; never two players.
TEST_F(SecondStart, TwoStartsAtOnceMakeOnePlayerWithBothFiles) {
  for (const int gapMs : {0, 30, 60}) {
    SCOPED_TRACE(gapMs);
    QProcess& first = start({a});
    if (gapMs > 0) QThread::msleep(gapMs);
    QProcess& second = start({b});
    // One of them ends at once, having handed its file over.
    ASSERT_TRUE(runUntil([&] {
      return first.state() == QProcess::NotRunning || second.state() == QProcess::NotRunning;
    }));
    QProcess& gone = first.state() == QProcess::NotRunning ? first : second;
    QProcess& player = &gone == &first ? second : first;
    EXPECT_EQ(gone.exitCode(), 0) << gone.readAllStandardError().toStdString();
    const QString service = thePlayer();
    // Both files are in its playlist, the one handed over playing.
    ASSERT_TRUE(runUntil([&] { return playing(service) == (&gone == &first ? a : b); }));
    QStringList both = entries(service);
    both.sort();
    QStringList expected{a, b};
    expected.sort();
    EXPECT_EQ(both, expected);
    EXPECT_EQ(players().size(), 1);
    quit(service, player);
    ASSERT_TRUE(runUntil([] { return players().isEmpty(); }));
  }
}

// A hand-over needs no display: the second start makes no GUI at all.
TEST_F(SecondStart, AHandOverWorksWithoutADisplay) {
  QProcess& player = start({a});
  const QString service = thePlayer();
  QProcess& second = start({b}, {}, {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"});
  ASSERT_TRUE(ended(second));
  EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(second.exitCode(), 0) << second.readAllStandardError().toStdString();
  EXPECT_TRUE(runUntil([&] { return playing(service) == b; }));
  quit(service, player);
}

// A player held up (stopped) past the hand-over's deadline: the second start
// says the files were not taken and ends with 1; the player, once going
// again, drops the late call, so a retry adds the file once.
TEST_F(SecondStart, AHandOverThatComesLateIsDroppedAndARetryAddsTheFileOnce) {
  QProcess& player = start({a});
  const QString service = thePlayer();
  ASSERT_EQ(::kill(pid_t(player.processId()), SIGSTOP), 0);
  QProcess& second = start({b});
  ASSERT_TRUE(runUntil([&] { return second.state() == QProcess::NotRunning; }, 30000));
  EXPECT_EQ(second.exitCode(), 1);
  EXPECT_TRUE(second.readAllStandardError().contains("did not take the files"));
  ASSERT_EQ(::kill(pid_t(player.processId()), SIGCONT), 0);
  EXPECT_EQ(entries(service), QStringList{a});

  QProcess& retry = start({b});
  ASSERT_TRUE(ended(retry));
  EXPECT_EQ(retry.exitCode(), 0);
  EXPECT_TRUE(runUntil([&] { return playing(service) == b; }));
  EXPECT_EQ(entries(service), (QStringList{b, a}));
  quit(service, player);
}

// Without files: a start in the running player's directory brings it up and
// ends; one in another directory is a player of its own.
TEST_F(SecondStart, WithoutFilesTheSameDirectoryRaisesAnotherStartsItsOwn) {
  QProcess& player = start({a});
  const QString service = thePlayer();
  // Qt's own options name no files.
  QProcess& same = start({"-platform", "offscreen", "-reverse"});
  ASSERT_TRUE(ended(same));
  EXPECT_EQ(same.exitCode(), 0);
  EXPECT_FALSE(same.readAllStandardError().contains("skipped"));
  EXPECT_EQ(players(), QStringList{service});
  EXPECT_EQ(entries(service), QStringList{a});

  TempDir other;
  ASSERT_TRUE(test::markSeen(other.path()));
  QProcess& own = start({}, other.path());
  ASSERT_TRUE(runUntil([] { return players().size() == 2; }));
  EXPECT_EQ(own.state(), QProcess::Running);
  QString second;
  for (const QString& p : players()) {
    if (p != service) second = p;
  }
  // A start without files in that other directory brings that one up.
  QProcess& again = start({}, other.path());
  ASSERT_TRUE(ended(again));
  EXPECT_EQ(again.exitCode(), 0);
  EXPECT_EQ(players().size(), 2);
  quit(second, own);
  quit(service, player);
}

}  // namespace
}  // namespace tunorama
