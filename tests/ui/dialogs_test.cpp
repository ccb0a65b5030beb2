// SPDX-License-Identifier: GPL-3.0-or-later
// The five dialogs against the real widgets on the offscreen platform, each
// test in a fresh temporary working directory holding real files.
#include "core/mainwindowstate.h"
#include "karaoke/lyricauthoring.h"
#include "playlist/playlistedit.h"
#include "support/testutil.h"
#include "ui/controlnames.h"
#include "ui/dialoghost.h"
#include "ui/dirlistwidget.h"
#include "ui/filelistwidget.h"
#include "ui/addfilesdialog.h"
#include "ui/loadplaylistdialog.h"
#include "ui/saveplaylistdialog.h"
#include "ui/welcomedialog.h"
#include "ui/loadlyricsdialog.h"
#include "ui/helpopener.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <memory>
#include <stdexcept>

using namespace tunorama;
using tunorama::test::readBytes;
using tunorama::test::snapshotDir;
using tunorama::test::TempDir;
using tunorama::test::writeBytes;

namespace {

// Deletes the dialogs that closed (they go with deleteLater).
void flushDeletes() {
  // Delivers only the posted deferred deletions, so dialogs that closed with deleteLater are
  // destroyed now and any QPointer to them reads null; other posted events are left waiting.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Every row's text in view order, the order the dialogs sort their entries in.
QStringList listed(const QListWidget* list) {
  QStringList names;
  for (int i = 0; i < list->count(); ++i) names << list->item(i)->text();
  return names;
}

// The first row whose text is exactly the given one, -1 when none is.
int rowOf(const QListWidget* list, const QString& text) {
  for (int i = 0; i < list->count(); ++i) {
    if (list->item(i)->text() == text) return i;
  }
  return -1;
}

// Clicks the middle of the row's rectangle on the viewport as a user would, so the view's own
// selection rules apply; Ctrl in mods adds to the selection instead of replacing it.
void click(QListWidget* list, const QString& text, Qt::KeyboardModifiers mods = {}) {
  const int row = rowOf(list, text);
  QVERIFY2(row >= 0, qPrintable(text));
  QTest::mouseClick(list->viewport(), Qt::LeftButton, mods,
                    list->visualItemRect(list->item(row)).center());
}

// Waiting until the window is exposed makes the clicks and key presses that follow land on a
// mapped window.
void open(QWidget* dialog) {
  dialog->show();
  dialog->activateWindow();
  QVERIFY(QTest::qWaitForWindowExposed(dialog));
}

}  // namespace

// Every test gets fresh fixtures from init and loses them in cleanup, so no test sees another's
// playlist, files or dialogs.
class DialogsTest : public QObject {
  Q_OBJECT

 private:
  std::unique_ptr<TempDir> dir;
  std::unique_ptr<MainWindowState> state;
  std::unique_ptr<test::FakePump> pump;
  std::unique_ptr<test::FakePrompt> prompt;
  // Built from state, pump and prompt, so it has to go before them.
  std::unique_ptr<LyricAuthoring> lyrics;

  QString path(const QString& name) const { return dir->file(name); }

 private slots:
  // The temporary directory becomes the working directory, where dialogs that start in the working
  // directory look. Each file holds one byte; the mix gives three mp3 files, one wav, one text
  // file, one playlist and a subdirectory with an mp3 of its own that top-level listings must not
  // show.
  void init() {
    dir = std::make_unique<TempDir>(true);
    state = std::make_unique<MainWindowState>();
    pump = std::make_unique<test::FakePump>();
    prompt = std::make_unique<test::FakePrompt>();
    lyrics = std::make_unique<LyricAuthoring>(*state, *pump, *prompt);
    for (const char* name : {"c.mp3", "a.mp3", "b.mp3", "song.wav", "notes.txt", "list.ply"}) {
      QVERIFY(writeBytes(path(QString::fromUtf8(name)), "x"));
    }
    QVERIFY(QDir(dir->path()).mkdir(QStringLiteral("sub")));
    QVERIFY(writeBytes(path(QStringLiteral("sub/d.mp3")), "x"));
  }

  // Dialogs left for deletion hold references to state, prompt and lyrics, so they are destroyed
  // first. lyrics goes before the objects it was built from, and dir last, which restores the
  // previous working directory.
  void cleanup() {
    flushDeletes();
    lyrics.reset();
    prompt.reset();
    pump.reset();
    state.reset();
    dir.reset();
  }

