// SPDX-License-Identifier: GPL-3.0-or-later
// Files dragged onto the playlist of the real main window (offscreen):
// local files in the order given, a folder's media files, a playlist's
// entries; anything but local files refused.
#include "app/droppedfiles.h"
#include "app/playercore.h"
#include "app/session.h"
#include "support/fakeengine.h"
#include "support/testutil.h"
#include "support/watchdog.h"
#include "support/windowprogram.h"
#include "ui/controlnames.h"
#include "ui/mainwindow.h"
#include "ui/playlistdrop.h"

#include <QDir>
#include <QDropEvent>
#include <QListWidget>
#include <QMimeData>
#include <QtTest>

#include <memory>

using namespace tunorama;
using namespace tunorama::test;

// Runs the playlist drop tests against the real main window. Each test builds its own Rig, so no
// test sees another's files or playlist.
class PlaylistDropTest : public QObject {
  Q_OBJECT

  struct Rig {
    TempDir wd;
    FakeEngine engine;
    FakePrompt prompt;
    FakePump pump;
    NoHelp help;
    PlayerCore core{engine, prompt, pump};
    Session session{core};
    std::unique_ptr<MainWindow> window;
    Rig() {
      // Makes the temp folder the working directory before the window exists, so files the program
      // reads or writes there stay inside the test's folder.
      QDir::setCurrent(wd.path());
      // Per the Wayland test, this file keeps the Welcome window from opening in the way.
      writeBytes("used1ce", "7C0FFEE\r\n");
      window = std::make_unique<MainWindow>(core, session, help);
      // Replaces quitting with a no-op, so nothing the window does ends the test program's event
      // loop.
      window->quitApplication = [] {};
      window->startUp();
      window->show();
    }
    // Drag events go to the viewport of the playlist widget, not the list itself, so this is where
    // the drag is sent.
    QWidget* target() const { return window->findChild<QListWidget*>(QLatin1String(control::kPlaylist))->viewport(); }
    // Drags the URLs in and drops them; returns whether the drag was taken.
    bool drop(const QList<QUrl>& urls) {
      QMimeData mime;
      mime.setUrls(urls);
      const QPoint at = target()->rect().center();
      QDragEnterEvent enter(at, Qt::CopyAction | Qt::MoveAction, &mime, Qt::LeftButton, Qt::NoModifier);
      QApplication::sendEvent(target(), &enter);
      // Like Qt, sends no drop once the enter is refused, so a refused drag is reported as false.
      if (!enter.isAccepted()) return false;
      QDropEvent dropped(at, Qt::CopyAction | Qt::MoveAction, &mime, Qt::LeftButton, Qt::NoModifier);
      QApplication::sendEvent(target(), &dropped);
      return dropped.isAccepted();
    }
    // Reads the state of the drop target installed on the viewport. It is busy while a drop's
    // folders are still being read.
    DroppedFiles& dropped() const { return target()->findChild<PlaylistDropTarget*>()->dropped(); }
    // Waits until the folders of a drop have been read and the drop appended.
    bool settled() const {
      // Returns false if the drop is still busy after 120 seconds.
      return QTest::qWaitFor([this] { return !dropped().busy(); }, 120000);
    }
    QStringList paths() const {
      QStringList out;
      // A track without a path shows as "?", so the comparison fails visibly instead of throwing.
      for (int i = 0; i < core.state.trackNames.size(); ++i) out << core.state.trackPath(i).value_or("?");
      return out;
    }
    void make(const QString& rel, const QByteArray& bytes = "x") {
      // Creates parent folders first, so nested names such as album/cd2/x.mid can be written.
      QDir().mkpath(QFileInfo(wd.file(rel)).absolutePath());
      QVERIFY(writeBytes(wd.file(rel), bytes));
    }
  };

 private slots:
  // Expected order: the dropped items keep their order. Inside the folder, track2 comes before
  // track10, the hidden file and cover.jpg are left out, and the cd2 subfolder follows the
  // folder's own files. The playlist's relative entry resolves against its folder, and its file
  // URL is percent-decoded.
  void filesFolderAndPlaylistInTheOrderGiven() {
    Rig r;
    r.make("z #1 100%.mp3");
    r.make("a.wav");
    r.make("album/track10.mp3");
    r.make("album/track2.mp3");
    r.make("album/.hidden.mp3");
    r.make("album/cover.jpg");
    r.make("album/cd2/x.mid");
    r.make("list.m3u8", "#EXTM3U\n#EXTINF:1,x\nrel.ogg\nfile:///m/b%20c.mp3\n");
    const QList<QUrl> urls{QUrl::fromLocalFile(r.wd.file("z #1 100%.mp3")),
                           QUrl::fromLocalFile(r.wd.file("album")),
                           QUrl::fromLocalFile(r.wd.file("list.m3u8")),
                           QUrl::fromLocalFile(r.wd.file("a.wav"))};
    QVERIFY(r.drop(urls));
    QVERIFY(r.settled());
    const QString d = r.wd.path();
    QCOMPARE(r.paths(), QStringList({d + "/z #1 100%.mp3", d + "/album/track2.mp3", d + "/album/track10.mp3",
                                     d + "/album/cd2/x.mid", d + "/rel.ogg", "/m/b c.mp3", d + "/a.wav"}));
    // The "#" and "%" in the name survive the round trip through a URL.
    QCOMPARE(r.core.state.trackNames.value(0), QString("z #1 100%.mp3"));
    QCOMPARE(r.prompt.informed, 0);
    QVERIFY(r.engine.calls.filter("setFileName").isEmpty());  // a drop plays nothing
    auto* list = r.window->findChild<QListWidget*>(QLatin1String(control::kPlaylist));
    // The list widget shows the seven rows only after its lists are flushed.
    r.window->flushLists();
    QCOMPARE(list->count(), 7);
  }

