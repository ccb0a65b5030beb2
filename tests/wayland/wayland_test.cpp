// SPDX-License-Identifier: GPL-3.0-or-later
// The whole program as a native Wayland client (Qt's wayland platform under a
// headless weston): the window shows, a song plays through the real engine,
// a dialog and a message box come up as windows of their own, the strips the
// sing-along view's wipe puts straight into the window's buffer add up to the
// picture the view paints whole, and the
// compositor's close (the close box) ends the real program with status 0
// after its files are written.
//
// The test program runs itself as the child for the close: `--as-program DIR
// SONG` starts the whole program in DIR, plays SONG and, once it plays, asks
// its window to close the way the compositor's close request does. On the
// session bus the test runs under, a second start with no display at all
// hands a file to the real program running as a Wayland client, and the
// desktop's media controls see it play and end it.
#include "app/playercore.h"
#include "support/eventloop.h"
#include "support/messageboxes.h"
#include "support/testutil.h"
#include "support/media.h"
#include "support/watchdog.h"
#include "support/windowprogram.h"
#include "shell/application.h"
#include "ui/controlnames.h"
#include "ui/mainwindow.h"
#include "ui/playerbox.h"
#include "ui/singview.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QBackingStore>
#include <QCheckBox>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusInterface>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QTimer>
#include <QWindow>
#include <QtTest>

#include <cstdio>

using namespace tunorama;
using namespace tunorama::test;

namespace {

bool exposed(const QWidget* w) { return w && w->windowHandle() && w->windowHandle()->isExposed(); }

// The visible top-level window of this title, if any.
QWidget* topLevel(const QString& title) {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->isVisible() && w->windowTitle() == title) return w;
  return nullptr;
}

void addTrack(WindowProgram& p, const QString& path) {
  const QFileInfo f(path);
  p.s().trackNames.append(f.fileName());
  p.s().trackDirs.append(f.absolutePath() + QLatin1Char('/'));
  p.s().storedPlaylist = p.s().playlistPaths();  // as a loaded playlist: the close asks nothing
}

void click(WindowProgram& p, const char* name) {
  QTest::mouseClick(p.child<QAbstractButton>(name), Qt::LeftButton);
}

int runAsProgram(char** argv) {
  QDir::setCurrent(QString::fromLocal8Bit(argv[2]));
  const QString song = QString::fromLocal8Bit(argv[3]);
  RunOptions options;
  options.nullAudio = true;
  options.afterShow = [song](MainWindow& window, PlayerCore& core) {
    core.openFiles({song});
    core.state.storedPlaylist = core.state.playlistPaths();  // nothing to ask at the close
    auto* poll = new QTimer(&window);
    QObject::connect(poll, &QTimer::timeout, &window, [&window, &core, poll] {
      const auto state = core.watchedEngine().getPlayState();
      if (!exposed(&window) || !state || *state != PlayState::Playing) return;
      poll->stop();
      std::printf("playing\n");
      std::fflush(stdout);
      // What the compositor's close request (xdg_toplevel.close) turns into.
      window.windowHandle()->close();
    });
    poll->start(20);
  };
  char* args[] = {argv[0], nullptr};
  return runTunorama(1, args, options);
}

}  // namespace

class WaylandTest : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase();
  void aSongPlaysInAnExposedWindow();
  void aDialogAndAMessageBoxComeUp();
  void aVideoFrameIsDrawn();
  void theSungStripsInTheBufferMakeTheWholePicture();
  void theCloseBoxEndsTheProgramWithItsFilesWritten();
  void aSecondStartHandsItsFileOverTheBus();

 private:
  TempDir wd_{true};
  QString song_;
};

void WaylandTest::initTestCase() {
  QCOMPARE(QGuiApplication::platformName(), QStringLiteral("wayland"));
  song_ = wd_.file(QStringLiteral("song.wav"));
  const auto media = cachedMedia(QStringLiteral("wav"), 20.0);
  QVERIFY(media && QFile::copy(*media, song_));
}