  // Each of the five dialogs is constructed but never shown, and checked for caption,
  // delete-on-close, non-modal top-level window, client size, window kind and first focus. The
  // four tool windows have neither minimise nor maximise button and a fixed size; Welcome is the
  // one ordinary window.
  void windowsHaveTheirCaptionSizeKindAndFirstFocus() {
    struct Expect {
      std::unique_ptr<DialogWindow> window;
      QString caption;
      QSize client;
      bool tool;
      const char* firstFocus;
    };
    Expect all[] = {
        {std::make_unique<AddFilesDialog>(*state), "Add Files", {249, 255}, true, dialogControl::kAddButton},
        {std::make_unique<LoadPlaylistDialog>(*state, *prompt), "Load", {253, 255}, true, dialogControl::kFileList},
        {std::make_unique<SavePlaylistDialog>(*state, *prompt), "Save", {244, 260}, true, dialogControl::kDirList},
        {std::make_unique<LoadLyricsDialog>(*lyrics, *prompt), "Load Text File", {244, 261}, true, dialogControl::kNameBox},
        {std::make_unique<WelcomeDialog>([] {}), "Welcome to Tunorama", {388, 321}, false, dialogControl::kHelpButton},
    };
    for (Expect& e : all) {
      QWidget* w = e.window.get();
      const char* name = qPrintable(e.caption);
      QCOMPARE(w->windowTitle(), e.caption);
      QVERIFY2(w->testAttribute(Qt::WA_DeleteOnClose), name);
      QVERIFY2(!w->isModal(), name);
      QVERIFY2(w->isWindow(), name);
      QCOMPARE(w->size(), e.client);
      const Qt::WindowFlags flags = w->windowFlags();
      QCOMPARE(flags.testFlag(Qt::WindowMinimizeButtonHint), !e.tool);
      QCOMPARE(flags.testFlag(Qt::WindowMaximizeButtonHint), !e.tool);
      // The type bits are masked out, so the comparison ignores hint flags and checks the window
      // kind alone.
      QCOMPARE((flags & Qt::WindowType_Mask) == Qt::Tool, e.tool);
      QCOMPARE(w->minimumSize() == w->maximumSize(), e.tool);  // tool windows cannot be resized
      QVERIFY2(w->focusWidget(), name);
      QCOMPARE(w->focusWidget()->objectName(), QString::fromLatin1(e.firstFocus));
    }
  }

  // The file list shows only the mp3 files of the working directory, sorted by name: song.wav and
  // sub/d.mp3 do not appear. Add with nothing selected adds nothing. After clicking c.mp3 and then
  // Ctrl-clicking a.mp3, each press appends a.mp3 then c.mp3, list order and not click order; two
  // presses append them twice, after the entry already there.
  void addAppendsSelectedFilesInListOrderEveryTime() {
    addTrack(*state, QStringLiteral("old.mp3"), QStringLiteral("/x/"));
    AddFilesDialog f(*state);
    open(&f);
    QCOMPARE(listed(f.fileList()), (QStringList{"a.mp3", "b.mp3", "c.mp3"}));

    f.addButton()->click();  // nothing selected yet
    QCOMPARE(state->trackNames.size(), 1);

    click(f.fileList(), QStringLiteral("c.mp3"));
    click(f.fileList(), QStringLiteral("a.mp3"), Qt::ControlModifier);
    QTest::mouseClick(f.addButton(), Qt::LeftButton);
    QTest::mouseClick(f.addButton(), Qt::LeftButton);

    // The working directory with its trailing separator, as every added entry stores it.
    const QString d = dir->slashed();
    QCOMPARE(state->trackNames.items(),
             (QStringList{"old.mp3", "a.mp3", "c.mp3", "a.mp3", "c.mp3"}));
    QCOMPARE(state->trackDirs.items(), (QStringList{"/x/", d, d, d, d}));
    // Adding selects no track in the playlist, and the dialog stays open with its selection kept.
    QCOMPARE(state->selectedTrack.get(), -1);
    QVERIFY(f.isVisible());
    QCOMPARE(f.fileList()->selectedNamesInListOrder(), (QStringList{"a.mp3", "c.mp3"}));
  }

  // Every keystroke refilters the list. "*" shows all six top-level files and no directory. "*."
  // and "*.W" match nothing, since a pattern must match the whole name. Typing "/" leaves the
  // listing as it was for "*.W", and Backspace removes the slash, so A and V give "*.WAV", which
  // shows song.wav whatever its case.
  void patternBoxRefiltersOnEveryKeystroke() {
    AddFilesDialog f(*state);
    open(&f);
    QLineEdit* edit = f.patternBox()->lineEdit();
    QVERIFY(edit);
    edit->clear();
    QCOMPARE(f.fileList()->count(), 0);  // the empty pattern lists nothing

    const QStringList all{"a.mp3", "b.mp3", "c.mp3", "list.ply", "notes.txt", "song.wav"};
    const struct {
      char key;
      QStringList shown;
    } steps[] = {
        {'*', all},
        {'.', {}},  // "*." wants names ending in a dot
        {'W', {}},
        {'/', {}},  // "*.W/" is refused and "*.W" stays
        {'\b', {}},
        {'A', {}},
        {'V', {"song.wav"}},
    };
    for (const auto& step : steps) {
      if (step.key == '\b') QTest::keyClick(edit, Qt::Key_Backspace);
      else QTest::keyClick(edit, step.key);
      QCOMPARE(listed(f.fileList()), step.shown);
    }
    QCOMPARE(edit->text(), QStringLiteral("*.WAV"));
    QCOMPARE(f.fileList()->pattern(), QStringLiteral("*.WAV"));
    // Typed text neither adds to nor replaces the box's 21 choices.
    QCOMPARE(f.patternBox()->count(), 21);  // typing adds no choices

    // Several patterns at once.
    edit->clear();
    // Semicolons join patterns; the matches of both come back together in name order.
    QTest::keyClicks(edit, QStringLiteral("*.mp3;*.wav"));
    QCOMPARE(listed(f.fileList()), (QStringList{"a.mp3", "b.mp3", "c.mp3", "song.wav"}));

    // Index 12 is "*.*". Setting the index from code does not emit textActivated, which Qt emits
    // only for the user's choice, so it is emitted here as picking the entry would.
    f.patternBox()->setCurrentIndex(12);  // "*.*" from the list
    emit f.patternBox()->textActivated(f.patternBox()->currentText());
    QCOMPARE(listed(f.fileList()), all);
  }

