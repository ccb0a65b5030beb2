// SPDX-License-Identifier: GPL-3.0-or-later
// The sing-along view in the real window on a real X server with the real
// engine: the line being sung is the view's accessible text on time, a seek
// back before the first cue shows that line as coming, the wipe's timer runs
// only while playing and shown, the strips its steps put on the screen add up
// to the picture the view paints whole, and the full-screen view comes and goes with
// F11, Escape and a double click while the main window stays the same window.
#include "support/media.h"
#include "support/testutil.h"
#include "support/watchdog.h"
#include "support/windowprogram.h"
#include "ui/controlnames.h"
#include "ui/singview.h"

#include <QAccessible>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>
#include <QtTest>

#include <functional>

using namespace tunorama;
using namespace tunorama::test;

namespace {

bool waitFor(const std::function<bool()>& cond, int ms = 15000) {
  QElapsedTimer clock;
  clock.start();
  while (!cond()) {
    if (clock.elapsed() > ms) return false;
    QTest::qWait(5);
  }
  return true;
}

QString accessibleText(QWidget* w, QAccessible::Text t = QAccessible::Value) {
  QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w);
  return a ? a->text(t) : QString();
}

struct Program : WindowProgram {
  Program() : WindowProgram(true) {}
  SingView* view() const {
    for (auto* v : window->findChildren<SingView*>())
      if (v->window() == window.get()) return v;
    return nullptr;
  }
  void add(const QString& path) {
    const QFileInfo f(path);
    s().trackNames.append(f.fileName());
    s().trackDirs.append(f.absolutePath() + QLatin1Char('/'));
    s().storedPlaylist = s().playlistPaths();  // as a loaded playlist: the close asks nothing
  }
  // Ticks Karaoke as the user does, then clicks the song: it plays with its cues.
  void playSongWithCues(const QString& path) {
    QApplication::setActiveWindow(window.get());
    QVERIFY(QTest::qWaitForWindowActive(window.get()));
    s().lrcBesideSongs = false;
    add(path);
    QTest::mouseClick(child<QCheckBox>(control::kKaraoke), Qt::LeftButton);
    s().clickToPlay = true;
    s().selectedTrack.set(0);
  }
  bool playing() { return engine.getPlayState() == PlayState::Playing; }
};

}  // namespace

class SingAlongOnX11Test : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase();
  void theLineBeingSungIsTheViewsTextOnTime();
  void theWipeRunsOnlyWhilePlayingAndShown();
  void theWipedStripsOnScreenMakeTheWholePicture();
  void fullScreenComesAndGoesAndTheMainWindowStays();

 private:
  TempDir wd_{true};
  QString song_;
};

void SingAlongOnX11Test::initTestCase() {
  QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
  QVERIFY(writeBytes(wd_.file("used1ce"), "7C0FFEE\r\n"));  // no Welcome dialog over the window
  song_ = wd_.file(QStringLiteral("song.wav"));
  QVERIFY(makeMedia(song_, 8.0));
  // Cues at 1.00, 2.50 and 4.00 s, as the karaoke panel saves them.
  QVERIFY(writeBytes(wd_.file("song.wav.krk1"), "1\r\n2\r\n4\r\n"));
  QVERIFY(writeBytes(wd_.file("song.wav.krk2"), "first line\r\nsecond line\r\nthird line\r\n"));
  QVERIFY(writeBytes(wd_.file("song.wav.krk3"), "100\r\n250\r\n400\r\n"));
}

