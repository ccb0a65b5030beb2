// SPDX-License-Identifier: GPL-3.0-or-later
// The real main window on the offscreen platform, driving a recording engine:
// every button and menu entry, the shortcuts, the karaoke panel and the text
// boxes that feed the core.
#include "app/commandline.h"
#include "app/playercore.h"
#include "app/session.h"
#include "support/fakeengine.h"
#include "support/testutil.h"
#include "ui/captionfit.h"
#include "ui/controlnames.h"
#include "ui/windowlayout.h"
#include "ui/dialoghost.h"
#include "ui/addfilesdialog.h"
#include "ui/layoutunits.h"
#include "ui/loadplaylistdialog.h"
#include "ui/saveplaylistdialog.h"
#include "ui/welcomedialog.h"
#include "ui/loadlyricsdialog.h"
#include "ui/mainwindow.h"
#include "ui/windowheight.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QMenu>
#include <QMenuBar>
#include <QScrollBar>
#include <QStandardPaths>
#include <QtTest>

#include <memory>

using namespace tunorama;
using namespace tunorama::test;

namespace {

// A help opener on a machine without a browser: every opening fails.
class CountingHelp : public HelpOpener {
 public:
  // Counts calls to openHelpPage; the tests make one help request and expect exactly 1.
  int opened = 0;
  // Calls the failure callback at once with a fixed path, so the window's no-browser path runs
  // before this returns. The tests then look for that path in the prompt text.
  void openHelpPage(std::function<void(const QString&)> failed) override {
    ++opened;
    failed(QStringLiteral("/usr/share/tunorama/help/index.html"));
  }
};

// One program, as main() builds it, with fakes for the outside world.
struct Rig {
  // When no work directory is given, this becomes the current directory, so every file the window
  // reads or writes at start-up and close lands here, and snapshotDir can compare its contents.
  TempDir wd;
  FakeEngine engine;
  FakePrompt prompt;
  FakePump pump;
  CountingHelp help;
  // Members are built in declaration order, so engine, prompt and pump exist before the core that
  // takes them. They are destroyed in reverse order, so the window goes first and the session and
  // core outlive it.
  PlayerCore core{engine, prompt, pump};
  Session session{core};
  // Counts calls of quitApplication, which the constructor replaces so that Exit or a close never
  // ends the test process itself.
  int quits = 0;
  // Held by pointer so the window can be built in the constructor body, after the current
  // directory is set and the marker file is written.
  std::unique_ptr<MainWindow> window;

  // Runs in a fresh temporary directory, or in workDir when one is given.
  explicit Rig(const QString& workDir = QString()) {
    // This must come before the bare file name below and before startUp, because both work
    // relative to the current directory.
    QDir::setCurrent(workDir.isEmpty() ? wd.path() : workDir);
    writeBytes("used1ce", "7C0FFEE\r\n");  // no Welcome dialog in the way
    // quitApplication is replaced before startUp and show, so nothing the window does from then on
    // can reach the real quit.
    window = std::make_unique<MainWindow>(core, session, help);
    window->quitApplication = [this] { ++quits; };
    window->startUp();
    window->show();
    // Three entries, a, b and c, all in /m/. The checks depend on these names: Next from b must
    // load /m/c.mp3, and Previous from b must load /m/a.mp3.
    for (const char* n : {"a.mp3", "b.mp3", "c.mp3"}) {
      core.state.trackNames.append(QString::fromLatin1(n));
      core.state.trackDirs.append(QStringLiteral("/m/"));
    }
    // Click-to-play is off, so selecting an entry does not start playback.
    // listSelectionRunsTheSelectionHandler turns it on.
    core.state.clickToPlay = false;
    core.state.storedPlaylist = core.state.playlistPaths();  // as a loaded playlist
    // Copies the state's lists into the list widgets. Tests that read a list widget after changing
    // the state call this again first.
    window->flushLists();
  }
  // Looks a child up by object name. It yields null when no child has that name or the type does
  // not match; the default type is QWidget.
  template <typename T = QWidget>
  T* child(const char* name) const {
    return window->findChild<T*>(QLatin1String(name));
  }
  // The same lookup for actions, null when none matches; everyCommandRunsItsOperation turns a null
  // into a failure that names the entry.
  QAction* action(const char* name) const { return window->findChild<QAction*>(QLatin1String(name)); }
};

}  // namespace

// QtTest runs each private slot as a test and feeds each _data slot's rows to the slot of the same
// name. childProgram is a slot too, but it skips itself unless its environment variable is set.
class MainWindowTest : public QObject {
  Q_OBJECT
 private slots:
  void everyCommandRunsItsOperation_data();
  void everyCommandRunsItsOperation();
  void shortcuts();
  void pauseEntryAndF7HoldThePlaceThatPlayResumes();
  void karaokeToggle();
  void newAsksWithTheProgramsTitle();
  void windowTitleFollowsALoad();
  void selectTextBoxes();
  void startButtonBecomesSkip();
  void listSelectionRunsTheSelectionHandler();
  void exitWritesNothing();
  void exitInAChildProcessWritesNothing();
  void childProgram();
  void closeRunsShutdown();
  void layoutAndLooks();
  void everyControlSitsWhereTheLayoutTableSays();
  void shortcutsWinOverTheTextBoxes();
  void cuesMenuTimesThroughItsKeys();
  void karaokeHeightShowsTheLastRow_data();
  void karaokeHeightShowsTheLastRow();
  void karaokeToggleWithATallMenuBar();
  void captionsFitTheirBoxes();
  void tabChainFollowsTheLayout();
  void pictureButtonsHaveNames();
  void deleteKeyRemovesTheSelectedEntry();
  void cueListsScrollAndSelectTogether();
  void welcomeHelpWithoutBrowserTellsThePage();
  void addFilesStartsAtTheMediaDirectoryOnlyFirst();
  void anEntryThatCannotPlayIsToldInThePlayerBox();
};

using Check = std::function<bool(Rig&)>;
// Registers the std::function type with the meta-type system, so it can be a data column and be
// read back with QFETCH.
Q_DECLARE_METATYPE(Check)

