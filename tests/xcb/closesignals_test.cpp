// SPDX-License-Identifier: GPL-3.0-or-later
// The program as main() builds it, on a real X server, ended from outside:
// SIGTERM and SIGHUP take the close box's path (cues saved, the start-up
// files written, exit status 0), and a SIGKILL with no close at all still
// finds the cue stamped two seconds before in its files.
//
// The test program runs itself as the child: `--as-program DIR SONG` starts
// the whole program in DIR, plays SONG, ticks Karaoke and presses Add, then
// says "stamped" on its standard output.
#include "app/playercore.h"
#include "support/media.h"
#include "support/testutil.h"
#include "shell/application.h"
#include "ui/controlnames.h"
#include "ui/mainwindow.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QThread>
#include <QtTest>

#include <csignal>
#include <cstdio>

using namespace tunorama;
using namespace tunorama::test;

namespace {

int runAsProgram(char** argv) {
  QDir::setCurrent(QString::fromLocal8Bit(argv[2]));
  const QString song = QString::fromLocal8Bit(argv[3]);
  RunOptions options;
  options.nullAudio = true;
  options.afterShow = [song](MainWindow& window, PlayerCore& core) {
    core.openFiles({song});
    auto click = [&window](const char* name) {
      QTest::mouseClick(window.findChild<QAbstractButton*>(QLatin1String(name)), Qt::LeftButton);
    };
    click(control::kKaraoke);    // Karaoke
    click(control::kAddCue);  // Add
    std::printf("stamped\n");
    std::fflush(stdout);
  };
  char* args[] = {argv[0], nullptr};
  return runTunorama(1, args, options);
}

class CloseSignalsTest : public QObject {
  Q_OBJECT
 private slots:
  void termAndHangUpCloseAsTheCloseBoxDoes();
  void aKillTwoSecondsAfterAnAddKeepsTheCue();

 private:
  // Starts the child in dir and waits until it has stamped its cue.
  bool startStamped(QProcess& child, const TempDir& dir);
};

bool CloseSignalsTest::startStamped(QProcess& child, const TempDir& dir) {
  writeBytes(dir.file("used1ce"), "7C0FFEE\r\n");  // no Welcome window in the way
  const auto song = cachedMedia("wav", 20.0);
  if (!song || !QFile::copy(*song, dir.file("song.wav"))) return false;
  child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  child.start(QCoreApplication::applicationFilePath(), {"--as-program", dir.path(), dir.file("song.wav")});
  QByteArray out;
  QElapsedTimer waited;
  waited.start();
  while (!out.contains("stamped\n") && waited.elapsed() < 60000) {
    if (!child.waitForReadyRead(1000) && child.state() != QProcess::Running) return false;
    out += child.readAllStandardOutput();
  }
  return out.contains("stamped\n");
}

void CloseSignalsTest::termAndHangUpCloseAsTheCloseBoxDoes() {
  for (const int signum : {SIGTERM, SIGHUP, SIGINT}) {
    TempDir dir;
    QProcess child;
    QVERIFY(startStamped(child, dir));
    QVERIFY(!QFile::exists(dir.file("lastdir.ini")));
    ::kill(pid_t(child.processId()), signum);
    QVERIFY(child.waitForFinished(60000));
    QCOMPARE(child.exitStatus(), QProcess::NormalExit);
    QCOMPARE(child.exitCode(), 0);
    QCOMPARE(readBytes(dir.file("song.wav.krk2")), std::optional<QByteArray>("Testing 123\r\n"));
    QVERIFY(readBytes(dir.file("song.wav.krk1")).has_value());
    QVERIFY(QFile::exists(dir.file("lastdir.ini")));
    QVERIFY(QFile::exists(dir.file("lastfile.ini")));
  }
}

void CloseSignalsTest::aKillTwoSecondsAfterAnAddKeepsTheCue() {
  TempDir dir;
  QProcess child;
  QVERIFY(startStamped(child, dir));
  QThread::msleep(2000);
  child.kill();
  QVERIFY(child.waitForFinished(60000));
  QCOMPARE(readBytes(dir.file("song.wav.krk2")), std::optional<QByteArray>("Testing 123\r\n"));
  QVERIFY(readBytes(dir.file("song.wav.krk1")).has_value());
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 4 && qstrcmp(argv[1], "--as-program") == 0) return runAsProgram(argv);
  QApplication app(argc, argv);
  CloseSignalsTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "closesignals_test.moc"