void SingAlongOnX11Test::theLineBeingSungIsTheViewsTextOnTime() {
  Program p;
  p.playSongWithCues(song_);
  QVERIFY(waitFor([&] { return p.playing(); }));
  // From here on the view wipes its lines while the song plays: the event
  // loop answers all the time.
#if defined(__SANITIZE_ADDRESS__)
  Watchdog watchdog(250);  // the sanitizers slow everything two to three times
#else
  Watchdog watchdog(100);
#endif
  watchdog.doing(QStringLiteral("playing the song with its cues"));
  SingView* view = p.view();
  QVERIFY(view);
  QVERIFY(waitFor([&] { return view->isVisible(); }));
  // Every change of the text (and of its description: the first line is
  // there as coming before it is sung), with the media position where it
  // was seen.
  struct Change {
    double position;
    QString text;
  };
  std::vector<Change> seen;
  QVERIFY(waitFor([&] {
    const QString text = accessibleText(view, QAccessible::Description) + QLatin1Char(':') + accessibleText(view);
    if (seen.empty() || seen.back().text != text) seen.push_back({p.engine.getPosition().value_or(-1), text});
    return p.engine.getPosition().value_or(0) > 4.2;
  }));

  // Each line became the text within 0.1 s of media time after its cue,
  // never before it.
  const struct {
    double at;
    QString line;
  } cues[] = {{1.0, QStringLiteral("first line")}, {2.5, QStringLiteral("second line")}, {4.0, QStringLiteral("third line")}};
  for (const auto& cue : cues) {
    const auto it = std::find_if(seen.begin(), seen.end(), [&](const Change& c) { return c.text == QStringLiteral("Now:") + cue.line; });
    QVERIFY2(it != seen.end(), qPrintable(cue.line));
    QVERIFY2(it->position >= cue.at - 0.01 && it->position <= cue.at + 0.1,
             qPrintable(QStringLiteral("%1 at %2 s").arg(cue.line).arg(it->position)));
  }
  QCOMPARE(accessibleText(view), QStringLiteral("third line"));

  watchdog.doing(QStringLiteral("seeking back before the first cue"));
  QVERIFY(p.core.engine().setPosition(0.5));
  QCOMPARE(accessibleText(view), QStringLiteral("first line"));
  QCOMPARE(accessibleText(view, QAccessible::Description), QStringLiteral("Coming up"));
  QCOMPARE(view->phase(), SingFrame::Phase::Coming);
  QVERIFY(waitFor([&] { return view->phase() == SingFrame::Phase::Singing; }));
  QCOMPARE(accessibleText(view), QStringLiteral("first line"));

  watchdog.doing(QStringLiteral("closing the window"));
  QVERIFY(p.window->close());
}

void SingAlongOnX11Test::theWipeRunsOnlyWhilePlayingAndShown() {
  Program p;
  p.playSongWithCues(song_);
  QVERIFY(waitFor([&] { return p.playing(); }));
  SingView* view = p.view();
  QVERIFY(view);
  QVERIFY(waitFor([&] { return view->isVisible() && view->wipeRunning(); }));
  // At most 30 steps a second, most of them at wakes that came anyway (the
  // engine's position reports) rather than wakes of their own. The event
  // loop runs as the program's does, sleeping until something wakes it.
  QVERIFY(waitFor([&] { return view->phase() == SingFrame::Phase::Singing; }));
  const int stepsBefore = view->wipeSteps(), ownBefore = view->wipeOwnWakes();
  QElapsedTimer second;
  second.start();
  QEventLoop loop;
  QTimer::singleShot(1000, &loop, &QEventLoop::quit);
  loop.exec();
  const int steps = view->wipeSteps() - stepsBefore, own = view->wipeOwnWakes() - ownBefore;
  QVERIFY2(steps > 0 && steps <= second.elapsed() / 34 + 1, qPrintable(QString::number(steps)));
  QVERIFY2(own < steps, qPrintable(QStringLiteral("%1 of %2 steps woke for themselves").arg(own).arg(steps)));

  auto key = [&](Qt::Key k) { QTest::keyClick(p.window.get(), k); };
  key(Qt::Key_F7);  // Pause
  QVERIFY(waitFor([&] { return p.engine.getPlayState() == PlayState::Paused; }));
  QVERIFY(!view->wipeRunning());
  key(Qt::Key_F5);  // Play goes on
  QVERIFY(waitFor([&] { return p.playing(); }));
  QVERIFY(view->wipeRunning());

  // Karaoke unticked: the view goes, and its timer with it.
  QTest::mouseClick(p.child<QCheckBox>(control::kKaraoke), Qt::LeftButton);
  QVERIFY(!view->isVisible());
  QVERIFY(!view->wipeRunning());
  QTest::mouseClick(p.child<QCheckBox>(control::kKaraoke), Qt::LeftButton);
  QVERIFY(view->isVisible());
  QVERIFY(view->wipeRunning());

  // A minimised window shows nothing: the wipe waits for it to come back.
  p.window->showMinimized();
  QVERIFY(waitFor([&] { return !view->wipeRunning(); }));
  p.window->showNormal();
  QVERIFY(waitFor([&] { return view->wipeRunning(); }));

  key(Qt::Key_F6);  // Stop
  QVERIFY(waitFor([&] { return p.engine.getPlayState() == PlayState::Stopped; }));
  QVERIFY(!view->wipeRunning());
  QCOMPARE(view->phase(), SingFrame::Phase::Coming);
  QVERIFY(p.window->close());
}