void MainWindowTest::everyCommandRunsItsOperation_data() {
  // Each row is the object name of a button or action, plus a check that is run on the rig after
  // that control fires.
  QTest::addColumn<QString>("name");
  QTest::addColumn<Check>("check");
  // Builds a check that passes when the recording engine holds exactly this call string.
  auto called = [](const char* call) {
    return Check([c = QString::fromLatin1(call)](Rig& r) { return r.engine.calls.contains(c); });
  };
  // Builds a check from an accessor that returns the open dialog or null. Posted events are
  // handled first, so a dialog shown by a queued step is visible before the check.
  auto dialogOpen = [](auto which) {
    return Check([which](Rig& r) {
      QCoreApplication::processEvents();
      auto* d = which(r.window->dialogs());
      return d && d->isVisible();
    });
  };
  // One check serves both the Play button and its menu entry, so both routes must reach the same
  // engine call.
  const Check play = called("play()");
  for (const char* n : {control::kPlay, control::kMenuPlay}) QTest::newRow(n) << n << play;
  for (const char* n : {control::kStop, control::kMenuStop}) QTest::newRow(n) << n << called("stop()");
  // Entry b is the current track.
  for (const char* n : {control::kNext, control::kMenuNext})
    QTest::newRow(n) << n << Check([](Rig& r) { return r.engine.calls.contains("setFileName(/m/c.mp3)"); });
  // The body sets b as current, so Previous must load a's full path.
  for (const char* n : {control::kPrevious, control::kMenuPrevious})
    QTest::newRow(n) << n << Check([](Rig& r) { return r.engine.calls.contains("setFileName(/m/a.mp3)"); });
  // The recording engine logs volume up and down as setVolume(500) and setVolume(-500).
  QTest::newRow(control::kMenuVolumeUp) << control::kMenuVolumeUp << called("setVolume(500)");
  QTest::newRow(control::kMenuVolumeDown) << control::kMenuVolumeDown << called("setVolume(-500)");
  // Mute must change two things: the engine's muted flag and the action's check mark.
  QTest::newRow(control::kMenuMute) << control::kMenuMute << Check([](Rig& r) {
    return r.engine.muted && r.action(control::kMenuMute)->isChecked();
  });
  // Fast, Normal and Slow must give rates 2, 1 and 0.5.
  QTest::newRow(control::kMenuFast) << control::kMenuFast << called("setRate(2)");
  QTest::newRow(control::kMenuNormal) << control::kMenuNormal << called("setRate(1)");
  QTest::newRow(control::kMenuSlow) << control::kMenuSlow << called("setRate(0.5)");
  // Checked at start; its check mark and the core's flag go together.
  QTest::newRow(control::kMenuLrcBeside) << control::kMenuLrcBeside << Check([](Rig& r) {
    // The trigger must clear the flag and the check mark together. Setting the flag back
    // afterwards must bring the mark back, so the link runs in both directions.
    const bool off = !r.core.state.lrcBesideSongs && !r.action(control::kMenuLrcBeside)->isChecked();
    r.core.state.lrcBesideSongs = true;
    return off && r.action(control::kMenuLrcBeside)->isChecked();
  });
  // Remove takes out the selected entry, b, which leaves two.
  QTest::newRow(control::kRemove) << control::kRemove << Check([](Rig& r) { return r.core.state.trackNames.size() == 2; });
  // With b selected, Move Up swaps it with a, and Move Down swaps it with c.
  QTest::newRow(control::kMoveUp) << control::kMoveUp << Check([](Rig& r) {
    return r.core.state.trackNames.items() == QStringList{"b.mp3", "a.mp3", "c.mp3"};
  });
  QTest::newRow(control::kMoveDown) << control::kMoveDown << Check([](Rig& r) {
    return r.core.state.trackNames.items() == QStringList{"a.mp3", "c.mp3", "b.mp3"};
  });
  // The body answers yes, so New must ask exactly once and leave the playlist empty.
  for (const char* n : {control::kNewPlaylist, control::kMenuNew})
    QTest::newRow(n) << n << Check([](Rig& r) { return r.prompt.asked == 1 && r.core.state.trackNames.size() == 0; });
  // Load, Save, Add Files and Load Text each pass only when their dialog exists and is visible.
  for (const char* n : {control::kLoadPlaylist, control::kMenuLoad})
    QTest::newRow(n) << n << dialogOpen([](DialogHost& d) -> QWidget* { return d.loadIfOpen(); });
  for (const char* n : {control::kSavePlaylist, control::kMenuSave})
    QTest::newRow(n) << n << dialogOpen([](DialogHost& d) -> QWidget* { return d.saveIfOpen(); });
  for (const char* n : {control::kAddFiles, control::kMenuAddFiles})
    QTest::newRow(n) << n << dialogOpen([](DialogHost& d) -> QWidget* { return d.addFilesIfOpen(); });
  QTest::newRow(control::kLoadText) << control::kLoadText
                             << dialogOpen([](DialogHost& d) -> QWidget* { return d.loadTextIfOpen(); });
  // About must use the program's title, credit the developers, and begin with a name and a dotted
  // version number that is programVersion's text.
  for (const char* n : {control::kAbout, control::kMenuAbout})
    QTest::newRow(n) << n << Check([](Rig& r) {
      return r.prompt.lastTitle == "Tunorama" && r.prompt.lastText.contains("Tunorama developers") &&
             QRegularExpression("^Tunorama \\d+\\.\\d+").match(r.prompt.lastText).hasMatch() &&
             r.prompt.lastText.contains(programVersion());
    });
  // Exit must call quitApplication exactly once.
  for (const char* n : {control::kExit, control::kMenuExit})
    QTest::newRow(n) << n << Check([](Rig& r) { return r.quits == 1; });
  // With no browser the user is told where the page is.
  QTest::newRow(control::kMenuHowToUse) << control::kMenuHowToUse << Check([](Rig& r) {
    // The help opener must run once, and the prompt must show the page path that CountingHelp
    // passes to its failure callback.
    return r.help.opened == 1 && r.prompt.lastTitle == "Tunorama" &&
           r.prompt.lastText.contains("/usr/share/tunorama/help/index.html");
  });
  // Add Cue appends after the two set-up cues. Its frame and caption must be 0 and "Testing 123".
  QTest::newRow(control::kAddCue) << control::kAddCue << Check([](Rig& r) {
    return r.core.state.cueFrames.items() == QStringList{"1", "2", "0"} &&
           r.core.state.cueCaptions.items() == QStringList{"x", "y", "Testing 123"};
  });
  QTest::newRow(control::kSkipLine) << control::kSkipLine << Check([](Rig& r) {
    // Skip Line with no text loaded makes "Please Load a text file" the pending caption.
    return r.core.state.pendingCaption.get() == "Please Load a text file";
  });
  // Remove Cue leaves one of the two set-up cues.
  QTest::newRow(control::kRemoveCue) << control::kRemoveCue << Check([](Rig& r) { return r.core.state.cueFrames.size() == 1; });
  QTest::newRow(control::kRemoveAllCues) << control::kRemoveAllCues << Check([](Rig& r) {
    // Remove All Cues must ask once with No as the default answer, and then clear every cue.
    return r.prompt.asked == 1 && r.prompt.lastDefault == Prompt::Default::No && r.core.state.cueFrames.size() == 0;
  });
  // English and Default Skin pass only when the engine records no call, nothing is asked and all
  // three entries remain.
  const Check nothing = [](Rig& r) {
    return r.engine.calls.isEmpty() && r.prompt.asked == 0 && r.core.state.trackNames.size() == 3;
  };
  for (const char* n : {control::kMenuEnglish, control::kMenuDefaultSkin}) QTest::newRow(n) << n << nothing;
}

