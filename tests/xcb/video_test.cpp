// SPDX-License-Identifier: GPL-3.0-or-later
// The whole program on a real X server (the xcb platform under Xvfb with
// openbox), where the player box shows video. Generated videos of the common
// kinds are opened again and again, mixed with audio files, while a watchdog
// thread checks that the event loop keeps answering: a GUI thread that waits
// on mpv freezes the window. With videos of the sizes people watch, the
// window must answer within 100 ms throughout, keep its one X window from the
// first map to the close, and mpv must never find its renderer stuck.
#include "app/playercore.h"
#include "app/session.h"
#include "playback/mpvengine.h"
#include "support/eventloop.h"
#include "support/media.h"
#include "support/testutil.h"
#include "support/watchdog.h"
#include "support/windowprogram.h"
#include "ui/controlnames.h"
#include "ui/mainwindow.h"
#include "ui/playerbox.h"
#include "ui/qtservices.h"
#include "ui/videoview.h"

#include <QAbstractButton>
#include <QAbstractNativeEventFilter>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QListWidget>
#include <QTimer>
#include <QtTest>

#include <dlfcn.h>
#include <mpv/client.h>
#include <xcb/xcb.h>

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
  VideoView* video() const { return box ? box->video() : nullptr; }
  void add(const QString& path) {
    const QFileInfo f(path);
    s().trackNames.append(f.fileName());
    s().trackDirs.append(f.absolutePath() + QLatin1Char('/'));
    s().storedPlaylist = s().playlistPaths();  // as a loaded playlist: the close asks nothing
  }
  std::optional<PlayState> playState() { return engine.getPlayState(); }
};

// The share of the box's pixels that are the neutral display's background.
double neutralShare(PlayerBox* box) {
  const QImage image = box->grab().toImage().convertToFormat(QImage::Format_RGB32);
  if (image.isNull()) return 0.0;
  int neutral = 0, all = 0;
  for (int y = 0; y < image.height(); y += 4)
    for (int x = 0; x < image.width(); x += 4, ++all)
      if (image.pixel(x, y) == qRgb(24, 26, 32)) ++neutral;
  return all ? double(neutral) / all : 0.0;
}

// mpv's warnings, read through a client of its own on the engine's mpv (the
// engine's own event queue stays untouched). Destroyed before the engine.
class MpvWarnings {
 public:
  explicit MpvWarnings(mpv_handle* mpv) : client_(mpv_create_client(mpv, "test-log")) {
    if (client_) mpv_request_log_messages(client_, "warn");
    QObject::connect(&poll_, &QTimer::timeout, [this] { drain(); });
    poll_.start(100);
  }
  ~MpvWarnings() {
    if (client_) mpv_destroy(client_);
  }
  bool listening() const { return client_ != nullptr; }
  // Every warning so far with that text in it.
  QStringList matching(const char* text) {
    drain();
    return lines_.filter(QLatin1String(text));
  }

 private:
  void drain() {
    if (!client_) return;
    for (;;) {
      const mpv_event* e = mpv_wait_event(client_, 0);
      if (e->event_id == MPV_EVENT_NONE) break;
      if (e->event_id != MPV_EVENT_LOG_MESSAGE) continue;
      const auto* m = static_cast<const mpv_event_log_message*>(e->data);
      lines_ << QStringLiteral("%1: %2").arg(QLatin1String(m->prefix), QString::fromUtf8(m->text).trimmed());
    }
  }
  mpv_handle* client_;
  QTimer poll_;
  QStringList lines_;
};

// Sees every X event the program gets: counts unmaps and destructions of one
// window (openbox maps a window once; only a re-created or hidden top level
// is unmapped or destroyed while it is shown).
class UnmapWatch : public QAbstractNativeEventFilter {
 public:
  explicit UnmapWatch(WId window) : window_(static_cast<xcb_window_t>(window)) {
    QCoreApplication::instance()->installNativeEventFilter(this);
  }
  ~UnmapWatch() override { QCoreApplication::instance()->removeNativeEventFilter(this); }
  int unmapped = 0;
  bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
    if (type != "xcb_generic_event_t") return false;
    const auto* e = static_cast<const xcb_generic_event_t*>(message);
    switch (e->response_type & ~0x80) {
      case XCB_UNMAP_NOTIFY:
        if (reinterpret_cast<const xcb_unmap_notify_event_t*>(e)->window == window_) ++unmapped;
        break;
      case XCB_DESTROY_NOTIFY:
        if (reinterpret_cast<const xcb_destroy_notify_event_t*>(e)->window == window_) ++unmapped;
        break;
      default:
        break;
    }
    return false;
  }

 private:
  xcb_window_t window_;
};

}  // namespace