void SingAlongOnX11Test::theWipedStripsOnScreenMakeTheWholePicture() {
  Program p;
  p.playSongWithCues(song_);
  QVERIFY(waitFor([&] { return p.playing(); }));
  QVERIFY(QTest::qWaitForWindowExposed(p.window.get()));
  SingView* view = p.view();
  QVERIFY(view);
  // Well into the first line: the wipe has stepped over much of it.
  QVERIFY(waitFor([&] { return p.engine.getPosition().value_or(0) > 1.9; }));
  QTest::keyClick(p.window.get(), Qt::Key_F7);  // Pause
  QVERIFY(waitFor([&] { return p.engine.getPlayState() == PlayState::Paused; }));
  QTest::qWait(50);  // the last strip reaches the server

  const QPoint at = view->mapTo(p.window.get(), QPoint(0, 0));
  const QImage onScreen = view->screen()
                              ->grabWindow(p.window->winId(), at.x(), at.y(), view->width(), view->height())
                              .toImage()
                              .convertToFormat(QImage::Format_RGB32);
  const QImage whole = view->grab().toImage().convertToFormat(QImage::Format_RGB32);
  QCOMPARE(onScreen.size(), whole.size());
  // Part of the line sung and part still to come, as the view paints it.
  bool accent = false, light = false;
  for (int y = 0; y < whole.height(); ++y) {
    for (int x = 0; x < whole.width(); ++x) {
      const QRgb c = whole.pixel(x, y);
      accent = accent || c == qRgb(255, 200, 61);
      light = light || c == qRgb(236, 236, 240);
    }
  }
  QVERIFY(accent && light);
  QVERIFY2(onScreen == whole, "the screen differs from the view's own picture");
  QVERIFY(p.window->close());
}

void SingAlongOnX11Test::fullScreenComesAndGoesAndTheMainWindowStays() {
  Program p;
  p.playSongWithCues(song_);
  QVERIFY(waitFor([&] { return p.playing(); }));
  QVERIFY(QTest::qWaitForWindowExposed(p.window.get()));
  const WId id = p.window->winId();
  // The main window has the keyboard again (the window manager gives it back
  // when the full-screen window goes).
  auto backToTheWindow = [&] {
    QApplication::setActiveWindow(p.window.get());
    return QTest::qWaitForWindowActive(p.window.get());
  };

  // F11 opens it full screen on the window's screen, Escape leaves.
  QVERIFY(backToTheWindow());
  QTest::keyClick(p.window.get(), Qt::Key_F11);
  QPointer<FullScreenLyrics> full = p.window->fullScreenLyrics();
  QVERIFY(full);
  QVERIFY(QTest::qWaitForWindowExposed(full));
  QVERIFY(waitFor([&] { return full->geometry() == full->screen()->geometry(); }));
  QVERIFY(full->isFullScreen());
  QVERIFY(waitFor([&] { return !accessibleText(full->view()).isEmpty(); }));
  QCOMPARE(accessibleText(full->view()), accessibleText(p.view()));
  QTest::keyClick(full, Qt::Key_Escape);
  QVERIFY(waitFor([&] { return !full; }));

  // F11 again opens it, F11 in it leaves.
  QVERIFY(backToTheWindow());
  QTest::keyClick(p.window.get(), Qt::Key_F11);
  full = p.window->fullScreenLyrics();
  QVERIFY(full);
  QVERIFY(QTest::qWaitForWindowExposed(full));
  QTest::keyClick(full, Qt::Key_F11);
  QVERIFY(waitFor([&] { return !full; }));

  // A double click on the player box opens it; one on it leaves.
  QVERIFY(backToTheWindow());
  QTest::mouseDClick(p.view(), Qt::LeftButton);
  full = p.window->fullScreenLyrics();
  QVERIFY(full);
  QVERIFY(QTest::qWaitForWindowExposed(full));
  QTest::mouseDClick(full->view(), Qt::LeftButton);
  QVERIFY(waitFor([&] { return !full; }));

  QCOMPARE(p.window->winId(), id);
  QVERIFY(p.window->isVisible());
  QVERIFY(!p.window->isFullScreen());
  QVERIFY(p.window->close());
}

QTEST_MAIN(SingAlongOnX11Test)
#include "singalong_test.moc"