void MainWindowTest::everyCommandRunsItsOperation() {
  QFETCH(QString, name);
  QFETCH(Check, check);
  // Each row gets a fresh rig, so no row sees another row's state.
  Rig r;
  // Entry b is both selected and current. The Next, Previous, Remove and Move rows depend on this.
  r.core.state.selectedTrack.set(1);
  r.core.state.currentTrack = 1;
  r.core.state.karaokeMode = true;  // brings up entry b's cues: none
  // Two cues, frames 1 and 2 with captions x and y, give Remove Cue and Remove All Cues something
  // to act on, and Add Cue something to append after.
  r.core.state.cueFrames.append("1");
  r.core.state.cueCaptions.append("x");
  r.core.state.cueFrames.append("2");
  r.core.state.cueCaptions.append("y");
  // The panel must be showing, because a button row below fails unless its button is visible.
  r.child<QCheckBox>(control::kKaraoke)->setChecked(true);
  r.window->onKaraokeToggled();
  // Calls made during set-up are dropped, so the nothing check can require an empty log.
  r.engine.calls.clear();
  // A yes answer lets the rows that confirm, New and Remove All Cues, go ahead.
  r.prompt.answer = true;

  // A name is looked up as a button first; anything else must be an action, which is triggered
  // directly rather than through its menu.
  if (auto* b = r.window->findChild<QAbstractButton*>(name)) {
    QVERIFY(b->isVisible());
    QTest::mouseClick(b, Qt::LeftButton);
  } else {
    QAction* a = r.action(name.toLatin1().constData());
    QVERIFY2(a, qPrintable(name));
    a->trigger();
  }
  // When a check fails, the message lists the engine calls recorded.
  QVERIFY2(check(r), qPrintable(r.engine.calls.join(' ')));
}

void MainWindowTest::shortcuts() {
  struct Case {
    QKeySequence key;
    const char* call;
  };
  // Ctrl+N and Ctrl+P expect b and c here. This rig sets no current track, unlike
  // everyCommandRunsItsOperation, which makes b current first.
  const Case cases[] = {{Qt::Key_F5, "play()"},
                        {Qt::Key_F6, "stop()"},
                        {QKeySequence(Qt::CTRL | Qt::Key_N), "setFileName(/m/b.mp3)"},
                        {QKeySequence(Qt::CTRL | Qt::Key_P), "setFileName(/m/c.mp3)"},
                        {QKeySequence(Qt::CTRL | Qt::Key_U), "setVolume(500)"},
                        {QKeySequence(Qt::CTRL | Qt::Key_D), "setVolume(-500)"}};
  for (const auto& c : cases) {
    // A fresh rig for each key. The window must be active, or a key sequence sent to it would not
    // reach its shortcuts.
    Rig r;
    QApplication::setActiveWindow(r.window.get());
    QVERIFY(QTest::qWaitForWindowActive(r.window.get()));
    r.engine.calls.clear();
    QTest::keySequence(r.window.get(), c.key);
    QVERIFY2(r.engine.calls.contains(QString::fromLatin1(c.call)), qPrintable(c.key.toString()));
  }
  Rig r;  // New has its access key only
  // No key sequence is bound, which is what the comment above requires.
  QCOMPARE(r.action(control::kMenuNew)->shortcut(), QKeySequence());
}

void MainWindowTest::pauseEntryAndF7HoldThePlaceThatPlayResumes() {
  // The menu entry, and its key with the focus in a text box.
  for (const bool byKey : {false, true}) {
    Rig r;
    QApplication::setActiveWindow(r.window.get());
    QVERIFY(QTest::qWaitForWindowActive(r.window.get()));
    // Before playing, the entry reads Pause.
    QCOMPARE(r.action(control::kMenuPause)->text(), QStringLiteral("Pause"));
    QTest::keySequence(r.window.get(), Qt::Key_F5);
    QCOMPARE(r.engine.playState, PlayState::Playing);
    // A position set on the engine, so the later check can prove that Play resumes here instead of
    // starting over.
    r.engine.position = 42;
    r.engine.calls.clear();
    if (byKey) {
      auto* box = r.child<QLineEdit>(control::kPositionText);
      box->setFocus();
      // The key goes to the line edit that has focus, so the F7 shortcut has to win over the box.
      QTest::keySequence(box, Qt::Key_F7);
    } else {
      r.action(control::kMenuPause)->trigger();
    }
    QVERIFY2(r.engine.calls.contains("pause()"), qPrintable(r.engine.calls.join(' ')));
    QCOMPARE(r.engine.playState, PlayState::Paused);
    r.engine.calls.clear();
    // Play after the pause must resume at 42 without loading the file again, so no setFileName may
    // appear.
    r.child<QAbstractButton>(control::kPlay)->click();  // the Play button
    QCOMPARE(r.engine.playState, PlayState::Playing);
    QCOMPARE(r.engine.position, 42.0);
    QCOMPARE(r.engine.countPrefix("setFileName"), 0);
  }
}

void MainWindowTest::karaokeToggle() {
  Rig r;
  // Every control that belongs to the karaoke panel; all of them must show when it opens and hide
  // when it closes.
  const QStringList panel = {control::kKaraokeFrame, control::kLoadText, control::kSkipLine, control::kRemoveAllCues, control::kCueTimeText, control::kCaptionText,
                             control::kAddCue, control::kRemoveCue, control::kCueTimes, control::kCueLines, control::kCaptionDisplay};
  auto* check = r.child<QCheckBox>(control::kKaraoke);
  // At start the panel is closed, so its frame, its cue list and the caption display are all
  // hidden.
  for (const char* n : {control::kKaraokeFrame, control::kCueTimes, control::kCaptionDisplay}) QVERIFY(!r.child(n)->isVisible());
  const QSize before = r.window->size();
  // Two full rounds prove that a second open and a second close give the same heights as the
  // first.
  for (int round = 0; round < 2; ++round) {
    QTest::mouseClick(check, Qt::LeftButton);
    QVERIFY(r.core.state.karaokeMode.get());
    // Frame heights are given in the layout's units: 8130 with the panel open, 6165 with it
    // closed.
    QCOMPARE(r.window->frameGeometry().height(), units(8130));
    for (const QString& n : panel) QVERIFY2(r.window->findChild<QWidget*>(n)->isVisible(), qPrintable(n));
    QTest::mouseClick(check, Qt::LeftButton);
    QVERIFY(!r.core.state.karaokeMode.get());
    QCOMPARE(r.window->frameGeometry().height(), units(6165));
    for (const QString& n : panel) QVERIFY(!r.window->findChild<QWidget*>(n)->isVisible());
  }
  // Toggling changes only the height; the width stays as it was.
  QCOMPARE(r.window->width(), before.width());
  // The label is not part of the panel: it follows the loaded lyric text.
  r.core.state.lyricLoaded = true;
  // isHidden reads the label's own flag, whatever its parents show, so the check holds even with
  // the panel closed.
  QVERIFY(!r.child(control::kTextLoaded)->isHidden());
}

void MainWindowTest::newAsksWithTheProgramsTitle() {
  Rig r;
  // The answer is no, so New must change nothing; the title and question asked are still checked.
  r.prompt.answer = false;
  QTest::mouseClick(r.child<QAbstractButton>(control::kNewPlaylist), Qt::LeftButton);
  QCOMPARE(r.prompt.lastTitle, QString("Tunorama"));
  QCOMPARE(r.prompt.lastText, QString("Are you sure? This will remove every song from the playlist!"));
  QCOMPARE(r.core.state.trackNames.size(), 3);
}