  void nonLocalUrlsAreRefused() {
    Rig r;
    r.make("a.mp3");
    QVERIFY(!r.drop({QUrl("https://example.org/a.mp3")}));
    // One non-local URL refuses the whole drop, including the local file beside it.
    QVERIFY(!r.drop({QUrl::fromLocalFile(r.wd.file("a.mp3")), QUrl("sftp://host/b.mp3")}));
    QVERIFY(!r.drop({}));
    // None of the three refused drops added anything.
    QCOMPARE(r.core.state.trackNames.size(), 0);
  }

  void aFullPlaylistTakesWhatFitsAndSaysSo() {
    Rig r;
    r.make("a.mp3");
    r.make("b.mp3");
    // Leaves exactly one free entry, so a.mp3 fits and b.mp3 does not.
    for (int i = 0; i < kMaxEntries - 1; ++i) {
      r.core.state.trackNames.append("x");
      r.core.state.trackDirs.append("/");
    }
    QVERIFY(r.drop({QUrl::fromLocalFile(r.wd.file("a.mp3")), QUrl::fromLocalFile(r.wd.file("b.mp3"))}));
    // Checked straight after the drop, without settled(): a drop of plain files is appended at
    // once.
    QCOMPARE(r.core.state.trackNames.size(), kMaxEntries);
    QCOMPARE(r.core.state.trackPath(kMaxEntries - 1), r.wd.file("a.mp3"));
    // Told on the message line: no box opens inside the drop.
    QCOMPARE(r.prompt.informed, 0);
    const QString told = r.core.state.playerMessage.get();
    QVERIFY2(told.contains("full"), qPrintable(told));
  }

  void aFolderWithoutMediaSaysSo() {
    Rig r;
    r.make("docs/readme.txt");
    QVERIFY(r.drop({QUrl::fromLocalFile(r.wd.file("docs"))}));
    QVERIFY(r.settled());
    QCOMPARE(r.core.state.trackNames.size(), 0);
    QCOMPARE(r.core.state.playerMessage.get(), "Not everything could be added to the playlist: " + r.wd.file("docs") +
                                                   ": no media files in this folder");
    QCOMPARE(r.prompt.informed, 0);
  }

  // A tree of 100 000 files is read while the window goes on answering, is
  // appended in one step in the listing's order, and a second drop of it is
  // stopped with Escape before anything of it is added.
  void aLargeTreeKeepsTheWindowAnsweringAndEscapeStopsIt() {
    Rig r;
    constexpr int kFolders = 100, kPerFolder = 1000;
    for (int f = 0; f < kFolders; ++f) {
      // Zero-padded names (d000…d099) make listing order and name order agree.
      const QString folder = r.wd.file(QStringLiteral("tree/d%1").arg(f, 3, 10, QChar(u'0')));
      QVERIFY(QDir().mkpath(folder));
      for (int i = 0; i < kPerFolder; ++i) {
        // One in ten is a song.
        const QString name = QStringLiteral("/f%1.%2").arg(i, 4, 10, QChar(u'0')).arg(i % 10 == 0 ? "mp3" : "txt");
        QFile file(folder + name);
        QVERIFY(file.open(QIODevice::WriteOnly));
      }
    }
    // The window must be active for the Escape click to reach it.
    QApplication::setActiveWindow(r.window.get());
    QVERIFY(QTest::qWaitForWindowActive(r.window.get()));
#if defined(__SANITIZE_ADDRESS__)
    Watchdog watchdog(250);  // the sanitizers slow everything two to three times
#else
    Watchdog watchdog(100);
#endif
    const QUrl tree = QUrl::fromLocalFile(r.wd.file("tree"));

    watchdog.doing("dropping the tree");
    QVERIFY(r.drop({tree}));
    QVERIFY(r.dropped().busy());
    QVERIFY2(r.core.state.playerMessage.get().startsWith("Reading the dropped folders"),
             qPrintable(r.core.state.playerMessage.get()));
    // While the first drop is still being read, a second one is refused.
    QVERIFY(!r.drop({tree}));  // one reading at a time
    QVERIFY(r.settled());
    QCOMPARE(r.core.state.trackNames.size(), kFolders * kPerFolder / 10);
    QCOMPARE(r.core.state.trackPath(0), r.wd.file("tree/d000/f0000.mp3"));
    QCOMPARE(r.core.state.trackPath(1), r.wd.file("tree/d000/f0010.mp3"));
    // The last song is d099/f0990, since 990 is the largest multiple of ten below 1000.
    QCOMPARE(r.core.state.trackPath(kFolders * kPerFolder / 10 - 1), r.wd.file("tree/d099/f0990.mp3"));
    QCOMPARE(r.core.state.playerMessage.get(), QString());
    r.window->flushLists();

    watchdog.doing("stopping a second drop of the tree");
    QVERIFY(r.drop({tree}));
    // Escape comes right after the drop, while its folders are still being read.
    QTest::keyClick(r.window.get(), Qt::Key_Escape);
    QVERIFY(r.settled());
    // Still 10 000 tracks: the stopped drop added nothing.
    QCOMPARE(r.core.state.trackNames.size(), kFolders * kPerFolder / 10);
    QCOMPARE(r.core.state.playerMessage.get(), DroppedFiles::kStoppedText);
    QCOMPARE(r.prompt.informed, 0);
    watchdog.doing("finishing");
  }
};

// Creates the application and runs every private slot as a test.
QTEST_MAIN(PlaylistDropTest)
#include "playlistdrop_test.moc"
