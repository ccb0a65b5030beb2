// SPDX-License-Identifier: GPL-3.0-or-later
// A restless user: the real main window with the real libmpv engine (null
// outputs) driven by seeded random input for a while. Buttons, check boxes,
// playlist rows, the three scroll bars, the text boxes, every menu entry and
// shortcut, the five dialogs and their message boxes, on generated media of
// every kind plus broken files and a MIDI song. Checked all along: the event
// loop answers (a watchdog), the window shows the core's state, no file in
// the working directory is left half written; at the end a close writes the
// start-up files and the changed cues under their owner.
//
//   TUNORAMA_MONKEY_SECONDS  how long to run (default 20)
//   TUNORAMA_MONKEY_SEED     replays a run (its seed is printed at the start)
//   TUNORAMA_MONKEY_STALL_MS how long the event loop may not answer (1000)
#include "app/playercore.h"
#include "app/session.h"
#include "playback/mpvengine.h"
#include "support/media.h"
#include "support/midisong.h"
#include "support/testutil.h"
#include "support/watchdog.h"
#include "support/windowprogram.h"
#include "ui/controlnames.h"
#include "ui/dialoghost.h"
#include "ui/mainwindow.h"
#include "ui/qtservices.h"
#include "ui/videowidget.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDialog>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QMessageBox>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QScrollBar>
#include <QtTest>

#include <functional>
#include <memory>

using namespace tunorama;
using namespace tunorama::test;

namespace {

struct Program : WindowProgram {
  Program() : WindowProgram(true, 200) {}
};

int envInt(const char* name, int fallback) {
  bool ok = false;
  const int v = qEnvironmentVariableIntValue(name, &ok);
  return ok ? v : fallback;
}

}  // namespace

class MonkeyTest : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase();
  void restlessUser();

 private:
  // One random action; returns what it did, for the log and the watchdog.
  QString act(Program& p);
  QString actInDialog(Program& p, QWidget* dialog);
  QString randomText();
  void checkWindowShowsTheCore(Program& p, const QString& after);
  void checkNoHalfWrittenFile(const QString& after);

  std::unique_ptr<TempDir> wd_;
  QRandomGenerator random_;
  QStringList media_;
  int actions_ = 0;
};

void MonkeyTest::initTestCase() {
  wd_ = std::make_unique<TempDir>(true);
  // The dialogs start at home or its Music folder: keep them in the tree.
  qputenv("HOME", QFile::encodeName(wd_->path()));
  QDir(wd_->path()).mkpath(QStringLiteral("Music/more"));
  int n = 0;
  for (const QString& ext : mediaExtensions() + QStringList{"mp4", "webm"}) {
    const QString path = wd_->file(QStringLiteral("Music/%1 tone.%2").arg(++n).arg(ext));
    QVERIFY2(makeMedia(path, 1.5 + (n % 3)), qPrintable(path));
    media_ << path;
  }
  const QString broken[] = {wd_->file("Music/empty.mp3"), wd_->file("Music/noise.wav"),
                            wd_->file("Music/more/cut.mp3")};
  QVERIFY(writeBytes(broken[0], {}));
  QVERIFY(writeNoise(broken[1], 30000));
  QVERIFY(writeTruncated(media_.first(), broken[2], 500));
  QVERIFY(writeBytes(wd_->file("Music/more/song.mid"), format0Song(8)));
  media_ << broken[0] << broken[1] << broken[2] << wd_->file("Music/more/song.mid");
  QVERIFY(writeBytes(wd_->file("lyrics.txt"), "first line\r\nsecond line\r\n\r\nfourth\r\n"));
  QVERIFY(writeBytes(wd_->file("words.txt"), QByteArray("x\n").repeated(50)));
  QVERIFY(writeBytes(wd_->file("used1ce"), "7C0FFEE\r\n"));

  const QByteArray seedText = qgetenv("TUNORAMA_MONKEY_SEED");
  const quint32 seed = seedText.isEmpty() ? QRandomGenerator::global()->generate() : seedText.toUInt();
  random_.seed(seed);
  std::printf("monkey seed %u (replay with TUNORAMA_MONKEY_SEED=%u)\n", seed, seed);
  std::fflush(stdout);
}