void MainWindowTest::windowTitleFollowsALoad() {
  Rig r;
  // A playlist file with two full paths, one per line with CRLF endings.
  writeBytes(r.wd.file("x.ply"), "/m/one.mp3\r\n/m/two.mp3\r\n");
  QCOMPARE(r.window->windowTitle(), QString("Tunorama"));
  LoadPlaylistDialog& load = r.window->dialogs().load();
  // The load goes straight through the dialog's own methods, without clicks; both steps must
  // report success.
  QVERIFY(load.setDirectory(r.wd.path()));
  load.setFileName("x.ply");
  QVERIFY(load.loadPlaylistNow());
  // After the load, the title carries the file name after a dash.
  QCOMPARE(r.window->windowTitle(), QString("Tunorama - x.ply"));
  r.window->flushLists();
  auto* list3 = r.child<QListWidget>(control::kPlaylist);
  QCOMPARE(list3->count(), 2);
  // The list shows each entry's file name without its directory.
  QCOMPARE(list3->item(1)->text(), QString("two.mp3"));
}

void MainWindowTest::selectTextBoxes() {
  Rig r;
  auto* text3 = r.child<QLineEdit>(control::kSelStartText);
  auto* text4 = r.child<QLineEdit>(control::kSelEndText);
  // The box is cleared first, so the typed digit makes the whole value.
  text3->clear();
  QTest::keyClicks(text3, "5");
  QCOMPARE(r.core.state.selStart.get(), 5);
  QCOMPARE(r.child<QScrollBar>(control::kSelStart)->value(), 5);
  text4->clear();
  QTest::keyClicks(text4, "5");
  // A lone 5 in the end box changes neither the state nor the bar, which stay at 0.
  QCOMPARE(r.core.state.selEnd.get(), 0);
  QCOMPARE(r.child<QScrollBar>(control::kSelEnd)->value(), 0);
  QTest::keyClicks(text4, "0");  // "50": two characters move it
  QCOMPARE(r.core.state.selEnd.get(), 50);
  // Typing the two digits sends exactly one selection-end call to the engine.
  QCOMPARE(r.engine.count("setSelectionEnd(50)"), 1);
  // Moving a bar rewrites its box.
  r.child<QScrollBar>(control::kSelStart)->setValue(9);
  QCOMPARE(text3->text(), QString("9"));
  // The bar's move reaches the engine exactly once.
  QCOMPARE(r.engine.count("setSelectionStart(9)"), 1);
}

void MainWindowTest::startButtonBecomesSkip() {
  Rig r;
  auto* start = r.child<QAbstractButton>(control::kSkipLine);
  // The ampersand marks the access key in Qt captions; the caption changes from Start to Skip once
  // a line has been skipped.
  QCOMPARE(start->text(), QString("&Start"));
  r.core.lyrics().skipLyricLine();
  QCOMPARE(start->text(), QString("&Skip"));
}

void MainWindowTest::listSelectionRunsTheSelectionHandler() {
  Rig r;
  // Click-to-play is switched on, so selecting a row also loads and plays it.
  r.core.state.clickToPlay = true;
  auto* list3 = r.child<QListWidget>(control::kPlaylist);
  // A click at the centre of row 2 selects c, loads its path and plays it, each exactly once.
  QTest::mouseClick(list3->viewport(), Qt::LeftButton, {}, list3->visualItemRect(list3->item(2)).center());
  QCOMPARE(r.core.state.selectedTrack.get(), 2);
  QCOMPARE(r.engine.count("setFileName(/m/c.mp3)"), 1);
  QCOMPARE(r.engine.count("play()"), 1);
  // Next selects in the view without running the handler a second time.
  r.core.transport().nextTrack();
  // Next from c wraps round to row 0, and the view follows.
  QCOMPARE(list3->currentRow(), 0);
  QCOMPARE(r.engine.count("setFileName(/m/a.mp3)"), 2);
  // Remove deselects in the view too, so a click on the row that took the
  // removed entry's place selects and plays that entry.
  QTest::mouseClick(r.child<QAbstractButton>(control::kRemove), Qt::LeftButton);
  r.window->flushLists();
  // After Next selected a, Remove takes a out and leaves no current row in the view.
  QCOMPARE(list3->currentRow(), -1);
  // Row 0 now holds b. Since nothing is selected in the view, a click on it counts as a change and
  // plays b.
  QTest::mouseClick(list3->viewport(), Qt::LeftButton, {}, list3->visualItemRect(list3->item(0)).center());
  QCOMPARE(r.core.state.selectedTrack.get(), 0);
  QCOMPARE(r.engine.count("setFileName(/m/b.mp3)"), 1);
}

void MainWindowTest::exitWritesNothing() {
  Rig r;
  const QStringList before = snapshotDir(r.wd.path());
  // Exit, and then the close that follows at program end, each call quitApplication once, which
  // makes 2.
  QTest::mouseClick(r.child<QAbstractButton>(control::kExit), Qt::LeftButton);
  r.window->close();  // what the window does as the program ends
  QCOMPARE(r.quits, 2);
  // Neither the Exit nor the close after it writes anything into the working directory, and the
  // engine is never closed.
  QCOMPARE(snapshotDir(r.wd.path()), before);
  QVERIFY(!r.engine.calls.contains("closeEngine()"));
}

// The whole program's end through Exit, in a process of its own: nothing in
// the working directory changes, also while the objects are torn down. A
// close in the same setting writes the last-playlist files, which shows that
// the child really ran.
void MainWindowTest::exitInAChildProcessWritesNothing() {
  // How the child ends, and whether that ending is expected to change the working directory.
  struct Case {
    const char* how;
    bool writes;
  };
  // Exit must leave the directory as it was; a close must change it.
  for (const Case c : {Case{"exit", false}, Case{"close", true}}) {
    TempDir wd;
    // The marker file keeps the Welcome dialog away, and lastdir.ini stores a directory that does
    // not exist.
    writeBytes(wd.file("used1ce"), "7C0FFEE\r\n");
    writeBytes(wd.file("lastdir.ini"), "/old/\r\n");
    const QStringList before = snapshotDir(wd.path());
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // These two variables tell childProgram where to run and how to end.
    env.insert("TUNORAMA_TEST_CHILD_DIR", wd.path());
    env.insert("TUNORAMA_TEST_CHILD_ENDS_BY", c.how);
    child.setProcessEnvironment(env);
    // Runs this same test binary with only the childProgram slot.
    child.start(QCoreApplication::applicationFilePath(), {"childProgram"});
    // Waits up to 60 seconds for the child to finish.
    QVERIFY(child.waitForFinished(60000));
    QCOMPARE(child.exitStatus(), QProcess::NormalExit);
    QCOMPARE(child.exitCode(), 0);
    // Whether the directory changed must match the row's expectation.
    QCOMPARE(snapshotDir(wd.path()) != before, c.writes);
    if (c.writes) {
      // Start-up stopped at the stored directory that no longer exists, so
      // the close keeps its line and writes the other file.
      QCOMPARE(readBytes(wd.file("lastdir.ini")), std::optional<QByteArray>("/old/\r\n"));
      // The last-file record is written as a single empty CRLF line.
      QCOMPARE(readBytes(wd.file("lastfile.ini")), std::optional<QByteArray>("\r\n"));
    }
  }
}