  // The kinds people have today, one by one and all media at once.
  void patternBoxListsTodaysKindsAndAllMedia() {
    // Extra files of newer kinds, beside the fixtures.
    for (const char* name : {"song.flac", "clip.webm", "voice.opus"}) {
      QVERIFY(writeBytes(path(QString::fromUtf8(name)), "x"));
    }
    AddFilesDialog f(*state);
    open(&f);
    const struct {
      const char* choice;
      QStringList shown;
    } rows[] = {
        {"*.flac", {"song.flac"}},
        {"*.webm", {"clip.webm"}},
        {"All media files", {"a.mp3", "b.mp3", "c.mp3", "clip.webm", "song.flac", "song.wav", "voice.opus"}},
        {"*.mp3", {"a.mp3", "b.mp3", "c.mp3"}},
    };
    // Each choice is looked up by its text, so the test does not depend on its position in the
    // box.
    for (const auto& row : rows) {
      const int index = f.patternBox()->findText(QString::fromUtf8(row.choice));
      QVERIFY2(index >= 0, row.choice);
      f.patternBox()->setCurrentIndex(index);
      emit f.patternBox()->textActivated(f.patternBox()->currentText());
      QCOMPARE(listed(f.fileList()), row.shown);
    }
  }

  // The directory list starts at the working directory and shows the chain of its parents above
  // it.
  void directoryListOpensEntriesAndTheFileListFollows() {
    AddFilesDialog f(*state);
    open(&f);
    DirList* dirs = f.dirList();
    QCOMPARE(dirs->directory(), dir->path());
    // The chain from "/" down to the directory, each entry indented deeper,
    // then its one subdirectory deeper still.
    const QStringList shown = listed(dirs);
    QCOMPARE(shown.first(), QStringLiteral("/"));
    QCOMPARE(shown.last().trimmed(), QStringLiteral("sub"));
    QCOMPARE(shown[shown.size() - 2].trimmed(), QFileInfo(dir->path()).fileName());
    const auto indent = [](const QString& s) { return s.size() - s.trimmed().size(); };
    // Each row after the first is indented deeper than the one above, so the chain reads from the
    // root downward and the subdirectory sits below the working directory.
    for (qsizetype i = 1; i < shown.size(); ++i) QVERIFY(indent(shown[i]) > indent(shown[i - 1]));

    QSignalSpy changed(dirs, &DirList::directoryChanged);
    const QRect subRect = dirs->visualItemRect(dirs->item(dirs->count() - 1));
    // A double click on the last row, the subdirectory, opens it; the signal fires once and the
    // file list follows, showing the mp3 file inside it.
    QTest::mouseDClick(dirs->viewport(), Qt::LeftButton, {}, subRect.center());
    QCOMPARE(dirs->directory(), path(QStringLiteral("sub")));
    QCOMPARE(changed.count(), 1);
    QCOMPARE(listed(f.fileList()), QStringList{"d.mp3"});

    // Enter on the parent's entry in the chain goes back up.
    dirs->setCurrentRow(dirs->count() - 2);
    QTest::keyClick(dirs, Qt::Key_Return);
    QCOMPARE(dirs->directory(), dir->path());
    QCOMPARE(listed(f.fileList()), (QStringList{"a.mp3", "b.mp3", "c.mp3"}));

    // A missing path, a path that is a file and the empty string are each refused without moving
    // the dialog; the signal count stays at 2, so a refused change emits nothing.
    for (const QString& bad : {path(QStringLiteral("gone")), path(QStringLiteral("a.mp3")), QString()}) {
      QVERIFY(!f.setDirectory(bad));
      QCOMPARE(f.directory(), dir->path());
    }
    QCOMPARE(changed.count(), 2);
  }