void WaylandTest::aSongPlaysInAnExposedWindow() {
  Watchdog watchdog;
  WindowProgram p;
  QVERIFY(runUntil([&] { return exposed(p.window.get()); }));
  addTrack(p, song_);
  p.s().selectedTrack.set(0);
  click(p, control::kPlay);
  QVERIFY(runUntil([&] { return p.engine.getPlayState() == PlayState::Playing && p.engine.getPosition() > 0.3; }));
  click(p, control::kStop);
  QVERIFY(runUntil([&] { return p.engine.getPlayState() == PlayState::Stopped; }));
}

void WaylandTest::aDialogAndAMessageBoxComeUp() {
  Watchdog watchdog;
  WindowProgram p;
  QVERIFY(runUntil([&] { return exposed(p.window.get()); }));
  addTrack(p, song_);

  click(p, control::kAddFiles);
  QVERIFY(runUntil([] { return exposed(topLevel(QStringLiteral("Add Files"))); }));
  topLevel(QStringLiteral("Add Files"))->close();

  // New asks first; the box is answered only once the compositor shows it.
  const auto answer = answerNextBox(QStringLiteral("No"), [] { return exposed(QApplication::activeModalWidget()); });
  click(p, control::kNewPlaylist);
  QVERIFY(runUntil([&] { return answer->answered; }));
  QVERIFY(!answer->text.isEmpty());
  QCOMPARE(p.s().trackNames.size(), 1);  // No keeps the playlist
}

// A video plays in the program's own player box until a few frames are shown
// with the picture on the screen.
void WaylandTest::aVideoFrameIsDrawn() {
  Watchdog watchdog;
  const QString clip = wd_.file(QStringLiteral("clip.mp4"));
  QVERIFY(makeMedia(clip, 2.0));
  WindowProgram p(true);
  auto* box = p.child<PlayerBox>(control::kVideo);
  QVERIFY(box);
  QVERIFY(runUntil([&] { return exposed(p.window.get()); }));
  addTrack(p, clip);
  p.s().selectedTrack.set(0);
  click(p, control::kPlay);
  QVERIFY(runUntil([&] { return box->framesShown() >= 3 && box->pictureOnScreen(); }));
}

// The wipe's steps write their strips into the buffer the window hands the
// compositor, without a paint event; with the window's decorations drawn by
// the client, the strips must still land on the view.
void WaylandTest::theSungStripsInTheBufferMakeTheWholePicture() {
  Watchdog watchdog;
  const QString song = wd_.file(QStringLiteral("sung.wav"));
  QVERIFY(QFile::copy(song_, song));
  QVERIFY(writeBytes(song + ".krk1", "1\r\n3\r\n"));
  QVERIFY(writeBytes(song + ".krk2", "the first line of the song\r\nthe second line\r\n"));
  QVERIFY(writeBytes(song + ".krk3", "100\r\n300\r\n"));
  WindowProgram p(true);
  QVERIFY(runUntil([&] { return exposed(p.window.get()); }));
  p.s().lrcBesideSongs = false;
  addTrack(p, song);
  QTest::mouseClick(p.child<QCheckBox>(control::kKaraoke), Qt::LeftButton);
  p.s().clickToPlay = true;
  p.s().selectedTrack.set(0);  // plays with its cues
  SingView* view = nullptr;
  for (auto* v : p.window->findChildren<SingView*>())
    if (v->window() == p.window.get()) view = v;
  QVERIFY(view);
  QVERIFY(runUntil([&] { return p.engine.getPosition().value_or(0) > 2.0; }));
  // The headless compositor has no keyboard to give the window: the menu's Pause.
  p.window->findChild<QAction*>(control::kMenuPause)->trigger();
  QVERIFY(runUntil([&] { return p.engine.getPlayState() == PlayState::Paused && !view->wipeRunning(); }));
  QVERIFY(view->wipeSteps() > 0);
  QTest::qWait(50);  // the paused frame is shown

  QBackingStore* store = p.window->backingStore();
  QVERIFY(store && store->paintDevice() && store->paintDevice()->devType() == QInternal::Image);
  const auto* buffer = static_cast<const QImage*>(store->paintDevice());
  const QPoint at = view->mapTo(p.window.get(), QPoint(0, 0)) * buffer->devicePixelRatio();
  const QImage inBuffer =
      buffer->copy(QRect(at, view->size() * buffer->devicePixelRatio())).convertToFormat(QImage::Format_RGB32);
  const QImage whole = view->grab().toImage().convertToFormat(QImage::Format_RGB32);
  QCOMPARE(inBuffer.size(), whole.size());
  QVERIFY2(inBuffer == whole, "the window's buffer differs from the view's own picture");
}