// Runs only as the child of the test above.
void MainWindowTest::childProgram() {
  // A normal test run has no directory set, so the slot skips itself.
  const QString dir = qEnvironmentVariable("TUNORAMA_TEST_CHILD_DIR");
  if (dir.isEmpty()) QSKIP("runs as a child process of exitInAChildProcessWritesNothing");
  {
    // The inner block ends the rig, and with it the window, session and core, before the child
    // exits. Anything written during teardown therefore shows up in the parent's snapshot.
    Rig r(dir);
    // Here quitApplication really ends the event loop, with 0, so exec below can return.
    r.window->quitApplication = [] { QCoreApplication::exit(0); };
    const bool byExit = qEnvironmentVariable("TUNORAMA_TEST_CHILD_ENDS_BY") == "exit";
    // The timer fires 50 ms after the event loop starts, so Exit or the close runs inside a
    // running loop. The window is the timer's context object, so the timer cannot fire after the
    // window is gone.
    QTimer::singleShot(50, r.window.get(), [&r, byExit] {
      if (byExit) {
        QTest::mouseClick(r.child<QAbstractButton>(control::kExit), Qt::LeftButton);
      } else {
        r.window->close();
      }
    });
    // exec must return 0 through the quit set above.
    QCOMPARE(QCoreApplication::exec(), 0);
  }
}

void MainWindowTest::closeRunsShutdown() {
  Rig r;
  // An open Save dialog, to see whether the close disposes of it.
  r.window->dialogs().showSave();
  r.window->close();
  // A close calls quitApplication once and records the stored directory as an empty line.
  QCOMPARE(r.quits, 1);
  QCOMPARE(readBytes(r.wd.file("lastdir.ini")), QByteArray("\r\n"));
  // The close also shuts the engine down. Once events are handled, no Save dialog is left open.
  QVERIFY(r.engine.calls.contains("closeEngine()"));
  QCoreApplication::processEvents();
  QVERIFY(!r.window->dialogs().saveIfOpen());
}

// The layout table is the one place that says where a control sits: every
// row names a control of the window, and that control has the row's box.
void MainWindowTest::everyControlSitsWhereTheLayoutTableSays() {
  Rig r;
  // Opening the panel lays out and shows its controls, so they can be checked too.
  r.child<QCheckBox>(control::kKaraoke)->click();  // the karaoke panel's controls too
  for (const ControlPlace& place : kWindowLayout) {
    QWidget* w = r.child(place.name);
    QVERIFY2(w, place.name);
    // The caption box shares its row with the next line, from its left.
    if (qstrcmp(place.name, control::kCaptionText) == 0) {
      // Only the origin is checked for the caption box; its size is not compared with the table
      // row.
      QCOMPARE(w->geometry().topLeft(), placeOf(place.name).topLeft());
      continue;
    }
    QCOMPARE(w->geometry(), placeOf(place.name));
  }
}

void MainWindowTest::layoutAndLooks() {
  Rig r;
  // Every geometry here is in the layout's units, turned into pixels by units and unitRect.
  QCOMPARE(r.window->centralWidget()->size(), QSize(units(9480), units(5475)));
  QCOMPARE(r.child(control::kPlaylist)->geometry(), unitRect(6210, 1230, 2325, 1815));
  QCOMPARE(r.child(control::kNext)->geometry(), unitRect(1710, 210, 555, 555));
  QCOMPARE(r.child(control::kRemoveCue)->geometry(), unitRect(90, 750, 1245, 255));
  // Previous sits left of Next: Play, Stop, Previous, Next.
  QVERIFY(r.child(control::kPrevious)->x() < r.child(control::kNext)->x());
  // The caption display is read-only, bold, drawn in pure blue and shows Karaoke at start.
  auto* text5 = r.child<QLineEdit>(control::kCaptionDisplay);
  QVERIFY(text5->isReadOnly());
  QVERIFY(text5->font().bold());
  QCOMPARE(text5->palette().color(QPalette::Text), QColor(0, 0, 255));
  QCOMPARE(text5->text(), QString("Karaoke"));
  // The Click To Play box must match the core's flag, which the rig set to off.
  QVERIFY(r.child<QCheckBox>(control::kClickToPlay)->isChecked() == r.core.state.clickToPlay.get());
  // The menu bar's titles, in order.
  const QStringList menus = {"File", "Controls", "Options", "Cues", "Help"};
  QStringList shown;
  for (QAction* a : r.window->menuBar()->actions()) shown << a->text();
  QCOMPARE(shown, menus);
  QStringList options;
  for (QAction* a : r.window->findChild<QMenu*>(control::kOptionsMenu)->actions()) options << a->text();
  // The Options menu's entries, in order. LRC Beside Songs must be checkable and checked at start.
  QCOMPARE(options, (QStringList{"Volume", "Speed", "LRC Beside Songs", "Language", "Skins"}));
  QVERIFY(r.action(control::kMenuLrcBeside)->isCheckable());
  QVERIFY(r.action(control::kMenuLrcBeside)->isChecked());
  // The window has an icon.
  QVERIFY(!r.window->windowIcon().isNull());
}