  // Done neither adds the selected files nor keeps the dialog: the host forgets it at once and the
  // deferred delete destroys it. The next showAddFiles builds a new dialog with the defaults:
  // first choice "*.mp3", nothing selected, the working directory, and the full list of 21 choices
  // in their fixed order.
  void freshAddFilesAfterDone() {
    DialogHost host(*state, *prompt, *lyrics, [] {}, nullptr);
    host.showAddFiles();
    QPointer<AddFilesDialog> first = host.addFilesIfOpen();
    QVERIFY(first);
    QVERIFY(first->setDirectory(dir->path()));
    first->patternBox()->setEditText(QStringLiteral("*.*"));
    first->fileList()->selectAll();
    QTest::mouseClick(first->doneButton(), Qt::LeftButton);
    QVERIFY(!host.addFilesIfOpen());  // forgotten before it is deleted
    flushDeletes();
    QVERIFY(!first);

    host.showAddFiles();
    AddFilesDialog* second = host.addFilesIfOpen();
    QVERIFY(second);
    QCOMPARE(second->patternBox()->currentText(), QStringLiteral("*.mp3"));
    QStringList choices;
    for (int i = 0; i < second->patternBox()->count(); ++i) choices << second->patternBox()->itemText(i);
    QCOMPARE(choices, (QStringList{"*.mp3", "*.wav", "*.mid", "*.avi", "*.mpg", "*.mpeg", "*.mov",
                                   "*.au", "*.asf", "*.wm", "*.wma", "*.qt", "*.*", "*.flac", "*.ogg",
                                   "*.opus", "*.m4a", "*.mp4", "*.mkv", "*.webm", "All media files"}));
    QCOMPARE(second->fileList()->pattern(), QStringLiteral("*.mp3"));
    QVERIFY(second->fileList()->selectedItems().isEmpty());
    // Only start-up points the first dialog elsewhere: a new one starts at
    // the working directory.
    QCOMPARE(second->directory(), dir->path());
    QCOMPARE(state->trackNames.size(), 0);
  }

  // Pressing Load Playlist before picking a file does nothing at all: the
  // edited playlist and the stored location stay, and nothing is said.
  void loadBeforeAnyClickDoesNothing() {
    // The stored playlist location is set beforehand so the test can see that an empty Load leaves
    // it untouched.
    addTrack(*state, QStringLiteral("old.mp3"), QStringLiteral("/x/"));
    state->lastPlaylistDir = QStringLiteral("/lists/");
    state->lastPlaylistFile = QStringLiteral("kept.ply");
    LoadPlaylistDialog f(*state, *prompt);
    open(&f);
    QVERIFY(QTest::qWaitForWindowActive(&f));
    // The file list has the focus; the view must not have made an entry
    // current on its own.
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(f.fileList()));
    QCOMPARE(f.fileList()->currentName(), QString());

    QTest::mouseClick(f.loadButton(), Qt::LeftButton);
    QCOMPARE(state->trackNames.items(), QStringList{"old.mp3"});
    QCOMPARE(state->lastPlaylistDir, QStringLiteral("/lists/"));
    QCOMPARE(state->lastPlaylistFile, QStringLiteral("kept.ply"));
    QCOMPARE(prompt->lastText, QString());
    QVERIFY(f.isVisible());
  }

  // A picked file that cannot be opened (gone since the list was shown)
  // is told, and costs neither the playlist nor the stored location.
  void loadOfAFileThatCannotBeOpenedIsToldAndChangesNothing() {
    // The file is removed after it was picked, so the load is tried against a name that is listed
    // but no longer there. The message, under the program's title, names the file's full path, and
    // the dialog stays open.
    addTrack(*state, QStringLiteral("old.mp3"), QStringLiteral("/x/"));
    LoadPlaylistDialog f(*state, *prompt);
    open(&f);
    click(f.fileList(), QStringLiteral("list.ply"));
    QVERIFY(QFile::remove(path(QStringLiteral("list.ply"))));
    QTest::mouseClick(f.loadButton(), Qt::LeftButton);
    QCOMPARE(state->trackNames.items(), QStringList{"old.mp3"});
    QCOMPARE(state->lastPlaylistFile, QString());
    QCOMPARE(prompt->lastTitle, QStringLiteral("Tunorama"));
    QVERIFY2(prompt->lastText.contains(path(QStringLiteral("list.ply"))), qPrintable(prompt->lastText));
    QVERIFY(f.isVisible());
  }

  // An absolute line keeps its own directory, "/music/", while a bare name gets the directory the
  // dialog lists; the playlist is replaced, not appended to, and the dialog deletes itself after
  // the load.
  void loadClickedFileReplacesPlaylistAndCloses() {
    QVERIFY(writeBytes(path(QStringLiteral("list.ply")), "/music/one.mp3\r\ntwo.mp3\r\n"));
    LoadPlaylistDialog* f = new LoadPlaylistDialog(*state, *prompt);
    QPointer<LoadPlaylistDialog> alive(f);
    open(f);
    click(f->fileList(), QStringLiteral("list.ply"));
    QCOMPARE(f->fileName(), QStringLiteral("list.ply"));
    QTest::mouseClick(f->loadButton(), Qt::LeftButton);
    QCOMPARE(state->trackNames.items(), (QStringList{"one.mp3", "two.mp3"}));
    QCOMPARE(state->trackDirs.items(), (QStringList{"/music/", dir->slashed()}));
    QCOMPARE(state->lastPlaylistFile, QStringLiteral("list.ply"));
    flushDeletes();
    QVERIFY(!alive);
  }

