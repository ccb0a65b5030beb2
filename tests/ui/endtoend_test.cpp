// The whole program end to end on the offscreen platform: the real main
// window, the real libmpv engine with null outputs, the playback tick, generated
// media and a temporary working directory.
#include "app/playercore.h"
#include "app/session.h"
#include "playback/mpvengine.h"
#include "support/eventloop.h"
#include "support/media.h"
#include "support/messageboxes.h"
#include "support/testutil.h"
#include "support/windowprogram.h"
#include "ui/controlnames.h"
#include "ui/mainwindow.h"
#include "ui/qtservices.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QtTest>

#include <memory>

using namespace tunorama;
using namespace tunorama::test;

namespace {

// One run of the program in the working directory.
struct Run : WindowProgram {
  Run() { window->flushLists(); }
  void clickEntry(int row) {
    auto* list = child<QListWidget>(control::kPlaylist);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(row)).center());
  }
  void click(const char* name) { QTest::mouseClick(child<QAbstractButton>(name), Qt::LeftButton); }
  QString shownPosition() const { return child<QLineEdit>(control::kPositionText)->text(); }
};

// A working directory from an earlier run: a 4 s and a 1 s song in a
// playlist that start-up restores, and no Welcome dialog.
bool prepareWorkingDir(const TempDir& wd) {
  return makeMedia(wd.file("song.wav"), 4.0) && makeMedia(wd.file("next.wav"), 1.0) &&
         writeBytes(wd.file("list.ply"),
                    QFile::encodeName(wd.file("song.wav") + "\r\n" + wd.file("next.wav") + "\r\n")) &&
         writeBytes(wd.file("lastdir.ini"), QFile::encodeName(wd.slashed()) + "\r\n") &&
         writeBytes(wd.file("lastfile.ini"), "list.ply\r\n") &&
         writeBytes(wd.file("used1ce"), QFile::encodeName(kMarkerText) + "\r\n");
}

}  // namespace

class EndToEndTest : public QObject {
  Q_OBJECT
 private slots:
  void playsAuthorsCuesAndRestoresThem();
  void movingAStampedEntryKeepsEveryEntrysCueFiles();
};

void EndToEndTest::playsAuthorsCuesAndRestoresThem() {
  TempDir wd(true);
  QVERIFY(prepareWorkingDir(wd));

  {
    Run run;
    // Start-up restored the playlist.
    QCOMPARE(run.child<QListWidget>(control::kPlaylist)->count(), 2);
    QCOMPARE(run.window->windowTitle(), QString("Tunorama - list.ply"));

    // Clicking the first entry plays it; the position box counts up; with
    // AutoPlay on, the next entry follows.
    run.click(control::kAutoPlay);
    run.clickEntry(0);
    QVERIFY(runUntil([&] { return run.shownPosition() == "1"; }));
    QVERIFY(runUntil([&] { return run.shownPosition() == "2"; }));
    QVERIFY(runUntil([&] { return run.core.state.selectedTrack.get() == 1; }));
    QCOMPARE(run.child<QListWidget>(control::kPlaylist)->currentRow(), 1);

    // Karaoke: Start brings up a line, Add stamps it with the second shown.
    run.click(control::kAutoPlay);  // AutoPlay off again
    run.click(control::kKaraoke);
    QVERIFY(run.child(control::kKaraokeFrame)->isVisible());
    run.clickEntry(0);
    run.click(control::kSkipLine);
    QVERIFY(runUntil([&] { return run.child<QLineEdit>(control::kCueTimeText)->text() == "1"; }));
    run.click(control::kAddCue);
    QVERIFY(runUntil([&] { return run.child<QLineEdit>(control::kCueTimeText)->text() == "2"; }));
    run.click(control::kAddCue);
    QCOMPARE(run.core.state.cueFrames.items(), (QStringList{"1", "2"}));
    run.window->flushLists();
    QCOMPARE(run.child<QListWidget>(control::kCueLines)->item(1)->text(), QString("Into this textbox!"));
    run.window->close();
  }
  QCOMPARE(readBytes(wd.file("song.wav.krk1")), QByteArray("1\r\n2\r\n"));
  QCOMPARE(readBytes(wd.file("song.wav.krk2")), QByteArray("Please Load a text file\r\nInto this textbox!\r\n"));

  // A new start in karaoke mode with that entry selected shows the caption
  // at its second.
  Run again;
  QCOMPARE(again.child<QListWidget>(control::kPlaylist)->count(), 2);
  again.click(control::kKaraoke);
  again.clickEntry(0);
  QCOMPARE(again.core.state.cueFrames.items(), (QStringList{"1", "2"}));
  QVERIFY(runUntil([&] { return again.child<QLineEdit>(control::kCaptionDisplay)->text() == "Please Load a text file"; }));
  QVERIFY(runUntil([&] { return again.child<QLineEdit>(control::kCaptionDisplay)->text() == "Into this textbox!"; }));
  again.window->close();
}

// A cue stamped on a playing entry, then the entry moved down with the
// Priority arrow: the cue lands in that entry's own files, its neighbour's
// files stay byte for byte, and the lists show the moved entry's cues.
void EndToEndTest::movingAStampedEntryKeepsEveryEntrysCueFiles() {
  TempDir wd(true);
  QVERIFY(prepareWorkingDir(wd));
  writeBytes(wd.file("song.wav.krk1"), "3\r\n");
  writeBytes(wd.file("song.wav.krk2"), "Third second\r\n");
  writeBytes(wd.file("next.wav.krk1"), "0\r\n");
  writeBytes(wd.file("next.wav.krk2"), "Next one\r\n");

  Run run;
  run.clickEntry(0);
  run.click(control::kKaraoke);  // ticked with song.wav selected: its cues show at once
  QCOMPARE(run.core.state.cueCaptions.items(), QStringList{"Third second"});
  run.click(control::kSkipLine);
  QVERIFY(runUntil([&] { return run.child<QLineEdit>(control::kCueTimeText)->text() == "1"; }));
  run.click(control::kAddCue);
  run.click(control::kMoveDown);  // song.wav moves down, next.wav up

  QCOMPARE(run.core.state.trackNames.items(), (QStringList{"next.wav", "song.wav"}));
  QCOMPARE(readBytes(wd.file("song.wav.krk1")), QByteArray("3\r\n1\r\n"));
  QCOMPARE(readBytes(wd.file("song.wav.krk2")), QByteArray("Third second\r\nPlease Load a text file\r\n"));
  QCOMPARE(readBytes(wd.file("next.wav.krk1")), QByteArray("0\r\n"));
  QCOMPARE(readBytes(wd.file("next.wav.krk2")), QByteArray("Next one\r\n"));
  QCOMPARE(run.core.state.cueFrames.items(), (QStringList{"3", "1"}));
  // The playlist's order changed since list.ply: the close asks about it.
  const auto question = answerNextBox("Don't Save");
  run.window->close();
  QVERIFY(question->answered);
  QCOMPARE(readBytes(wd.file("next.wav.krk1")), QByteArray("0\r\n"));
  QCOMPARE(readBytes(wd.file("song.wav.krk1")), QByteArray("3\r\n1\r\n"));
}

QTEST_MAIN(EndToEndTest)
#include "endtoend_test.moc"