// With the focus in any text box, every menu shortcut runs its command, and
// the box keeps its text (a line edit would take Ctrl+U as "delete line").
void MainWindowTest::shortcutsWinOverTheTextBoxes() {
  // The offscreen platform keeps Windows key bindings, under which a line
  // edit claims none of these keys; the bindings of a Linux desktop (Ctrl+U
  // deletes the line) come with the X11 platform, so the check runs in a
  // child on a virtual X server.
  if (QGuiApplication::platformName() != QLatin1String("xcb")) {
    // Without xvfb-run the test cannot reach X11 key bindings, so it skips.
    const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("xvfb-run"));
    if (xvfb.isEmpty()) QSKIP("needs xvfb-run for the X11 key bindings");
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The child runs on the X11 platform, where a line edit uses the desktop's bindings.
    env.insert("QT_QPA_PLATFORM", "xcb");
    // Under AddressSanitizer: the X keyboard library copies strings that
    // are not NUL-terminated with strndup, which the strict check refuses.
    if (env.contains("ASAN_OPTIONS")) {
      // The option is appended to the existing ones rather than replacing them.
      env.insert("ASAN_OPTIONS", env.value("ASAN_OPTIONS") + ":strict_string_checks=0");
    }
    child.setProcessEnvironment(env);
    // Output and errors come back as one stream, so the PASS line and any failure text can be read
    // together.
    child.setProcessChannelMode(QProcess::MergedChannels);
    // xvfb-run's -a picks a free display, and -s passes the screen size to the server. The child
    // runs only this slot, and on the X11 platform it takes the branch below.
    child.start(xvfb, {"-a", "-s", "-screen 0 1024x768x24", QCoreApplication::applicationFilePath(),
                       "shortcutsWinOverTheTextBoxes"});
    QVERIFY(child.waitForFinished(120000));
    const QByteArray out = child.readAll();
    // The child's QtTest output must contain the PASS line for this slot; the whole output is
    // printed when it does not.
    QVERIFY2(out.contains("PASS   : MainWindowTest::shortcutsWinOverTheTextBoxes()"), out.constData());
    QCOMPARE(child.exitCode(), 0);
    // The offscreen run stops here; the checks themselves run only in the child.
    return;
  }
  struct Key {
    QKeySequence key;
    const char* call;  // the start of the engine call it makes
  };
  // Each key with the start of the engine call it must cause. Only a prefix is given for the track
  // and volume keys, so any file or volume value is accepted.
  const Key keys[] = {{Qt::Key_F5, "play()"},
                      {Qt::Key_F6, "stop()"},
                      {QKeySequence(Qt::CTRL | Qt::Key_N), "setFileName("},
                      {QKeySequence(Qt::CTRL | Qt::Key_P), "setFileName("},
                      {QKeySequence(Qt::CTRL | Qt::Key_U), "setVolume("},
                      {QKeySequence(Qt::CTRL | Qt::Key_D), "setVolume("}};
  Rig r;
  r.child<QCheckBox>(control::kKaraoke)->click();  // the frame and caption boxes show
  // A bare X server has no window manager to activate the window.
  QVERIFY(QTest::qWaitForWindowExposed(r.window.get()));
  QApplication::setActiveWindow(r.window.get());
  // The same six keys are tried in each of the five text boxes in turn.
  for (const char* name : {control::kPositionText, control::kSelStartText, control::kSelEndText, control::kCueTimeText, control::kCaptionText}) {
    auto* box = r.child<QLineEdit>(name);
    box->setFocus();
    QVERIFY2(box->hasFocus(), name);
    for (const Key& k : keys) {
      // The pending caption is set again before each key. The caption box must still hold it
      // afterwards, which shows that the key did not edit the box.
      r.core.state.pendingCaption = QStringLiteral("a line being timed");
      // With the cursor at 2 there is text on both sides of it, so a binding that deletes before
      // or after the cursor would show up.
      box->setCursorPosition(2);
      r.engine.calls.clear();
      QTest::keySequence(box, k.key);
      const QString what = QString::fromLatin1(name) + ' ' + k.key.toString();
      bool called = false;
      // Passes when any recorded call starts with the expected prefix.
      for (const QString& c : r.engine.calls) called = called || c.startsWith(QLatin1String(k.call));
      QVERIFY2(called, qPrintable(what + ": " + r.engine.calls.join(' ')));
      QCOMPARE(r.child<QLineEdit>(control::kCaptionText)->text(), QStringLiteral("a line being timed"));
    }
  }
}

// The Cues menu: enabled in karaoke mode only, every entry named, its keys
// reaching the core with the focus in the caption box; the next line beside
// the pending one; a double click on a cue plays from 2 s before it.
void MainWindowTest::cuesMenuTimesThroughItsKeys() {
  Rig r;
  auto* menu = r.window->findChild<QMenu*>("cues");
  QVERIFY(menu);
  // Outside karaoke mode the Cues menu and its Add entry are disabled.
  QVERIFY(!menu->isEnabled());
  QVERIFY(!r.action("cueadd")->isEnabled());
  r.child<QCheckBox>(control::kKaraoke)->click();
  QVERIFY(menu->isEnabled());
  QVERIFY(r.action("cueadd")->isEnabled());
  QVERIFY2(!r.action("cueundo")->isEnabled(), "nothing to undo yet");
  // Every entry other than a separator must have a caption and at least one shortcut.
  for (QAction* a : menu->actions()) {
    if (a->isSeparator()) continue;
    QVERIFY2(!a->text().isEmpty() && !a->shortcuts().isEmpty(), qPrintable(a->objectName()));
  }
  // The next-line box must exist, show, be read-only and carry an accessible name.
  auto* next = r.child<QLineEdit>("NextLine");
  QVERIFY(next && next->isVisible() && next->isReadOnly());
  QCOMPARE(next->accessibleName(), QStringLiteral("Next line"));

  QVERIFY(QTest::qWaitForWindowExposed(r.window.get()));
  QApplication::setActiveWindow(r.window.get());
  auto* caption = r.child<QLineEdit>(control::kCaptionText);
  caption->setFocus();
  QTest::keyClick(caption, Qt::Key_F9);  // Skip: the first line comes up
  QCOMPARE(r.core.state.pendingCaption.get(), QStringLiteral("Please Load a text file"));
  // After the skip, the next-line box shows the line that comes after the pending one.
  QCOMPARE(next->text(), QStringLiteral("Into this textbox!"));
  // The engine is playing at 7.3 s, while the position box reads 7.
  r.engine.playState = PlayState::Playing;
  r.engine.position = 7.3;
  r.core.state.positionText = QStringLiteral("7");
  QTest::keyClick(caption, Qt::Key_F8);  // Add
  // The new cue takes the engine's position with two decimals, 7.30, not the box's whole seconds.
  QCOMPARE(r.core.state.cueLabels.items(), QStringList{"7.30"});
  r.core.state.selectedCue.set(0);
  // Alt+Right moves the selected cue 0.1 s later, to 7.40, and keeps it selected.
  QTest::keyClick(caption, Qt::Key_Right, Qt::AltModifier);
  QCOMPARE(r.core.state.cueLabels.items(), QStringList{"7.40"});
  QCOMPARE(r.core.state.selectedCue.get(), 0);
  // Ctrl+Z takes the move back to 7.30, and Ctrl+Y applies it again.
  QTest::keySequence(caption, QKeySequence(Qt::CTRL | Qt::Key_Z));
  QCOMPARE(r.core.state.cueLabels.items(), QStringList{"7.30"});
  QTest::keySequence(caption, QKeySequence(Qt::CTRL | Qt::Key_Y));
  QCOMPARE(r.core.state.cueLabels.items(), QStringList{"7.40"});
  r.window->flushLists();
  auto* list1 = r.child<QListWidget>(control::kCueTimes);
  QCOMPARE(list1->item(0)->text(), QStringLiteral("7.40"));

  r.engine.calls.clear();
  const QRect row = list1->visualItemRect(list1->item(0));
  // The first click selects the row. The double click then plays from 2 s before the cue: 7.40 − 2
  // = 5.4, so the engine must get setPosition(5.4).
  QTest::mouseClick(list1->viewport(), Qt::LeftButton, {}, row.center());
  QTest::mouseDClick(list1->viewport(), Qt::LeftButton, {}, row.center());
  QVERIFY2(r.engine.calls.contains("setPosition(5.4)"), qPrintable(r.engine.calls.join(' ')));
  // Enter in the captions list plays from the current cue as well.
  r.engine.calls.clear();
  auto* list2 = r.child<QListWidget>(control::kCueLines);
  list2->setFocus();
  list2->setCurrentRow(0);
  QTest::keyClick(list2, Qt::Key_Return);
  QVERIFY2(r.engine.calls.contains("setPosition(5.4)"), qPrintable(r.engine.calls.join(' ')));
}