class VideoOnX11Test : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase();
  void audioOnlyNeverLoadsOpenGL();
  void opensEveryKindOfVideoWithoutFreezing();
  void audioAfterVideoShowsTheNeutralDisplay();
  void opensVideosByEveryWayWithoutStallingTheWindow();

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
    QVERIFY(runUntil([&] { return p.engine.getPosition().value_or(0) > 0.3; }));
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
    QVERIFY2(runUntil([&] { return p.s().currentTrack == row && p.playState() == PlayState::Playing; }),
             qPrintable(entries[row]));
    QVERIFY2(runUntil([&] { return p.engine.getPosition().value_or(0) > 0.3; }), qPrintable(entries[row]));
  }
  QVERIFY2(p.video(), "no video surface");
  QVERIFY2(p.box->framesShown() > 0, "no video frame was ever drawn");
  holdDriverLoaded();

  watchdog.doing(QStringLiteral("AutoPlay going on and wrapping"));
  p.s().autoPlay = true;
  p.s().clickToPlay = false;
  const int start = entries.size() - 2;
  p.s().selectedTrack.set(start);
  p.core.transport().playCurrent();
  QVERIFY(runUntil([&] { return p.s().currentTrack == 1; }, 30000));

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
  QVERIFY(runUntil([&] { return p.engine.getPosition().value_or(0) > 0.5; }));
  QVERIFY(runUntil([&] { return p.box->pictureOnScreen(); }));
  holdDriverLoaded();
  QVERIFY(neutralShare(p.box) < 0.5);  // the picture of the first file opened shows

  watchdog.doing(QStringLiteral("playing audio after the video"));
  p.s().selectedTrack.set(1);
  QVERIFY(runUntil([&] { return p.s().currentTrack == 1 && p.engine.getPosition().value_or(0) > 0.5; }));
  // The box repaints by itself; a grab would repaint it anyway.
  QVERIFY(runUntil([&] { return !p.box->pictureOnScreen(); }));
  QVERIFY(neutralShare(p.box) > 0.9);
  watchdog.doing(QStringLiteral("closing the window"));
  QVERIFY(p.window->close());
}

// 640x360 and 1280x720 H.264 opened while one plays, by a click on the
// entry, Next, Previous and AutoPlay going on at the end of a file, with a
// watchdog at 100 ms. The top level keeps its X window throughout and is
// never unmapped, the picture shows without any OpenGL driver, and mpv never
// finds its renderer stuck.
void VideoOnX11Test::opensVideosByEveryWayWithoutStallingTheWindow() {
  const QStringList files = {wd_.file("small-a.mp4"), wd_.file("large-a.mp4"), wd_.file("small-b.mp4"),
                             wd_.file("large-b.mp4")};
  for (int i = 0; i < files.size(); ++i)
    QVERIFY2(makeH264(files[i], i % 2 ? 1280 : 640, i % 2 ? 720 : 360, 3.0), qPrintable(files[i]));

  Program p;
  QVERIFY(QTest::qWaitForWindowExposed(p.window.get()));
  for (const QString& f : files) p.add(f);
  MpvWarnings warnings(p.engine.handle());
  QVERIFY(warnings.listening());
  QWindow* const topLevel = p.window->windowHandle();
  const WId id = p.window->winId();
  UnmapWatch unmaps(id);
  auto* list = p.child<QListWidget>(control::kPlaylist);
  auto* next = p.child<QAbstractButton>(control::kNext);
  auto* previous = p.child<QAbstractButton>(control::kPrevious);
  auto* autoPlay = p.child<QAbstractButton>(control::kAutoPlay);
  QVERIFY(list && next && previous && autoPlay);
  QTest::qWait(200);  // the window's first paints, before the watch starts

  // The opens are queued to mpv and never waited for, in both builds.
  Watchdog watchdog(100);
  // Waits until the entry plays with its clock running and a new picture of it shows.
  auto playing = [&](int row) {
    const int before = p.box->framesShown();
    return runUntil([&] {
      return p.s().currentTrack == row && p.playState() == PlayState::Playing &&
             p.engine.getPosition().value_or(0) > 0.3 && p.box->framesShown() > before + 3 &&
             p.box->pictureOnScreen();
    });
  };
  auto click = [&](QAbstractButton* b) { QTest::mouseClick(b, Qt::LeftButton, {}, b->rect().center()); };
  auto clickEntry = [&](int row) {
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(row)).center());
  };

  watchdog.doing(QStringLiteral("clicking the 1280x720 entry"));
  clickEntry(1);
  QVERIFY(playing(1));
  watchdog.doing(QStringLiteral("clicking a 640x360 entry while 1280x720 plays"));
  clickEntry(0);
  QVERIFY(playing(0));
  watchdog.doing(QStringLiteral("Next to 1280x720"));
  click(next);
  QVERIFY(playing(1));
  watchdog.doing(QStringLiteral("Next to 640x360 while 1280x720 plays"));
  click(next);
  QVERIFY(playing(2));
  watchdog.doing(QStringLiteral("Previous to 1280x720"));
  click(previous);
  QVERIFY(playing(1));
  watchdog.doing(QStringLiteral("clicking the other 1280x720 entry"));
  clickEntry(3);
  QVERIFY(playing(3));
  watchdog.doing(QStringLiteral("AutoPlay from the end of a 1280x720 file, wrapping"));
  click(autoPlay);
  QVERIFY(p.s().autoPlay);
  QVERIFY(playing(0));
  watchdog.doing(QStringLiteral("AutoPlay from 640x360 to 1280x720"));
  QVERIFY(playing(1));
  click(autoPlay);

  QCOMPARE(p.window->windowHandle(), topLevel);
  QCOMPARE(p.window->winId(), id);
  QCOMPARE(unmaps.unmapped, 0);
  QVERIFY2(!openGLLoaded(), "an OpenGL driver was loaded to show video");
  const QStringList stuck = warnings.matching("not being called or stuck");
  QVERIFY2(stuck.isEmpty(), qPrintable(stuck.join(QLatin1Char('\n'))));
  watchdog.doing(QStringLiteral("closing the window"));
  QVERIFY(p.window->close());
}

QTEST_MAIN(VideoOnX11Test)
#include "video_test.moc"