QString MonkeyTest::randomText() {
  QString t;
  switch (random_.bounded(5)) {
    case 0: t = QString::number(random_.bounded(100)); break;
    case 1: for (int i = 0; i < 5; ++i) t += QChar('a' + random_.bounded(26)); break;
    case 2: t = QString(int(random_.bounded(2000)), QChar('w')); break;
    case 3: t = QStringLiteral("a\tb\x01" "c\r\nd"); break;
    default: t = QString::number(random_.bounded(-5, 40000)); break;
  }
  return t;
}

QString MonkeyTest::actInDialog(Program&, QWidget* dialog) {
  const QString name = dialog->windowTitle();
  switch (random_.bounded(5)) {
    case 0: {
      const auto lists = dialog->findChildren<QListWidget*>(QLatin1String(dialogControl::kFileList));
      if (lists.isEmpty() || lists[0]->count() == 0) break;
      QListWidget* files = lists[0];
      const int row = random_.bounded(files->count());
      QTest::mouseClick(files->viewport(), Qt::LeftButton,
                        random_.bounded(3) == 0 ? Qt::ControlModifier : Qt::NoModifier,
                        files->visualItemRect(files->item(row)).center());
      return name + ": pick file " + QString::number(row);
    }
    case 1: {
      auto* text = dialog->findChild<QLineEdit*>(QLatin1String(dialogControl::kNameBox));
      if (!text) break;
      text->clear();
      // Names of files that exist, or junk without a path separator.
      const QStringList names = {"lyrics.txt", "words.txt", "list.ply", "default.ply", "missing.ply",
                                 "Music", QString()};
      QString typed = random_.bounded(3) == 0 ? randomText() : names[random_.bounded(names.size())];
      typed.remove(QLatin1Char('/'));
      QApplication::clipboard()->setText(typed.left(300));
      text->paste();
      return name + ": type " + typed.left(20);
    }
    case 2: {
      auto* combo = dialog->findChild<QComboBox*>(QLatin1String(dialogControl::kPatternBox));
      if (!combo || combo->count() == 0) break;
      combo->setCurrentIndex(random_.bounded(combo->count()));
      return name + ": pattern " + combo->currentText();
    }
    case 3:
      dialog->close();
      return name + ": close";
    default: {
      const auto buttons = dialog->findChildren<QAbstractButton*>();
      if (buttons.isEmpty()) break;
      QAbstractButton* b = buttons[random_.bounded(buttons.size())];
      if (!b->isVisible() || !b->isEnabled()) break;
      QTest::mouseClick(b, Qt::LeftButton);
      return name + ": click " + b->text();
    }
  }
  return name + ": nothing";
}