void MainWindowTest::karaokeHeightShowsTheLastRow_data() {
  // Frame and menu bar heights in pixels, and the expected outer heights with the panel open and
  // closed.
  QTest::addColumn<int>("frame");
  QTest::addColumn<int>("menuBar");
  QTest::addColumn<int>("open");
  QTest::addColumn<int>("closed");
  // The design's heights where the chrome takes the 46 pixels it allowed
  // (or less); more wherever it takes more.
  QTest::newRow("no chrome") << 0 << 0 << units(8130) << units(6165);
  QTest::newRow("as designed") << 26 << 20 << units(8130) << units(6165);
  // Here the chrome is 37 + 31 = 68 pixels, more than 46, so the height becomes 68 plus the client
  // height of the layout's units 7440 or 5475.
  QTest::newRow("GNOME") << 37 << 31 << 68 + units(7440) << 68 + units(5475);
  QTest::newRow("KDE") << 30 << 20 << 50 + units(7440) << 50 + units(5475);
  // 45 + 40 = 85 pixels of chrome, which gives 85 plus the same client heights.
  QTest::newRow("large fonts") << 45 << 40 << 85 + units(7440) << 85 + units(5475);
}

void MainWindowTest::karaokeHeightShowsTheLastRow() {
  QFETCH(int, frame);
  QFETCH(int, menuBar);
  QFETCH(int, open);
  QFETCH(int, closed);
  // karaokeOuterHeight takes whether the panel is open, then the frame and menu bar heights.
  QCOMPARE(karaokeOuterHeight(true, frame, menuBar), open);
  QCOMPARE(karaokeOuterHeight(false, frame, menuBar), closed);
  // The client area under the menu bar holds the last row whole.
  QVERIFY(open - frame - menuBar >= units(7020 + 315));
  QVERIFY(closed - frame - menuBar >= units(5100 + 345));
}

// A menu bar taller than the design allowed for: after every toggle the last
// row still shows whole.
void MainWindowTest::karaokeToggleWithATallMenuBar() {
  Rig r;
  // A menu bar 60 pixels tall, well beyond the 20 of the design.
  r.window->menuBar()->setFixedHeight(60);
  QWidget* central = r.window->centralWidget();
  auto* check = r.child<QCheckBox>(control::kKaraoke);
  for (int round = 0; round < 2; ++round) {
    QTest::mouseClick(check, Qt::LeftButton);
    QCoreApplication::processEvents();
    const QWidget* text5 = r.child(control::kCaptionDisplay);
    // bottom() is the last pixel row inside a rectangle, so the +1 requires the whole caption
    // display to fit inside the central widget.
    QVERIFY2(central->height() >= text5->geometry().bottom() + 1,
             qPrintable(QString::number(central->height())));
    QTest::mouseClick(check, Qt::LeftButton);
    QCoreApplication::processEvents();
    // With the panel closed, the karaoke check box is what must fit.
    QVERIFY2(central->height() >= check->geometry().bottom() + 1,
             qPrintable(QString::number(central->height())));
  }
}

// Every caption of the main window (panel open, lyric label shown) and of
// the five dialogs shows whole in the font it is drawn with.
void MainWindowTest::captionsFitTheirBoxes() {
  Rig r;
  // The panel and the lyric label are shown, so their captions are checked as well.
  r.child<QCheckBox>(control::kKaraoke)->click();
  r.core.state.lyricLoaded = true;
  DialogHost& d = r.window->dialogs();
  d.showAddFiles();
  d.showLoad();
  d.showSave();
  d.showLoadText();
  d.showWelcome();
  // The main window and its five dialogs; each must be open, or the check at the top of the loop
  // fails.
  const QList<QWidget*> windows = {r.window.get(), d.addFilesIfOpen(), d.loadIfOpen(),
                                   d.saveIfOpen(), d.loadTextIfOpen(), d.welcomeIfOpen()};
  int captions = 0;
  for (QWidget* window : windows) {
    QVERIFY(window);
    for (QWidget* w : window->findChildren<QWidget*>()) {
      // Only labels and buttons count as captions, and only visible ones are checked.
      const bool caption = qobject_cast<QLabel*>(w) || qobject_cast<QAbstractButton*>(w);
      if (!caption || !w->isVisible()) continue;
      ++captions;
      const QString text = qobject_cast<QLabel*>(w) ? qobject_cast<QLabel*>(w)->text()
                                                    : qobject_cast<QAbstractButton*>(w)->text();
      // On failure the message names the window, the control, its text and its font.
      QVERIFY2(captionFits(w), qPrintable(window->windowTitle() + " / " + w->objectName() + ": " + text +
                                          " in " + w->font().toString()));
      // No caption may use a font below 5 points.
      QVERIFY2(w->font().pointSizeF() >= 5, qPrintable(w->objectName()));
    }
  }
  // More than 30 captions must have been checked, so an empty or broken search cannot pass.
  QVERIFY(captions > 30);
  // Where they were laid out.
  QCOMPARE(r.child(control::kSelStartLabel)->geometry(), unitRect(90, 4380, 1695, 255));
  QCOMPARE(r.child(control::kAutoPlay)->geometry(), unitRect(1050, 5100, 975, 345));
  QCOMPARE(r.child(control::kTextLoaded)->geometry(), unitRect(8220, 6690, 1185, 195));
}

// Tab walks the controls in the layout's focus order, the three scroll
// bars included, skipping hidden ones, and comes back round.
void MainWindowTest::tabChainFollowsTheLayout() {
  // The focus order expected with the panel open, all three scroll bars included.
  const QStringList order = {control::kVideo, control::kProgress, control::kSelStart, control::kSelEnd, control::kPositionText, control::kSelStartText,
                             control::kSelEndText, control::kLoop, control::kCaptionDisplay, control::kCueTimeText, control::kCaptionText, control::kCueTimes, control::kCueLines,
                             control::kKaraoke, control::kPlaylist, control::kRemove, control::kMoveUp, control::kMoveDown, control::kAutoPlay,
                             control::kAbout, control::kAddFiles, control::kSavePlaylist, control::kLoadPlaylist, control::kNewPlaylist,
                             control::kPrevious, control::kNext, control::kStop, control::kPlay, control::kExit, control::kClickToPlay,
                             control::kLoadText, control::kAddCue, control::kRemoveCue, control::kSkipLine, control::kRemoveAllCues};
  // These controls belong to the panel, so they drop out of the expected order while it is closed.
  const QStringList panel = {control::kCaptionDisplay, control::kCueTimeText, control::kCaptionText, control::kCueTimes, control::kCueLines, control::kLoadText,
                             control::kAddCue, control::kRemoveCue, control::kSkipLine, control::kRemoveAllCues};
  for (const bool open : {false, true}) {
    Rig r;
    if (open) r.child<QCheckBox>(control::kKaraoke)->click();
    QApplication::setActiveWindow(r.window.get());
    QVERIFY(QTest::qWaitForWindowActive(r.window.get()));
    QStringList expected;
    for (const QString& n : order) {
      if (open || !panel.contains(n)) expected << n;
    }
    // The walk starts at the video area, which is first in the order.
    r.child(control::kVideo)->setFocus();
    QStringList walked;
    // One more step than there are controls, so the last Tab must bring the focus back to the
    // start.
    for (int i = 0; i <= expected.size(); ++i) {
      QWidget* focus = QApplication::focusWidget();
      QVERIFY(focus);
      walked << focus->objectName();
      // Each Tab goes to whichever widget has the focus at that moment.
      QTest::keyClick(focus, Qt::Key_Tab);
    }
    QCOMPARE(walked, expected + QStringList{control::kVideo});
  }
}