  // host.load() builds the dialog without showing it. A directory with a trailing separator is
  // accepted and a missing one refused. A failed load keeps the dialog, a listed name becomes the
  // current entry, and a successful load makes the host forget it while storing the directory with
  // its separator.
  void startUpLoadsThroughAHiddenLoadDialog() {
    // The stored name need not match "*.ply"; the stored directory ends in
    // the separator.
    QVERIFY(writeBytes(path(QStringLiteral("mylist")), "/music/one.mp3\r\n"));
    DialogHost host(*state, *prompt, *lyrics, [] {}, nullptr);
    LoadPlaylistDialog& f = host.load();
    QVERIFY(!f.isVisible());
    QVERIFY(!f.setDirectory(path(QStringLiteral("gone/"))));
    QVERIFY(f.setDirectory(dir->slashed()));
    f.setFileName(QStringLiteral("missing.ply"));
    QVERIFY(!f.loadPlaylistNow());
    QCOMPARE(host.loadIfOpen(), &f);  // a failed load keeps it for the user's first opening
    QVERIFY(!f.isVisible());

    f.setFileName(QStringLiteral("list.ply"));
    QCOMPARE(f.fileList()->currentName(), QStringLiteral("list.ply"));  // shown as picked
    f.setFileName(QStringLiteral("mylist"));
    QVERIFY(f.loadPlaylistNow());
    QVERIFY(!host.loadIfOpen());
    QCOMPARE(state->trackNames.items(), QStringList{"one.mp3"});
    QCOMPARE(state->lastPlaylistDir, dir->slashed());
  }

  // The name box starts as "default.ply" and the list shows only the two .ply files; a click
  // copies the name into the box. The save writes each entry as directory then name with CRLF, so
  // "//" and "b.mp3" give "//b.mp3", and the old, longer contents are gone entirely. default.ply
  // is never written.
  void saveClickedFileIsReplaced() {
    addTrack(*state, QStringLiteral("a.mp3"), QStringLiteral("/music/"));
    addTrack(*state, QStringLiteral("b.mp3"), QStringLiteral("//"));
    QVERIFY(writeBytes(path(QStringLiteral("old.ply")), "stale contents that are longer\r\n"));
    SavePlaylistDialog* f = new SavePlaylistDialog(*state, *prompt);
    QPointer<SavePlaylistDialog> alive(f);
    open(f);
    QCOMPARE(f->nameBox()->text(), QStringLiteral("default.ply"));
    QCOMPARE(listed(f->fileList()), (QStringList{"list.ply", "old.ply"}));
    click(f->fileList(), QStringLiteral("old.ply"));
    QCOMPARE(f->nameBox()->text(), QStringLiteral("old.ply"));
    QTest::mouseClick(f->saveButton(), Qt::LeftButton);
    QCOMPARE(readBytes(path(QStringLiteral("old.ply"))).value_or("?"),
             QByteArray("/music/a.mp3\r\n//b.mp3\r\n"));
    QVERIFY(!QFile::exists(path(QStringLiteral("default.ply"))));
    flushDeletes();
    QVERIFY(!alive);
  }

  // A save that wrote nothing says where and why, and keeps the dialog open
  // for another try; left-out entries are told after a save that closes it.
  void failedOrPartialSaveIsTold() {
    // Each case opens a fresh dialog; an empty name, a directory and a path under a missing
    // directory each give a message with the reason and the full path, path(QString()) being the
    // directory plus "/". The still-open dialog is deleted before the next case, and the unchanged
    // snapshot shows nothing was written.
    addTrack(*state, QStringLiteral("a.mp3"), QStringLiteral("/music/"));
    const QStringList before = snapshotDir(dir->path());
    const struct {
      QString name;
      const char* told;
      bool closes;
    } cases[] = {
        {QString(), "no file name was given", false},
        {QStringLiteral("sub"), "that name is a directory", false},
        {QStringLiteral("gone/x.ply"), "its directory does not exist", false},
    };
    for (const auto& c : cases) {
      prompt->lastText.clear();
      SavePlaylistDialog* f = new SavePlaylistDialog(*state, *prompt);
      QPointer<SavePlaylistDialog> alive(f);
      open(f);
      f->nameBox()->setText(c.name);
      QTest::mouseClick(f->saveButton(), Qt::LeftButton);
      flushDeletes();
      QCOMPARE(bool(alive), !c.closes);
      QCOMPARE(prompt->lastTitle, QStringLiteral("Tunorama"));
      QVERIFY2(prompt->lastText.contains(QLatin1String(c.told)), qPrintable(prompt->lastText));
      QVERIFY2(prompt->lastText.contains(path(c.name)), qPrintable(prompt->lastText));
      delete alive.data();
    }
    QCOMPARE(snapshotDir(dir->path()), before);

    // A name with a line break cannot be written as one line, so this save leaves it out, closes
    // the dialog, says "without 1 entry" and writes only the a.mp3 line.
    addTrack(*state, QStringLiteral("two\nlines.mp3"), QStringLiteral("/music/"));
    prompt->lastText.clear();
    SavePlaylistDialog* f = new SavePlaylistDialog(*state, *prompt);
    QPointer<SavePlaylistDialog> alive(f);
    open(f);
    QTest::mouseClick(f->saveButton(), Qt::LeftButton);
    flushDeletes();
    QVERIFY(!alive);
    QVERIFY2(prompt->lastText.contains(QLatin1String("without 1 entry")), qPrintable(prompt->lastText));
    QCOMPARE(readBytes(path(QStringLiteral("default.ply"))).value_or("?"), QByteArray("/music/a.mp3\r\n"));
  }