QString MonkeyTest::act(Program& p) {
  MainWindow& w = *p.window;
  QWidget* central = w.centralWidget();
  // Open dialogs get a good share of the attention.
  QList<QWidget*> dialogs;
  for (QWidget* top : QApplication::topLevelWidgets())
    if (top != &w && top->isVisible() && !qobject_cast<QMenu*>(top) && top->inherits("tunorama::DialogWindow"))
      dialogs << top;
  if (!dialogs.isEmpty() && random_.bounded(2) == 0)
    return actInDialog(p, dialogs[random_.bounded(dialogs.size())]);

  switch (random_.bounded(9)) {
    case 0: {  // a button of the main window (not Exit, which ends the run)
      QList<QAbstractButton*> buttons;
      for (QAbstractButton* b : central->findChildren<QAbstractButton*>())
        if (b->isVisible() && b->isEnabled() && !qobject_cast<QCheckBox*>(b) && b->objectName() != QLatin1String(control::kExit))
          buttons << b;
      if (buttons.isEmpty()) break;
      QAbstractButton* b = buttons[random_.bounded(buttons.size())];
      QTest::mouseClick(b, Qt::LeftButton);
      return "click " + b->objectName();
    }
    case 1: {
      const auto boxes = central->findChildren<QCheckBox*>();
      QCheckBox* box = boxes[random_.bounded(boxes.size())];
      QTest::mouseClick(box, Qt::LeftButton);
      return "toggle " + box->objectName();
    }
    case 2: {
      auto* list = w.findChild<QListWidget*>(QLatin1String(control::kPlaylist));
      w.flushLists();
      if (list->count() == 0) {
        for (const QString& m : media_) {
          p.s().trackNames.append(QFileInfo(m).fileName());
          p.s().trackDirs.append(QFileInfo(m).absolutePath() + QLatin1Char('/'));
        }
        return "fill the playlist";
      }
      const int row = random_.bounded(list->count());
      QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(row)).center());
      return "pick entry " + QString::number(row);
    }
    case 3: {  // a drag of a scroll bar's thumb
      const char* names[] = {control::kProgress, control::kSelStart, control::kSelEnd};
      auto* bar = w.findChild<QScrollBar*>(QLatin1String(names[random_.bounded(3)]));
      if (!bar || !bar->isVisible()) break;
      bar->setSliderDown(true);
      bar->setSliderPosition(random_.bounded(bar->minimum(), bar->maximum() + 1));
      bar->setSliderDown(false);
      return "drag " + bar->objectName() + " to " + QString::number(bar->value());
    }
    case 4: {
      QList<QLineEdit*> boxes;
      for (QLineEdit* e : central->findChildren<QLineEdit*>())
        if (e->isVisible() && !e->isReadOnly()) boxes << e;
      if (boxes.isEmpty()) break;
      QLineEdit* box = boxes[random_.bounded(boxes.size())];
      box->setFocus();
      if (random_.bounded(2)) box->selectAll();
      const QString typed = randomText();
      // Typed when it can be; pasted when it holds what no key gives.
      bool printable = true;
      for (QChar c : typed) printable = printable && c.unicode() >= 0x20 && c.unicode() < 0x7f;
      if (printable && typed.size() < 100) {
        QTest::keyClicks(box, typed);
      } else {
        QApplication::clipboard()->setText(typed);
        box->paste();
      }
      return "type into " + box->objectName();
    }
    case 5: {  // a menu entry (not Exit, not the help page)
      QList<QAction*> actions;
      for (QAction* a : w.menuBar()->findChildren<QAction*>())
        if (!a->menu() && !a->isSeparator() && a->isEnabled() && a->objectName() != QLatin1String(control::kMenuExit) &&
            a->objectName() != QLatin1String(control::kHelpMenu))
          actions << a;
      if (actions.isEmpty()) break;
      QAction* a = actions[random_.bounded(actions.size())];
      a->trigger();
      return "menu " + a->text();
    }
    case 6: {
      const QKeyCombination keys[] = {Qt::Key_F5, Qt::Key_F6, Qt::CTRL | Qt::Key_N, Qt::CTRL | Qt::Key_P,
                                      Qt::CTRL | Qt::Key_U, Qt::CTRL | Qt::Key_D, QKeyCombination(Qt::Key_Delete)};
      const QKeyCombination k = keys[random_.bounded(7)];
      QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : &w;
      QTest::keyClick(target, k.key(), k.keyboardModifiers());
      return "key " + QKeySequence(k).toString();
    }
    case 7:
      QTest::qWait(random_.bounded(50, 600));  // listens for a while
      return "wait";
    default: {  // let a track play a little through the transport
      QTest::mouseClick(w.findChild<QAbstractButton*>(QLatin1String(control::kPlay)), Qt::LeftButton);
      return "play";
    }
  }
  return "nothing";
}

void MonkeyTest::checkWindowShowsTheCore(Program& p, const QString& after) {
  MainWindow& w = *p.window;
  w.flushLists();
  const MainWindowState& s = p.s();
  const QString why = QStringLiteral(" after ") + after;
  auto* list3 = w.findChild<QListWidget*>(QLatin1String(control::kPlaylist));
  QCOMPARE(list3->count(), s.trackNames.size());
  for (int i = 0; i < list3->count(); ++i) QCOMPARE(list3->item(i)->text(), s.trackNames.value(i).value_or(QString()));
  if (s.selectedTrack.get() >= 0) QVERIFY2(list3->currentRow() == s.selectedTrack.get(), qPrintable(why));
  auto* list1 = w.findChild<QListWidget*>(QLatin1String(control::kCueTimes));
  QCOMPARE(list1->count(), s.cueFrames.size());
  auto* list2 = w.findChild<QListWidget*>(QLatin1String(control::kCueLines));
  QCOMPARE(list2->count(), s.cueCaptions.size());
  QVERIFY2(w.findChild<QLineEdit*>(QLatin1String(control::kPositionText))->text() == s.positionText.get() ||
               w.findChild<QLineEdit*>(QLatin1String(control::kPositionText))->hasFocus(),
           qPrintable(why));
  QCOMPARE(w.findChild<QCheckBox*>(QLatin1String(control::kLoop))->isChecked(), s.loopMode.get());
  QCOMPARE(w.findChild<QCheckBox*>(QLatin1String(control::kAutoPlay))->isChecked(), s.autoPlay.get());
  QCOMPARE(w.findChild<QCheckBox*>(QLatin1String(control::kClickToPlay))->isChecked(), s.clickToPlay.get());
  QCOMPARE(w.findChild<QScrollBar*>(QLatin1String(control::kSelStart))->value(), s.selStart.get());
  QCOMPARE(w.findChild<QScrollBar*>(QLatin1String(control::kSelEnd))->value(), s.selEnd.get());
}

