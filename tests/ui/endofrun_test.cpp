// SPDX-License-Identifier: GPL-3.0-or-later
// The end of a run on the real window with the real engine and Qt's own
// message boxes: a close that cannot save the cues asks and keeps the window
// on Cancel, a playlist edited since its file asks Save, Don't Save or
// Cancel, and a question's box, under which the tick and AutoPlay go on,
// acts only on what it asked about.
#include "app/playercore.h"
#include "app/session.h"
#include "playlist/playlistfile.h"
#include "support/media.h"
#include "support/messageboxes.h"
#include "support/testutil.h"
#include "support/windowprogram.h"
#include "ui/controlnames.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

using namespace tunorama;
using namespace tunorama::test;

namespace {

// The working directory, made before the program starts up in it.
struct WorkDir {
  TempDir wd{true};
  WorkDir() { writeBytes("used1ce", "7C0FFEE\r\n"); }  // no Welcome window in the way
};

struct Program : WorkDir, WindowProgram {
  void click(const char* name) { QTest::mouseClick(child<QAbstractButton>(name), Qt::LeftButton); }
  // A playlist file of these media files, loaded as the Load dialog loads it.
  void loadPlaylistOf(const QStringList& paths) {
    QByteArray lines;
    for (const QString& p : paths) lines += QFile::encodeName(p) + "\r\n";
    writeBytes(wd.file("list.ply"), lines);
    loadPlaylist(s(), {wd.path(), "list.ply"});
  }
};

class EndOfRunTest : public QObject {
  Q_OBJECT
 private slots:
  void aFailedCueSaveKeepsTheWindowUntilRetrySaves();
  void anEditedPlaylistAsksAtClose();
  void removeAllActsOnlyOnTheSongItAskedAbout();
};

void EndOfRunTest::aFailedCueSaveKeepsTheWindowUntilRetrySaves() {
  Program p;
  p.s().clickToPlay = false;
  p.loadPlaylistOf({p.wd.file("song.wav")});
  p.s().selectedTrack.set(0);
  p.click(control::kKaraoke);  // Karaoke
  QVERIFY(p.s().karaokeMode.get());
  p.click(control::kAddCue);  // Add
  const QString captions = p.wd.file("song.wav.krk2");
  writeBytes(captions, "");
  QFile::setPermissions(captions, QFile::ReadOwner);

  for (const QString& button : {QStringLiteral("Cancel"), QString()}) {
    const auto answer = answerNextBox(button);
    QVERIFY(!p.window->close());
    QVERIFY(answer->answered);
    QVERIFY2(answer->text.contains(captions), qPrintable(answer->text));
    QVERIFY(p.window->isVisible());
    QCOMPARE(p.quits, 0);
    QVERIFY(!QFile::exists(p.wd.file("lastdir.ini")));
  }

  const auto answer = answerNextBox("Retry", [&] {
    return QFile::setPermissions(captions, QFile::ReadOwner | QFile::WriteOwner);
  });
  QVERIFY(p.window->close());
  QVERIFY(answer->answered);
  QCOMPARE(p.quits, 1);
  QCOMPARE(readBytes(captions), std::optional<QByteArray>("Testing 123\r\n"));
  QVERIFY(QFile::exists(p.wd.file("lastdir.ini")));
}

void EndOfRunTest::anEditedPlaylistAsksAtClose() {
  Program p;
  const auto song = cachedMedia("wav", 2.0);
  QVERIFY(song);
  p.loadPlaylistOf({*song});
  p.core.openFiles({*song});  // as a second start hands over a file
  const QByteArray before = readBytes(p.wd.file("list.ply")).value_or("");

  const auto cancel = answerNextBox("Cancel");
  QVERIFY(!p.window->close());
  QVERIFY2(cancel->text.contains(p.wd.file("list.ply")), qPrintable(cancel->text));
  QCOMPARE(p.quits, 0);
  QCOMPARE(readBytes(p.wd.file("list.ply")), std::optional<QByteArray>(before));

  const auto save = answerNextBox("Save");
  QVERIFY(p.window->close());
  QCOMPARE(p.quits, 1);
  QCOMPARE(readBytes(p.wd.file("list.ply")), std::optional<QByteArray>(before + before));
}

void EndOfRunTest::removeAllActsOnlyOnTheSongItAskedAbout() {
  Program p;
  const auto shortSong = cachedMedia("wav", 1.5);
  const auto nextSong = cachedMedia("wav", 4.0);
  QVERIFY(shortSong && nextSong);
  QFile::copy(*shortSong, p.wd.file("a.wav"));
  QFile::copy(*nextSong, p.wd.file("c.wav"));
  writeBytes(p.wd.file("a.wav.krk1"), "1\r\n");
  writeBytes(p.wd.file("a.wav.krk2"), "ay\r\n");
  writeBytes(p.wd.file("c.wav.krk1"), "3\r\n");
  writeBytes(p.wd.file("c.wav.krk2"), "sea\r\n");
  p.loadPlaylistOf({p.wd.file("a.wav"), p.wd.file("c.wav")});
  p.click(control::kAutoPlay);  // AutoPlay
  p.click(control::kKaraoke);  // Karaoke
  p.s().selectedTrack.set(0);  // Click to play: a.wav plays
  QCOMPARE(p.s().cueCaptions.items(), QStringList{"ay"});

  // Remove All is pressed as a.wav ends; Yes comes once AutoPlay has moved
  // on to c.wav under the box.
  const auto yes = answerNextBox("Yes", [&] { return p.s().cueBase == QLatin1String("c.wav.krk"); });
  p.click(control::kRemoveAllCues);
  QVERIFY(yes->answered);
  QCOMPARE(p.s().cueCaptions.items(), QStringList{"sea"});
  p.window->close();
  QCOMPARE(readBytes(p.wd.file("c.wav.krk1")), std::optional<QByteArray>("3\r\n"));
  QCOMPARE(readBytes(p.wd.file("c.wav.krk2")), std::optional<QByteArray>("sea\r\n"));
  QCOMPARE(readBytes(p.wd.file("a.wav.krk2")), std::optional<QByteArray>("ay\r\n"));
}

}  // namespace

QTEST_MAIN(EndOfRunTest)
#include "endofrun_test.moc"