  // The name box starts empty and only .txt files are listed.
  void loadTextFileLoadsAndCloses() {
    QVERIFY(writeBytes(path(QStringLiteral("words.txt")), "one\r\ntwo\nthree"));
    LoadLyricsDialog* f = new LoadLyricsDialog(*lyrics, *prompt);
    QPointer<LoadLyricsDialog> alive(f);
    open(f);
    QCOMPARE(f->nameBox()->text(), QString());
    QCOMPARE(listed(f->fileList()), (QStringList{"notes.txt", "words.txt"}));

    // A name that cannot be loaded says why and keeps the dialog open.
    const struct {
      QString typed;
      QString named;  // the file the message names
      const char* why;
    } bad[] = {
        {QStringLiteral("nope.txt"), path(QStringLiteral("nope.txt")), "there is no such file"},
        {QStringLiteral("sub"), path(QStringLiteral("sub")), "that name is a folder"},
        {QString(), dir->path() + u'/', "no file name was given"},
        {path(QStringLiteral("gone.txt")), path(QStringLiteral("gone.txt")), "there is no such file"},
    };
    // Each failed load keeps the dialog open, loads nothing and gives exactly one sentence naming
    // the file, with the working directory and a trailing "/" for an empty name.
    for (const auto& c : bad) {
      prompt->lastText.clear();
      f->nameBox()->setText(c.typed);
      QTest::mouseClick(f->loadButton(), Qt::LeftButton);
      QVERIFY(alive && f->isVisible());
      QVERIFY(!state->lyricLoaded.get());
      QCOMPARE(prompt->lastTitle, QStringLiteral("Tunorama"));
      QCOMPARE(prompt->lastText, QStringLiteral("The text file %1 could not be loaded: %2.").arg(c.named, c.why));
    }

    click(f->fileList(), QStringLiteral("words.txt"));
    QCOMPARE(f->nameBox()->text(), QStringLiteral("words.txt"));
    QTest::mouseClick(f->loadButton(), Qt::LeftButton);
    // "one\r\ntwo\nthree" comes back as "one\r\ntwo\r\n": the LF-only line is given CRLF and the
    // last line, which has no line end, is not kept.
    QCOMPARE(state->lyricText, QStringLiteral("one\r\ntwo\r\n"));
    QVERIFY(state->lyricLoaded.get());
    flushDeletes();
    QVERIFY(!alive);
  }

  // A full path typed into a name box names its file, wherever the folder
  // list stands.
  void nameBoxesTakeAFullPath() {
    // A second temporary directory that is not the working directory, so a full path typed into a
    // box points away from the listed folder.
    TempDir elsewhere;
    const QString lyricPath = elsewhere.file(QStringLiteral("away.txt"));
    QVERIFY(writeBytes(lyricPath, "far\r\n"));
    LoadLyricsDialog* f6 = new LoadLyricsDialog(*lyrics, *prompt);
    QPointer<LoadLyricsDialog> alive6(f6);
    open(f6);
    f6->nameBox()->setText(lyricPath);
    QTest::mouseClick(f6->loadButton(), Qt::LeftButton);
    QCOMPARE(state->lyricText, QStringLiteral("far\r\n"));
    flushDeletes();
    QVERIFY(!alive6);

    addTrack(*state, QStringLiteral("a.mp3"), QStringLiteral("/music/"));
    const QString savePath = elsewhere.file(QStringLiteral("there.ply"));
    SavePlaylistDialog* f4 = new SavePlaylistDialog(*state, *prompt);
    QPointer<SavePlaylistDialog> alive4(f4);
    open(f4);
    f4->nameBox()->setText(savePath);
    QTest::mouseClick(f4->saveButton(), Qt::LeftButton);
    QCOMPARE(readBytes(savePath).value_or("?"), QByteArray("/music/a.mp3\r\n"));
    flushDeletes();
    QVERIFY(!alive4);

    // A failed save names the typed file, not the folder list's.
    prompt->lastText.clear();
    f4 = new SavePlaylistDialog(*state, *prompt);
    alive4 = f4;
    open(f4);
    const QString nowhere = elsewhere.file(QStringLiteral("gone/x.ply"));
    f4->nameBox()->setText(nowhere);
    QTest::mouseClick(f4->saveButton(), Qt::LeftButton);
    QVERIFY(alive4 && f4->isVisible());
    QCOMPARE(prompt->lastText, QStringLiteral("The playlist could not be saved as %1: its directory does not exist.")
                                   .arg(nowhere));
    delete alive4.data();
  }

