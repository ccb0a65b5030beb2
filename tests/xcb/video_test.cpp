// SPDX-License-Identifier: GPL-3.0-or-later
// The whole program on a real X server (the xcb platform under Xvfb, Mesa's
// software OpenGL), where the player box renders video through mpv's render
// API. Generated videos of the common kinds are opened again and again, mixed
// with audio files, while a watchdog thread checks that the event loop keeps
// answering: a GUI thread that waits on mpv freezes the window for good.
#include "app/playercore.h"
#include "app/session.h"
#include "playback/mpvengine.h"
#include "support/media.h"
#include "support/testutil.h"
#include "support/watchdog.h"
#include "support/windowprogram.h"
#include "ui/controlnames.h"
#include "ui/mainwindow.h"
#include "ui/playerbox.h"
#include "ui/qtservices.h"
#include "ui/videowidget.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QListWidget>
#include <QTimer>
#include <QtTest>

#include <dlfcn.h>

#include <memory>

using namespace tunorama;
using namespace tunorama::test;

namespace {

// Mesa's driver is unloaded when the last GL context goes; the leak checker
// then cannot name the allocations it keeps for the process's lifetime. Once
// a video has loaded it, it stays, and what it keeps is named and suppressed
// like the rest of the GL stack.
void holdDriverLoaded() {
  for (const char* driver : {"/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so"})
    dlopen(driver, RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE);
}

// One run of the program as the application builds it, video box included.
struct Program : WindowProgram {
  Program() : WindowProgram(true), box(qobject_cast<PlayerBox*>(child(control::kVideo))) {}
  PlayerBox* box;
  VideoWidget* video() const { return box ? box->video() : nullptr; }
  void add(const QString& path) {
    const QFileInfo f(path);
    s().trackNames.append(f.fileName());
    s().trackDirs.append(f.absolutePath() + QLatin1Char('/'));
    s().storedPlaylist = s().playlistPaths();  // as a loaded playlist: the close asks nothing
  }
  std::optional<PlayState> playState() { return engine.getPlayState(); }
};

bool waitFor(const std::function<bool()>& cond, int ms = 15000) {
  QElapsedTimer clock;
  clock.start();
  while (!cond()) {
    if (clock.elapsed() > ms) return false;
    QTest::qWait(10);
  }
  return true;
}

// The share of the widget's pixels that are the neutral display's background.
double neutralShare(VideoWidget* w) {
  const QImage image = w->grabFramebuffer().convertToFormat(QImage::Format_RGB32);
  if (image.isNull()) return 0.0;
  int neutral = 0, all = 0;
  for (int y = 0; y < image.height(); y += 4)
    for (int x = 0; x < image.width(); x += 4, ++all)
      if (image.pixel(x, y) == qRgb(24, 26, 32)) ++neutral;
  return all ? double(neutral) / all : 0.0;
}

}  // namespace

class VideoOnX11Test : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase();
  void audioOnlyNeverLoadsOpenGL();
  void opensEveryKindOfVideoWithoutFreezing();
  void audioAfterVideoShowsTheNeutralDisplay();

 private:
  TempDir wd_{true};
  QStringList videos_;
  QStringList audio_;
};

void VideoOnX11Test::initTestCase() {
  QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
  for (const QString& kind : videoKinds()) {
    const QString path = wd_.file(QStringLiteral("clip.") + kind);
    QVERIFY2(makeMedia(path, 2.0), qPrintable(kind));
    videos_ << path;
  }
  for (const char* name : {"song.mp3", "tone.wav"}) {
    QVERIFY(makeMedia(wd_.file(name), 2.0));
    audio_ << wd_.file(name);
  }
}

// Whether any OpenGL driver is mapped into this process.
static bool openGLLoaded() {
  QFile maps(QStringLiteral("/proc/self/maps"));
  if (!maps.open(QIODevice::ReadOnly)) return false;
  const QByteArray all = maps.readAll();
  return all.contains("_dri.so") || all.contains("libLLVM") || all.contains("libGLX_mesa");
}

