// SPDX-License-Identifier: GPL-3.0-or-later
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

#include <functional>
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
  void playButtonAndF5KeepThePlayWindowAndPlayToTheEnd();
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

// Play and F5 with the play window the user set, the first press and the
// next: Select End stays where it was typed, a Loop window at the end of the
// track loops, and a track without a window is heard to its end.
void EndToEndTest::playButtonAndF5KeepThePlayWindowAndPlayToTheEnd() {
  TempDir wd(true);
  QVERIFY(prepareWorkingDir(wd));
  Run run;
  QApplication::setActiveWindow(run.window.get());
  QVERIFY(QTest::qWaitForWindowActive(run.window.get()));
  MainWindowState& s = run.core.state;
  QVERIFY(s.clickToPlay.get());
  run.click(control::kClickToPlay);  // Click to play off
  run.clickEntry(0);    // the 4 s song, selected without playing
  QVERIFY(run.engine.getPlayState() == PlayState::Stopped);

  struct Press {
    const char* what;
    std::function<void()> press;
  };
  const Press presses[] = {
      {"Play", [&] { run.click(control::kPlay); }},
      {"F5", [&] { QTest::keyClick(run.window.get(), Qt::Key_F5); }},
  };
  auto playing = [&] { return run.engine.getPlayState() == PlayState::Playing; };
  auto stopped = [&] { return run.engine.getPlayState() == PlayState::Stopped; };
  auto typeInto = [&](const char* box, const char* text) {
    auto* edit = run.child<QLineEdit>(box);
    edit->selectAll();
    QTest::keyClicks(edit, QString::fromLatin1(text));
  };
  // Played once to fit the bars to the song, then stopped.
  run.click(control::kPlay);
  QVERIFY(runUntil([&] { return playing() && s.selEnd.upper() == 4 && s.selEnd == 4; }));
  run.click(control::kStop);
  QVERIFY(runUntil(stopped));

  // A window 0..2: each press plays it and stops at Select End.
  typeInto(control::kSelEndText, "02");
  QCOMPARE(s.selEnd.get(), 2);
  for (const Press& p : presses) {
    for (int pass = 0; pass < 2; ++pass) {
      const QString what = QStringLiteral("%1, press %2").arg(p.what).arg(pass + 1);
      p.press();
      QVERIFY2(runUntil(playing), qPrintable(what));
      QVERIFY2(runUntil([&] { return run.shownPosition() == "2"; }), qPrintable(what));
      QVERIFY2(runUntil(stopped), qPrintable(what));
      QVERIFY2(s.selEnd == 2, qPrintable(what));
      QCOMPARE(run.child<QLineEdit>(control::kSelEndText)->text(), QString("2"));
    }
  }

  // Loop over the song's last second, 3..4: it goes back to 3 pass after pass.
  typeInto(control::kSelEndText, "04");
  typeInto(control::kSelStartText, "3");
  run.click(control::kLoop);
  QVERIFY(s.loopMode.get());
  QStringList shown;
  s.positionText.subscribe([&] {
    if (shown.isEmpty() || shown.last() != s.positionText.get()) shown << s.positionText.get();
  });
  for (const Press& p : presses) {
    p.press();
    QVERIFY2(runUntil([&] { return playing() && run.shownPosition() == "3"; }), p.what);
    shown = QStringList{"3"};
    bool left = false;
    QVERIFY2(runUntil([&] {
      left = left || !playing();
      return left || shown.size() >= 5;
    }), p.what);
    QVERIFY2(!left, qPrintable(shown.join(' ')));
    QCOMPARE(shown.mid(0, 5), (QStringList{"3", "4", "3", "4", "3"}));
    run.click(control::kStop);
    QVERIFY(runUntil(stopped));
  }

  // Without Loop and with the whole song as the window, each press plays it
  // to its end: the last position while playing is the song's length.
  run.click(control::kLoop);
  typeInto(control::kSelStartText, "0");
  for (const Press& p : presses) {
    for (int pass = 0; pass < 2; ++pass) {
      const QString what = QStringLiteral("%1, press %2").arg(p.what).arg(pass + 1);
      p.press();
      QVERIFY2(runUntil(playing), qPrintable(what));
      double last = -1;
      QVERIFY2(runUntil([&] {
        if (playing()) last = run.engine.getPosition().value_or(-1);
        return stopped();
      }), qPrintable(what));
      QVERIFY2(qAbs(last - 4.0) < 0.1, qPrintable(what + QStringLiteral(": %1").arg(last)));
      QVERIFY2(s.selEnd == 4, qPrintable(what));
    }
  }
  run.window->close();
}

QTEST_MAIN(EndToEndTest)
#include "endtoend_test.moc"