  // Each of the four dialogs is given something to act on (all files selected, a playlist or text
  // file picked) and then closed with its close box; the playlist, stored playlist name, lyric
  // text and files on disk all stay as they were.
  void closeBoxRunsNoAction() {
    addTrack(*state, QStringLiteral("kept.mp3"), QStringLiteral("/x/"));
    const QStringList files = snapshotDir(dir->path());
    const QString lyricText = state->lyricText;

    auto* f2 = new AddFilesDialog(*state);
    open(f2);
    f2->fileList()->selectAll();
    auto* f3 = new LoadPlaylistDialog(*state, *prompt);
    open(f3);
    click(f3->fileList(), QStringLiteral("list.ply"));
    auto* f4 = new SavePlaylistDialog(*state, *prompt);
    open(f4);
    auto* f6 = new LoadLyricsDialog(*lyrics, *prompt);
    open(f6);
    click(f6->fileList(), QStringLiteral("notes.txt"));

    for (QWidget* w : std::initializer_list<QWidget*>{f2, f3, f4, f6}) QVERIFY(w->close());
    flushDeletes();
    QCOMPARE(state->trackNames.items(), QStringList{"kept.mp3"});
    QCOMPARE(state->lastPlaylistFile, QString());
    QCOMPARE(state->lyricText, lyricText);
    QCOMPARE(snapshotDir(dir->path()), files);
  }

  // Showing a dialog that is already open returns the same object and brings it back to the front;
  // the getters without IfOpen hand back the open dialog too.
  void hostKeepsOneOfEachAndBringsItToTheFront() {
    int helps = 0;
    DialogHost host(*state, *prompt, *lyrics, [&] { ++helps; }, nullptr);
    host.showSave();
    QPointer<SavePlaylistDialog> save = host.saveIfOpen();
    host.showLoadText();
    QPointer<LoadLyricsDialog> text = host.loadTextIfOpen();
    QVERIFY(save && text);
    QVERIFY(QTest::qWaitForWindowActive(text));

    // A hidden dialog still counts as open, so showSave shows and activates that same one instead
    // of building another.
    save->hide();  // e.g. hidden behind the main window
    host.showSave();
    QCOMPARE(host.saveIfOpen(), save.data());
    QVERIFY(save->isVisible());
    QVERIFY(QTest::qWaitForWindowActive(save));

    host.showLoadText();
    QCOMPARE(host.loadTextIfOpen(), text.data());
    host.showAddFiles();
    host.showLoad();
    host.showWelcome();
    QPointer<AddFilesDialog> add = host.addFilesIfOpen();
    QPointer<LoadPlaylistDialog> load = host.loadIfOpen();
    QPointer<WelcomeDialog> welcome = host.welcomeIfOpen();
    QCOMPARE(&host.addFiles(), add.data());
    QCOMPARE(&host.load(), load.data());

    std::vector<QString> closedOrder;
    for (DialogWindow* w : std::initializer_list<DialogWindow*>{add, load, save, welcome, text}) {
      QObject::connect(w, &DialogWindow::closed, [&closedOrder, w] {
        closedOrder.push_back(w->windowTitle());
      });
    }
    // closeAll closes in a fixed order, Add Files, Load, Save, Welcome, Load Text File, even
    // though Save and Load Text File were opened first. Afterwards the host knows none of them,
    // the deferred deletes destroy them all, nothing was added and the help callback never ran.
    host.closeAll();
    QCOMPARE(closedOrder, (std::vector<QString>{"Add Files", "Load", "Save", "Welcome to Tunorama",
                                                "Load Text File"}));
    QVERIFY(!host.addFilesIfOpen() && !host.loadIfOpen() && !host.saveIfOpen() &&
            !host.welcomeIfOpen() && !host.loadTextIfOpen());
    flushDeletes();
    QVERIFY(!add && !load && !save && !welcome && !text);
    QCOMPARE(state->trackNames.size(), 0);
    QCOMPARE(helps, 0);
  }