void VideoOnX11Test::audioOnlyNeverLoadsOpenGL() {
  Watchdog watchdog;
  Program p;
  QVERIFY(QTest::qWaitForWindowExposed(p.window.get()));
  for (const QString& a : audio_) p.add(a);
  watchdog.doing(QStringLiteral("playing audio"));
  for (int row : {0, 1}) {
    p.s().selectedTrack.set(row);
    QVERIFY(waitFor([&] { return p.engine.getPosition().value_or(0) > 0.3; }));
  }
  QVERIFY(!p.video());
  QVERIFY2(!openGLLoaded(), "an OpenGL driver was loaded for audio alone");
  QVERIFY(p.window->close());
}

void VideoOnX11Test::opensEveryKindOfVideoWithoutFreezing() {
  Watchdog watchdog;
  Program p;
  QVERIFY(QTest::qWaitForWindowExposed(p.window.get()));
  QVERIFY(p.box);

  // Audio and video entries interleaved, as a playlist of songs and clips is.
  QStringList entries;
  for (int i = 0; i < videos_.size(); ++i) {
    entries << videos_[i];
    if (i % 3 == 0) entries << audio_[(i / 3) % audio_.size()];
  }
  for (const QString& e : entries) p.add(e);

  // Thirty opens by a click on the entry (Click to play), each played until
  // its clock runs; the last few by AutoPlay going on and wrapping.
  auto* list = p.window->findChild<QListWidget*>(QLatin1String(control::kPlaylist));
  QVERIFY(list);
  for (int n = 0; n < 30; ++n) {
    const int row = (n * 5) % entries.size();  // hops around, videos after audio and after videos
    watchdog.doing(QStringLiteral("opening %1 (open %2 of 30)").arg(QFileInfo(entries[row]).fileName()).arg(n + 1));
    QTest::qWait(20);  // lets the list redraw
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(row)).center());
    QVERIFY2(waitFor([&] { return p.s().currentTrack == row && p.playState() == PlayState::Playing; }),
             qPrintable(entries[row]));
    QVERIFY2(waitFor([&] { return p.engine.getPosition().value_or(0) > 0.3; }), qPrintable(entries[row]));
  }
  QVERIFY2(p.video(), "no OpenGL context on the X server");
  QVERIFY2(p.video()->framesRendered() > 0, "no video frame was ever drawn");
  holdDriverLoaded();

  watchdog.doing(QStringLiteral("AutoPlay going on and wrapping"));
  p.s().autoPlay = true;
  p.s().clickToPlay = false;
  const int start = entries.size() - 2;
  p.s().selectedTrack.set(start);
  p.core.transport().playCurrent();
  QVERIFY(waitFor([&] { return p.s().currentTrack == 1; }, 30000));

  watchdog.doing(QStringLiteral("closing the window"));
  p.s().autoPlay = false;
  QVERIFY(p.window->close());
}

void VideoOnX11Test::audioAfterVideoShowsTheNeutralDisplay() {
  Watchdog watchdog;
  Program p;
  QVERIFY(QTest::qWaitForWindowExposed(p.window.get()));
  p.add(videos_.first());
  p.add(audio_.first());
  p.s().clickToPlay = true;

  watchdog.doing(QStringLiteral("playing a video"));
  p.s().selectedTrack.set(0);
  QVERIFY(waitFor([&] { return p.engine.getPosition().value_or(0) > 0.5; }));
  QVERIFY(waitFor([&] { return p.video() && p.video()->pictureOnScreen(); }));
  holdDriverLoaded();
  QVERIFY(neutralShare(p.video()) < 0.5);  // the picture of the first file opened shows

  watchdog.doing(QStringLiteral("playing audio after the video"));
  p.s().selectedTrack.set(1);
  QVERIFY(waitFor([&] { return p.s().currentTrack == 1 && p.engine.getPosition().value_or(0) > 0.5; }));
  // The box repaints by itself; a grab would repaint it anyway.
  QVERIFY(waitFor([&] { return !p.video()->pictureOnScreen(); }));
  QVERIFY(neutralShare(p.video()) > 0.9);
  watchdog.doing(QStringLiteral("closing the window"));
  QVERIFY(p.window->close());
}

QTEST_MAIN(VideoOnX11Test)
#include "video_test.moc"