void WaylandTest::theCloseBoxEndsTheProgramWithItsFilesWritten() {
  TempDir dir;
  QVERIFY(writeBytes(dir.file("used1ce"), "7C0FFEE\r\n"));  // no Welcome window in the way
  QVERIFY(QFile::copy(song_, dir.file("song.wav")));
  QProcess child;
  child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  child.start(QCoreApplication::applicationFilePath(), {"--as-program", dir.path(), dir.file("song.wav")});
  QVERIFY(child.waitForFinished(60000));
  QVERIFY(child.readAllStandardOutput().contains("playing\n"));
  QCOMPARE(child.exitStatus(), QProcess::NormalExit);
  QCOMPARE(child.exitCode(), 0);
  QVERIFY(QFile::exists(dir.file("lastdir.ini")));
  QVERIFY(QFile::exists(dir.file("lastfile.ini")));
}

void WaylandTest::aSecondStartHandsItsFileOverTheBus() {
  QDBusConnection bus = QDBusConnection::sessionBus();
  if (!bus.isConnected()) QSKIP("no session bus");
  const QString mpris = QStringLiteral("org.mpris.MediaPlayer2.tunorama");
  QVERIFY(!bus.interface()->isServiceRegistered(mpris));
  TempDir dir;
  QVERIFY(writeBytes(dir.file("used1ce"), "7C0FFEE\r\n"));
  QVERIFY(QFile::copy(song_, dir.file("song.wav")));
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("TUNORAMA_AO"), QStringLiteral("null"));
  QProcess player;
  player.setProcessEnvironment(env);
  player.setWorkingDirectory(dir.path());
  player.setProcessChannelMode(QProcess::ForwardedChannels);
  player.start(QStringLiteral(TUNORAMA_BINARY), {});
  QVERIFY(runUntil([&] { return bus.interface()->isServiceRegistered(mpris).value(); }, 30000));

  // The second start needs no display: no X, no Wayland, no platform.
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) env.remove(QLatin1String(name));
  QProcess second;
  second.setProcessEnvironment(env);
  second.setWorkingDirectory(dir.path());
  second.setProcessChannelMode(QProcess::ForwardedChannels);
  second.start(QStringLiteral(TUNORAMA_BINARY), {dir.file("song.wav")});
  QVERIFY(second.waitForFinished(30000));
  QCOMPARE(second.exitCode(), 0);

  QDBusInterface controls(mpris, QStringLiteral("/org/mpris/MediaPlayer2"),
                          QStringLiteral("org.mpris.MediaPlayer2.Player"), bus);
  QVERIFY(runUntil([&] { return controls.property("PlaybackStatus").toString() == u"Playing"; }));
  QDBusInterface app(mpris, QStringLiteral("/org/mpris/MediaPlayer2"), QStringLiteral("org.mpris.MediaPlayer2"), bus);
  app.call(QStringLiteral("Quit"));
  QVERIFY(player.waitForFinished(30000));
  QCOMPARE(player.exitStatus(), QProcess::NormalExit);
  QCOMPARE(player.exitCode(), 0);
  QVERIFY(QFile::exists(dir.file("lastdir.ini")));
}

int main(int argc, char** argv) {
  if (argc == 4 && qstrcmp(argv[1], "--as-program") == 0) return runAsProgram(argv);
  QApplication app(argc, argv);
  WaylandTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "wayland_test.moc"