  // Both texts are compared in full, typos included. Neither button is the default, and each of
  // the three pictures scales and has an image loaded.
  void welcomeTextsAndButtons() {
    int helps = 0;
    auto* w = new WelcomeDialog([&] { ++helps; });
    QPointer<WelcomeDialog> alive(w);
    QCOMPARE(w->welcomeLabel()->text(),
             QStringLiteral("Welcome to Tunorama... As you can see, this is the first time you have "
                            "ever used Tunorama. We hope you enjoy this FREE software as much as we "
                            "enjoyed programming it, and that it might come in handy some day!"));
    QCOMPARE(w->suggestionLabel()->text(),
             QStringLiteral("We suggest you click help to find out how to use this software, but "
                            "if you think your are ready, click continue."));
    QVERIFY(w->welcomeLabel()->wordWrap());
    QCOMPARE(w->welcomeLabel()->font().pointSizeF(), 9.75);
    QVERIFY(!w->helpButton()->isDefault() && !w->continueButton()->isDefault());
    for (const char* image : {dialogControl::kMiddlePicture, dialogControl::kLeftPicture, dialogControl::kRightPicture}) {
      const auto* label = w->findChild<QLabel*>(QLatin1String(image));
      QVERIFY2(label && label->hasScaledContents() && !label->pixmap().isNull(), image);
    }
    open(w);
    // Continue closes the window without calling the help callback.
    QTest::mouseClick(w->continueButton(), Qt::LeftButton);
    flushDeletes();
    QVERIFY(!alive);
    QCOMPARE(helps, 0);

    // Help closes the window even when opening the page fails outright.
    w = new WelcomeDialog([&] {
      ++helps;
      throw std::runtime_error("no browser");
    });
    alive = w;
    open(w);
    QTest::mouseClick(w->helpButton(), Qt::LeftButton);
    flushDeletes();
    QVERIFY(!alive);
    QCOMPARE(helps, 1);
  }

  // The launcher's outcome decides: one that fails or cannot be started,
  // or a missing page, is reported with the page's path; a launcher that
  // hands the page over is not.
  void helpOpenerReportsALauncherThatFails() {
    // A tree of bin and share/tunorama/help with the page in it. Launcher "true" exits with 0 and
    // nothing is reported; "false" exits non-zero and a launcher that cannot start are reported
    // with the page's path. A binDir with no page beside it is reported with the path the page
    // would have there, even though the launcher succeeds.
    const TempDir tree;
    QDir root(tree.path());
    QVERIFY(root.mkpath(QStringLiteral("bin")));
    QVERIFY(root.mkpath(QStringLiteral("share/tunorama/help")));
    const QString page = tree.file(QStringLiteral("share/tunorama/help/index.html"));
    QVERIFY(writeBytes(page, "<html>"));
    const QString bin = tree.file(QStringLiteral("bin"));
    const struct {
      const char* launcher;
      QString binDir;
      bool reported;
      QString path;
    } cases[] = {
        {"true", bin, false, page},
        {"false", bin, true, page},
        {"/nonexistent/launcher", bin, true, page},
        {"true", tree.file(QStringLiteral("elsewhere/bin")), true,
         tree.file(QStringLiteral("elsewhere/share/tunorama/help/index.html"))},
    };
    for (const auto& c : cases) {
      DesktopHelpOpener opener(QString::fromLatin1(c.launcher), c.binDir);
      QStringList reports;
      opener.openHelpPage([&](const QString& path) { reports << path; });
      // Launching runs in the background; the wait, up to 60 s, ends once the opener is done and
      // any report has been made.
      QTRY_VERIFY_WITH_TIMEOUT(!opener.launching(), 60000);
      QCOMPARE(reports, c.reported ? QStringList{c.path} : QStringList{});
    }
  }

  // With neither page written nothing is found. Once both exist, an installed layout finds
  // share/tunorama/help under the prefix beside bin, and a directory deep inside the build tree
  // finds docs/help at the source tree's root.
  void helpPageIsFoundInstalledOrInTheSourceTree() {
    const TempDir tree;
    QDir root(tree.path());
    QVERIFY(root.mkpath(QStringLiteral("prefix/bin")));
    QVERIFY(root.mkpath(QStringLiteral("prefix/share/tunorama/help")));
    QVERIFY(root.mkpath(QStringLiteral("src/docs/help")));
    QVERIFY(root.mkpath(QStringLiteral("src/build/dir/tests")));
    QCOMPARE(DesktopHelpOpener::findHelpPage(tree.file(QStringLiteral("prefix/bin"))), QString());

    QVERIFY(writeBytes(tree.file(QStringLiteral("prefix/share/tunorama/help/index.html")), "<html>"));
    QVERIFY(writeBytes(tree.file(QStringLiteral("src/docs/help/index.html")), "<html>"));
    QCOMPARE(DesktopHelpOpener::findHelpPage(tree.file(QStringLiteral("prefix/bin"))),
             tree.file(QStringLiteral("prefix/share/tunorama/help/index.html")));
    QCOMPARE(DesktopHelpOpener::findHelpPage(tree.file(QStringLiteral("src/build/dir/tests"))),
             tree.file(QStringLiteral("src/docs/help/index.html")));
  }
};

// Creates the application object and runs each private slot as a test, with init before it and
// cleanup after it.
QTEST_MAIN(DialogsTest)
#include "dialogs_test.moc"