void MainWindowTest::pictureButtonsHaveNames() {
  Rig r;
  const struct {
    const char* button;
    const char* name;
  } cases[] = {{control::kPlay, "Play"}, {control::kStop, "Stop"}, {control::kPrevious, "Previous Track"},
               {control::kNext, "Next Track"}};
  for (const auto& c : cases) {
    auto* b = r.child<QAbstractButton>(c.button);
    // Each picture button's accessible name and tooltip are the same text.
    QCOMPARE(b->accessibleName(), QString::fromLatin1(c.name));
    QCOMPARE(b->toolTip(), QString::fromLatin1(c.name));
  }
  // No button is left with neither a caption nor a name.
  for (QAbstractButton* b : r.window->centralWidget()->findChildren<QAbstractButton*>()) {
    // Every button in the central widget has a caption or an accessible name.
    QVERIFY2(!b->text().isEmpty() || !b->accessibleName().isEmpty(), qPrintable(b->objectName()));
  }
}

void MainWindowTest::deleteKeyRemovesTheSelectedEntry() {
  Rig r;
  QApplication::setActiveWindow(r.window.get());
  QVERIFY(QTest::qWaitForWindowActive(r.window.get()));
  auto* list3 = r.child<QListWidget>(control::kPlaylist);
  list3->setFocus();
  r.core.state.selectedTrack.set(1);
  // Delete in the playlist removes the selected entry, b.
  QTest::keyClick(list3, Qt::Key_Delete);
  QCOMPARE(r.core.state.trackNames.items(), (QStringList{"a.mp3", "c.mp3"}));
  // In a text box Delete still deletes a character.
  auto* text3 = r.child<QLineEdit>(control::kSelStartText);
  text3->setFocus();
  text3->setText("12");
  text3->setCursorPosition(0);
  // With the cursor at the start of "12", Delete removes the 1. The playlist keeps its two
  // entries.
  QTest::keyClick(text3, Qt::Key_Delete);
  QCOMPARE(text3->text(), QString("2"));
  QCOMPARE(r.core.state.trackNames.size(), 2);
}

void MainWindowTest::cueListsScrollAndSelectTogether() {
  Rig r;
  r.child<QCheckBox>(control::kKaraoke)->click();
  // Forty cues, enough for the lists to need scrolling.
  for (int i = 0; i < 40; ++i) {
    r.core.state.cueFrames.append(QString::number(i));
    r.core.state.cueCaptions.append("line " + QString::number(i));
  }
  r.window->flushLists();
  QCoreApplication::processEvents();  // the lists lay out their rows
  auto* list1 = r.child<QListWidget>(control::kCueTimes);
  auto* list2 = r.child<QListWidget>(control::kCueLines);
  // The captions list must have somewhere to scroll, or the scroll checks below would prove
  // nothing.
  QVERIFY(list2->verticalScrollBar()->maximum() > 0);
  list2->verticalScrollBar()->setValue(list2->verticalScrollBar()->maximum());
  // Scrolling the captions list to its end moves the cue times list to the same value, and
  // scrolling the times list moves the captions list in turn.
  QCOMPARE(list1->verticalScrollBar()->value(), list2->verticalScrollBar()->value());
  list1->verticalScrollBar()->setValue(3);
  QCOMPARE(list2->verticalScrollBar()->value(), 3);

  const QRect row = list2->visualItemRect(list2->item(5));
  // A click on row 5 of the captions list selects cue 5 and moves the times list's current row. A
  // click in the times list does the same the other way round.
  QTest::mouseClick(list2->viewport(), Qt::LeftButton, {}, row.center());
  QCOMPARE(r.core.state.selectedCue.get(), 5);
  QCOMPARE(list1->currentRow(), 5);
  QTest::mouseClick(list1->viewport(), Qt::LeftButton, {}, list1->visualItemRect(list1->item(7)).center());
  QCOMPARE(r.core.state.selectedCue.get(), 7);
  QCOMPARE(list2->currentRow(), 7);
}

void MainWindowTest::welcomeHelpWithoutBrowserTellsThePage() {
  Rig r;
  r.window->dialogs().showWelcome();
  WelcomeDialog* welcome = r.window->dialogs().welcomeIfOpen();
  QVERIFY(welcome);
  // The Welcome dialog's help button goes through the same opener as the Help menu.
  QTest::mouseClick(welcome->helpButton(), Qt::LeftButton);
  QCOMPARE(r.help.opened, 1);
  QCOMPARE(r.prompt.lastTitle, QString("Tunorama"));
  QVERIFY(r.prompt.lastText.contains("/usr/share/tunorama/help/index.html"));
  // After the failed opening and the message, the Welcome dialog is no longer open.
  QVERIFY(!r.window->dialogs().welcomeIfOpen());
}

// Start-up points the first Add Files dialog at the media directory; one
// opened after Done starts at the working directory.
void MainWindowTest::addFilesStartsAtTheMediaDirectoryOnlyFirst() {
  Rig r;
  DialogHost& d = r.window->dialogs();
  d.showAddFiles();
  // The first Add Files dialog opens at the media directory, compared in its cleaned form.
  QCOMPARE(d.addFilesIfOpen()->directory(), QDir::cleanPath(Session::defaultMediaDir()));
  QTest::mouseClick(d.addFilesIfOpen()->doneButton(), Qt::LeftButton);
  // Runs pending deferred deletions, so the dialog closed by Done is gone before the next one is
  // shown.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  d.showAddFiles();
  // The second dialog opens at the working directory, which is the rig's temporary directory.
  QCOMPARE(d.addFilesIfOpen()->directory(), r.wd.path());
}


void MainWindowTest::anEntryThatCannotPlayIsToldInThePlayerBox() {
  Rig r;
  // The engine is made to fail on b's path.
  r.engine.badFiles << "/m/b.mp3";
  auto* message = r.child<QLabel>(control::kPlayerMessage);
  QVERIFY(message);
  // At start the message is hidden and carries an accessible name.
  QVERIFY(!message->isVisible());
  QCOMPARE(message->accessibleName(), QStringLiteral("Player message"));
  r.core.state.selectedTrack.set(1);
  QTest::mouseClick(r.child<QAbstractButton>(control::kPlay), Qt::LeftButton);  // Play
  QVERIFY(message->isVisible());
  // Playing b shows the failure with b's file name, placed over the video area.
  QCOMPARE(message->text(), QStringLiteral("Cannot play b.mp3"));
  QVERIFY(message->geometry().intersects(r.child(control::kVideo)->geometry()));
  r.core.state.selectedTrack.set(2);
  QTest::mouseClick(r.child<QAbstractButton>(control::kPlay), Qt::LeftButton);
  // Playing c, which can play, hides the message again.
  QVERIFY(!message->isVisible());
}

// Creates the application object and runs the slots named on the command line, or all of them when
// none are named. This is how both child processes run a single slot.
QTEST_MAIN(MainWindowTest)
#include "mainwindow_test.moc"