void MonkeyTest::checkNoHalfWrittenFile(const QString& after) {
  // A file being replaced is written beside it under a temporary name first
  // ("name.XXXXXX", ".name.<hex>"); none may outlive the handler that wrote it.
  static const QRegularExpression temporary(QStringLiteral("^(\\..+\\.[0-9a-f]+|.+\\.[A-Za-z0-9]{6})$"));
  for (const QString& name : QDir(wd_->path()).entryList(QDir::Files | QDir::Hidden))
    QVERIFY2(!temporary.match(name).hasMatch(), qPrintable(name + " left behind after " + after));
}

void MonkeyTest::restlessUser() {
  const int seconds = envInt("TUNORAMA_MONKEY_SECONDS", 20);
  Watchdog watchdog(envInt("TUNORAMA_MONKEY_STALL_MS", 1000));
  auto p = std::make_unique<Program>();
  QVERIFY(QTest::qWaitForWindowExposed(p->window.get()));

  // Message boxes (New, Remove All, failures) get a random answer.
  QTimer answerer;
  QObject::connect(&answerer, &QTimer::timeout, [this] {
    if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
      const auto buttons = box->buttons();
      if (!buttons.isEmpty()) buttons[random_.bounded(buttons.size())]->click();
    }
  });
  answerer.start(30);

  QElapsedTimer clock;
  clock.start();
  QStringList recent;
  while (clock.elapsed() < seconds * 1000LL) {
    const QString what = act(*p);
    ++actions_;
    watchdog.doing(what);
    recent << what;
    if (recent.size() > 20) recent.removeFirst();
    QTest::qWait(random_.bounded(5, 40));
    checkWindowShowsTheCore(*p, what);
    checkNoHalfWrittenFile(what);
    if (QTest::currentTestFailed()) {
      std::printf("last actions:\n  %s\n", qPrintable(recent.join(QStringLiteral("\n  "))));
      return;
    }
  }
  answerer.stop();

  // A close writes the start-up files and every changed cue under its owner.
  watchdog.doing(QStringLiteral("closing the window"));
  const QString owner = p->core.cues().ownerBase();
  const bool changed = p->core.cues().hasUnsavedChanges();
  QStringList frames, captions;
  for (int i = 0; i < p->s().cueFrames.size(); ++i) frames << p->s().cueFrames.value(i).value_or(QString());
  for (int i = 0; i < p->s().cueCaptions.size(); ++i) captions << p->s().cueCaptions.value(i).value_or(QString());
  for (QWidget* top : QApplication::topLevelWidgets())
    if (auto* box = qobject_cast<QMessageBox*>(top)) box->close();
  // Without questions: the playlist the monkey edited is not saved, and a
  // cue save that fails goes to standard error.
  QVERIFY(p->window->closeWithoutQuestions());
  QVERIFY(QFile::exists(wd_->file("lastdir.ini")));
  QVERIFY(QFile::exists(wd_->file("lastfile.ini")));
  if (changed && !owner.isEmpty()) {
    auto lines = [](const QString& path) {
      QStringList out;
      const auto bytes = readBytes(path);
      if (!bytes) return out;
      for (const QByteArray& l : bytes->split('\n')) out << QString::fromUtf8(l).remove(QLatin1Char('\r'));
      if (!out.isEmpty() && out.last().isEmpty()) out.removeLast();
      return out;
    };
    auto oneLine = [](QStringList l) {
      for (QString& s : l) s.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
      return l;
    };
    QCOMPARE(lines(wd_->file(owner + "1")), oneLine(frames));
    QCOMPARE(lines(wd_->file(owner + "2")).mid(0, frames.size()), oneLine(captions).mid(0, frames.size()));
  }
  std::printf("monkey: %d actions in %d s\n", actions_, seconds);
  p.reset();
}

QTEST_MAIN(MonkeyTest)
#include "monkey_test.moc"
