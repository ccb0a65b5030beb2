// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/mainwindow.h"

#include "app/commandline.h"
#include "app/playercore.h"
#include "app/session.h"
#include "core/services.h"
#include "playback/mediaengine.h"
#include "ui/captionfit.h"
#include "ui/controlnames.h"
#include "ui/dialoghost.h"
#include "ui/addfilesdialog.h"
#include "ui/fonts.h"
#include "ui/icons.h"
#include "ui/layoutunits.h"
#include "ui/loadplaylistdialog.h"
#include "ui/neutraldisplay.h"
#include "ui/picturebutton.h"
#include "ui/saveplaylistdialog.h"
#include "ui/welcomedialog.h"
#include "ui/loadlyricsdialog.h"
#include "ui/cuesmenu.h"
#include "ui/playerbox.h"
#include "ui/playlistdrop.h"
#include "ui/singview.h"
#include "ui/windowheight.h"
#include "ui/windowlayout.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollBar>
#include <QSessionManager>
#include <QStyle>
#include <QTimer>

namespace tunorama {
namespace {

// Each helper creates the control as a child and sets its object name and geometry. The object
// name is what setFocusOrder finds it by.
QPushButton* button(QWidget* parent, const char* name, const QString& caption, QRect geometry) {
  auto* b = new QPushButton(caption, parent);
  b->setObjectName(QLatin1String(name));
  b->setGeometry(geometry);
  return b;
}

// bigFont gives the 9.75-point face used by the Progress and Select labels.
QLabel* label(QWidget* parent, const char* name, const QString& text, QRect geometry,
              bool bigFont = false) {
  auto* l = new QLabel(text, parent);
  l->setObjectName(QLatin1String(name));
  l->setGeometry(geometry);
  if (bigFont) l->setFont(sansSerif(9.75));
  return l;
}

QLineEdit* textBox(QWidget* parent, const char* name, QRect geometry) {
  auto* t = new QLineEdit(parent);
  t->setObjectName(QLatin1String(name));
  t->setGeometry(geometry);
  return t;
}

// small is the arrow step and large the page step; Progress uses 5 and 20, and the selection bars
// use 1 and 1.
QScrollBar* scrollBar(QWidget* parent, const char* name, QRect geometry, int small, int large) {
  auto* s = new QScrollBar(Qt::Horizontal, parent);
  s->setObjectName(QLatin1String(name));
  s->setGeometry(geometry);
  s->setSingleStep(small);
  s->setPageStep(large);
  // A scroll bar takes no focus by default; these are moved with the
  // keyboard too, so they belong in the Tab order.
  s->setFocusPolicy(Qt::StrongFocus);
  return s;
}

QCheckBox* checkBox(QWidget* parent, const char* name, const QString& caption, QRect geometry) {
  auto* c = new QCheckBox(caption, parent);
  c->setObjectName(QLatin1String(name));
  c->setGeometry(geometry);
  return c;
}

QGroupBox* frame(QWidget* parent, const char* name, const QString& caption, QRect geometry) {
  auto* f = new QGroupBox(caption, parent);
  f->setObjectName(QLatin1String(name));
  f->setGeometry(geometry);
  return f;
}

}  // namespace

// dialogs_ is created before any control, because the button and menu lambdas call it.
// setFocusOrder runs after every control exists, since it finds them by name. The size is 9480 x
// 5475 twips, which gives (9480+7)/15 = 632 by (5475+7)/15 = 365 pixels, plus the menu bar's
// height.
MainWindow::MainWindow(PlayerCore& core, Session& session, HelpOpener& help, QWidget* videoBox)
    : core_(core), session_(session), help_(help), video_(videoBox) {
  // The default way out ends the event loop with code 0; it is a public member and can be
  // replaced.
  quitApplication = [] { QCoreApplication::exit(0); };
  setWindowIcon(appIcon());
  dialogs_ = std::make_unique<DialogHost>(core_.state, core_.prompt(), core_.lyrics(),
                                          [this] { session_.showHelpPage(help_); }, this);
  session_.showSaveDialog = [this] { dialogs_->showSave(); };
  BoundControls bound;
  buildControls(bound);
  buildKaraokePanel(bound);
  buildMenus(bound);
  setFocusOrder();
  bindState(bound);
  fitCaptions(centralWidget());
  // The karaoke panel starts hidden; onKaraokeToggled shows it.
  for (QWidget* w : karaokePanel_) w->setVisible(false);
  resize(units(9480), units(5475) + menuBar()->sizeHint().height());
  move(units(1230), units(1035));

}

// The full-screen lyrics window is deleted here. data() is null once it is gone, and deleting null
// does nothing.
MainWindow::~MainWindow() { delete lyricsWindow_.data(); }

FullScreenLyrics* MainWindow::fullScreenLyrics() const { return lyricsWindow_.data(); }

void MainWindow::toggleFullScreenLyrics() { tunorama::toggleFullScreenLyrics(core_.sing(), this, lyricsWindow_); }

// In karaoke mode a double click on the video box toggles the full-screen lyrics and is consumed;
// every other event goes on as usual.
bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
  if (watched == video_ && event->type() == QEvent::MouseButtonDblClick && core_.state.karaokeMode) {
    toggleFullScreenLyrics();
    return true;
  }
  return QMainWindow::eventFilter(watched, event);
}

void MainWindow::buildControls(BoundControls& bound) {
  auto* c = new QWidget(this);
  setCentralWidget(c);
  // The layout was drawn for an 8-point sans-serif; the controls' boxes fit it.
  c->setFont(sansSerif(8));
  Transport& t = core_.transport();

  // Without a video widget from the caller, a neutral display takes the box's place.
  if (!video_) video_ = new NeutralDisplay();
  video_->setParent(c);
  video_->setObjectName(QLatin1String(control::kVideo));
  video_->setGeometry(placeOf(control::kVideo));
  video_->setFocusPolicy(Qt::StrongFocus);
  // The sing-along view fills the box while it has lyrics to show; a double
  // click on the box opens them full screen.
  auto* lyrics = new SingView(core_.sing(), SingView::Place::PlayerBox);
  // A PlayerBox places the lyrics view itself. Any other widget gets the view as a child covering
  // its rect at this moment, and pictureChanged lets the view pick up the current picture.
  if (auto* box = qobject_cast<PlayerBox*>(video_)) {
    box->addLyrics(lyrics);
  } else {
    lyrics->setParent(video_);
    lyrics->setGeometry(video_->rect());
    lyrics->pictureChanged();
  }
  // The filter delivers the box's double clicks to eventFilter.
  video_->installEventFilter(this);
  // A line across the bottom of the player box for what the player has to
  // say ("Cannot play ..."), shown only while there is something to say.
  auto* message = bound.playerMessage = new QLabel(c);
  message->setObjectName(QLatin1String(control::kPlayerMessage));
  message->setAccessibleName(QStringLiteral("Player message"));
  message->setGeometry(placeOf(control::kPlayerMessage));
  message->setAlignment(Qt::AlignCenter);
  message->setStyleSheet(QStringLiteral("QLabel { background: rgba(0, 0, 0, 170); color: white; }"));
  message->hide();

  auto* frame3 = frame(c, control::kControlsFrame, QStringLiteral("Controls"), placeOf(control::kControlsFrame));
  struct TransportButton {
    const char* objectName;
    QIcon icon;
    std::function<void()> run;
    const char* name;  // what the picture stands for, told by screen readers and tooltips
  };
  // The lambdas hold t by reference; t is the core's transport, which outlives these buttons.
  const TransportButton transportButtons[] = {
      {control::kPlay, themeIcon("media-playback-start", QStyle::SP_MediaPlay), [&t] { t.playCurrent(); }, "Play"},
      {control::kStop, themeIcon("media-playback-stop", QStyle::SP_MediaStop), [&t] { t.stopPlayback(); }, "Stop"},
      {control::kPrevious, themeIcon("media-skip-backward", QStyle::SP_MediaSkipBackward), [&t] { t.previousTrack(); }, "Previous Track"},
      {control::kNext, themeIcon("media-skip-forward", QStyle::SP_MediaSkipForward), [&t] { t.nextTrack(); }, "Next Track"},
  };
  for (const auto& b : transportButtons) {
    // The caption is empty because the picture stands for it; the name goes to the accessible name
    // and the tooltip.
    QPushButton* p = button(frame3, b.objectName, QString(), placeOf(b.objectName));
    p->setIcon(b.icon);
    p->setIconSize(QSize(24, 24));
    p->setAccessibleName(QString::fromLatin1(b.name));
    p->setToolTip(QString::fromLatin1(b.name));
    connect(p, &QPushButton::clicked, this, b.run);
  }

  label(c, control::kPlaylistLabel, QStringLiteral("Playlist:"), placeOf(control::kPlaylistLabel));
  playlistView_ = new QListWidget(c);
  playlistView_->setObjectName(QLatin1String(control::kPlaylist));
  playlistView_->setGeometry(placeOf(control::kPlaylist));
  playlistView_->setUniformItemSizes(true);
  // Delete on the playlist is Remove.
  auto* deleteKey = new QAction(playlistView_);
  deleteKey->setShortcut(QKeySequence::Delete);
  deleteKey->setShortcutContext(Qt::WidgetShortcut);
  playlistView_->addAction(deleteKey);
  connect(deleteKey, &QAction::triggered, this, [this] { core_.removeTrack(); });
  // The drop target is parented to the viewport and goes away with it.
  new PlaylistDropTarget(playlistView_->viewport(), core_.state, core_.prompt());

  auto* remove = button(c, control::kRemove, QStringLiteral("Remove"), placeOf(control::kRemove));
  connect(remove, &QPushButton::clicked, this, [this] { core_.removeTrack(); });

  auto* frame1 = frame(c, control::kPriorityFrame, QStringLiteral("Priority"), placeOf(control::kPriorityFrame));
  auto* up = button(frame1, control::kMoveUp, QStringLiteral("↑"), placeOf(control::kMoveUp));
  auto* down = button(frame1, control::kMoveDown, QStringLiteral("↓"), placeOf(control::kMoveDown));
  // The arrows get a larger face so they read at the buttons' size.
  for (QPushButton* b : {up, down}) b->setFont(sansSerif(15.75));
  connect(up, &QPushButton::clicked, this, [this] { core_.moveTrackUp(); });
  connect(down, &QPushButton::clicked, this, [this] { core_.moveTrackDown(); });

  auto* frame2 = frame(c, control::kToolsFrame, QStringLiteral("Playlist tools"), placeOf(control::kToolsFrame));
  struct Tool {
    const char* name;
    const char* caption;
    QIcon icon;
    std::function<void()> run;
  };
  // Each tool is a picture button placed by its object name and run by its lambda.
  const Tool tools[] = {
      {control::kNewPlaylist, "New", themeIcon("document-new", QStyle::SP_FileIcon), [this] { core_.newPlaylist(); }},
      {control::kLoadPlaylist, "Load", themeIcon("document-open", QStyle::SP_DialogOpenButton), [this] { dialogs_->showLoad(); }},
      {control::kSavePlaylist, "Save", themeIcon("document-save", QStyle::SP_DialogSaveButton), [this] { dialogs_->showSave(); }},
      {control::kAddFiles, "Add Files", themeIcon("list-add", QStyle::SP_FileDialogNewFolder), [this] { dialogs_->showAddFiles(); }},
  };
  for (const auto& tool : tools) {
    auto* b = new PictureButton(QString::fromLatin1(tool.caption), tool.icon, frame2);
    b->setObjectName(QLatin1String(tool.name));
    b->setGeometry(placeOf(tool.name));
    connect(b, &QAbstractButton::clicked, this, tool.run);
  }

  label(c, control::kProgressLabel, QStringLiteral("Progress"), placeOf(control::kProgressLabel), true);
  progress_ = scrollBar(c, control::kProgress, placeOf(control::kProgress), 5, 20);
  bound.positionText = textBox(c, control::kPositionText, placeOf(control::kPositionText));
  label(c, control::kSelStartLabel, QStringLiteral("Select Start"), placeOf(control::kSelStartLabel), true);
  bound.selStart = scrollBar(c, control::kSelStart, placeOf(control::kSelStart), 1, 1);
  bound.selStartText = textBox(c, control::kSelStartText, placeOf(control::kSelStartText));
  label(c, control::kSelEndLabel, QStringLiteral("Select End"), placeOf(control::kSelEndLabel), true);
  bound.selEnd = scrollBar(c, control::kSelEnd, placeOf(control::kSelEnd), 1, 1);
  bound.selEndText = textBox(c, control::kSelEndText, placeOf(control::kSelEndText));

  // About shows a different icon while pressed.
  auto* about = new PictureButton(QStringLiteral("&About"), themeIcon("help-about", QStyle::SP_MessageBoxInformation), c);
  about->setObjectName(QLatin1String(control::kAbout));
  about->setGeometry(placeOf(control::kAbout));
  about->setPressedIcon(themeIcon("help-contents", QStyle::SP_DialogHelpButton));
  connect(about, &QAbstractButton::clicked, this, [this] { showAbout(); });
  auto* exit = new PictureButton(QStringLiteral("E&xit"), themeIcon("application-exit", QStyle::SP_DialogCloseButton), c);
  exit->setObjectName(QLatin1String(control::kExit));
  exit->setGeometry(placeOf(control::kExit));
  connect(exit, &QAbstractButton::clicked, this, [this] { exitNow(); });

  bound.loop = checkBox(c, control::kLoop, QStringLiteral("Loop"), placeOf(control::kLoop));
  bound.autoPlay = checkBox(c, control::kAutoPlay, QStringLiteral("AutoPlay"), placeOf(control::kAutoPlay));
  karaoke_ = checkBox(c, control::kKaraoke, QStringLiteral("Karaoke"), placeOf(control::kKaraoke));
  bound.clickToPlay = checkBox(c, control::kClickToPlay, QStringLiteral("Click to play"), placeOf(control::kClickToPlay));
  // clicked fires only on user clicks, not on setChecked. The state is set first, because
  // onKaraokeToggled reads the box and the layout follows it.
  connect(karaoke_, &QCheckBox::clicked, this, [this](bool on) {
    core_.state.karaokeMode = on;
    onKaraokeToggled();
  });
}

void MainWindow::buildKaraokePanel(BoundControls& bound) {
  QWidget* c = centralWidget();
  LyricAuthoring& lyrics = core_.lyrics();
  // The controls bound to state are stored in bound for bindState. The local names are kept for
  // the panel list below.
  auto* frameBox = bound.cueTimeText = textBox(c, control::kCueTimeText, placeOf(control::kCueTimeText));
  auto* ccaption = bound.captionText = textBox(c, control::kCaptionText, placeOf(control::kCaptionText));
  cueTimesView_ = new QListWidget(c);
  cueTimesView_->setObjectName(QLatin1String(control::kCueTimes));
  cueTimesView_->setGeometry(placeOf(control::kCueTimes));
  cueLinesView_ = new QListWidget(c);
  cueLinesView_->setObjectName(QLatin1String(control::kCueLines));
  cueLinesView_->setGeometry(placeOf(control::kCueLines));

  auto* frame4 = frame(c, control::kKaraokeFrame, QStringLiteral("Karaoke Controls"), placeOf(control::kKaraokeFrame));
  auto* add = button(frame4, control::kAddCue, QStringLiteral("A&dd"), placeOf(control::kAddCue));
  startSkip_ = button(frame4, control::kSkipLine, QStringLiteral("&Start"), placeOf(control::kSkipLine));
  auto* removeCue = button(frame4, control::kRemoveCue, QStringLiteral("&Remove"), placeOf(control::kRemoveCue));
  auto* removeAll = button(frame4, control::kRemoveAllCues, QStringLiteral("Remo&ve All"), placeOf(control::kRemoveAllCues));
  // lyrics refers to the core's LyricAuthoring, which outlives these buttons.
  connect(add, &QPushButton::clicked, this, [&lyrics] { lyrics.addCue(); });
  connect(startSkip_, &QPushButton::clicked, this, [&lyrics] { lyrics.skipLyricLine(); });
  connect(removeCue, &QPushButton::clicked, this, [&lyrics] { lyrics.removeCue(); });
  connect(removeAll, &QPushButton::clicked, this, [&lyrics] { lyrics.clearCues(); });

  auto* loadText = button(c, control::kLoadText, QStringLiteral("Load Text File"), placeOf(control::kLoadText));
  connect(loadText, &QPushButton::clicked, this, [this] { dialogs_->showLoadText(); });
  textLoadedLabel_ = label(c, control::kTextLoaded, QStringLiteral("Text File loaded!"), placeOf(control::kTextLoaded));
  textLoadedLabel_->setVisible(false);

  auto* text5 = bound.captionDisplay = textBox(c, control::kCaptionDisplay, placeOf(control::kCaptionDisplay));
  // The caption display is a bold 11.25-point blue line whose base colour is the window colour, so
  // the read-only box blends into the window.
  QFont f = sansSerif(11.25);
  f.setBold(true);
  text5->setFont(f);
  text5->setReadOnly(true);
  text5->setFrame(false);
  text5->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  QPalette p = text5->palette();
  p.setColor(QPalette::Text, QColor(0, 0, 255));
  p.setColor(QPalette::Base, palette().color(QPalette::Window));
  text5->setPalette(p);

  // The eleven controls the Karaoke check box shows and hides, in its order.
  karaokePanel_ = {frame4, loadText, startSkip_, removeAll, frameBox, ccaption,
                   add,    removeCue, cueTimesView_,    cueLinesView_,    text5};
}

void MainWindow::buildMenus(BoundControls& bound) {
  QMenuBar* bar = menuBar();
  Transport& t = core_.transport();
  // entry adds an action to menu with an object name. An empty key adds no shortcut, and an empty
  // run leaves the action unconnected, as for Mute, LRC Beside Songs, English and Default.
  auto entry = [this](QMenu* menu, const char* name, const QString& caption, std::function<void()> run,
                      const QKeySequence& key = {}) {
    QAction* a = menu->addAction(caption);
    a->setObjectName(QLatin1String(name));
    if (!key.isEmpty()) a->setShortcut(key);
    if (run) connect(a, &QAction::triggered, this, run);
    return a;
  };

  QMenu* file = bar->addMenu(QStringLiteral("File"));
  file->setObjectName(QLatin1String(control::kFileMenu));
  entry(file, control::kMenuNew, QStringLiteral("&New"), [this] { core_.newPlaylist(); });
  entry(file, control::kMenuLoad, QStringLiteral("&Load"), [this] { dialogs_->showLoad(); });
  entry(file, control::kMenuSave, QStringLiteral("&Save"), [this] { dialogs_->showSave(); });
  entry(file, control::kMenuAddFiles, QStringLiteral("Add &Files"), [this] { dialogs_->showAddFiles(); });
  file->addSeparator()->setObjectName(QLatin1String(control::kMenuSeparator));
  entry(file, control::kMenuExit, QStringLiteral("E&xit"), [this] { exitNow(); });

  QMenu* controls = bar->addMenu(QStringLiteral("Controls"));
  controls->setObjectName(QLatin1String(control::kControlsMenu));
  entry(controls, control::kMenuPlay, QStringLiteral("Play"), [&t] { t.playCurrent(); }, Qt::Key_F5);
  entry(controls, control::kMenuStop, QStringLiteral("Stop"), [&t] { t.stopPlayback(); }, Qt::Key_F6);
  // F7 beside Play and Stop: no text box of the window uses it.
  entry(controls, control::kMenuPause, QStringLiteral("Pause"), [&t] { t.pausePlayback(); }, Qt::Key_F7);
  entry(controls, control::kMenuNext, QStringLiteral("Next Track"), [&t] { t.nextTrack(); }, QKeySequence(Qt::CTRL | Qt::Key_N));
  entry(controls, control::kMenuPrevious, QStringLiteral("Previous Track"), [&t] { t.previousTrack(); },
        QKeySequence(Qt::CTRL | Qt::Key_P));

  QMenu* options = bar->addMenu(QStringLiteral("Options"));
  options->setObjectName(QLatin1String(control::kOptionsMenu));
  QMenu* vol = options->addMenu(QStringLiteral("Volume"));
  vol->setObjectName(QLatin1String(control::kVolumeMenu));
  entry(vol, control::kMenuVolumeUp, QStringLiteral("Up"), [&t] { t.volumeUp(); }, QKeySequence(Qt::CTRL | Qt::Key_U));
  entry(vol, control::kMenuVolumeDown, QStringLiteral("Down"), [&t] { t.volumeDown(); }, QKeySequence(Qt::CTRL | Qt::Key_D));
  // Mute gets no run here, because its handler below also needs the action itself.
  mute_ = entry(vol, control::kMenuMute, QStringLiteral("Mute"), {});
  mute_->setCheckable(true);
  // The check mark follows the core, which follows the engine.
  connect(mute_, &QAction::triggered, this, [this, &t] {
    t.toggleMute();
    mute_->setChecked(core_.state.muted);
  });
  QMenu* speed = options->addMenu(QStringLiteral("Speed"));
  speed->setObjectName(QLatin1String(control::kSpeedMenu));
  // Speed is a rate factor: Fast doubles it, Slow halves it.
  entry(speed, control::kMenuFast, QStringLiteral("Fast"), [&t] { t.setSpeed(2.0); });
  entry(speed, control::kMenuNormal, QStringLiteral("Normal"), [&t] { t.setSpeed(1.0); });
  entry(speed, control::kMenuSlow, QStringLiteral("Slow"), [&t] { t.setSpeed(0.5); });
  bound.lrcBeside = entry(options, control::kMenuLrcBeside, QStringLiteral("LRC Beside Songs"), {});
  bound.lrcBeside->setCheckable(true);
  QMenu* lang = options->addMenu(QStringLiteral("Language"));
  lang->setObjectName(QLatin1String(control::kLanguageMenu));
  entry(lang, control::kMenuEnglish, QStringLiteral("English"), {});
  QMenu* skins = options->addMenu(QStringLiteral("Skins"));
  skins->setObjectName(QLatin1String(control::kSkinsMenu));
  entry(skins, control::kMenuDefaultSkin, QStringLiteral("Default"), {});

  buildCuesMenu(*this, core_, [this] { toggleFullScreenLyrics(); });

  QMenu* help = bar->addMenu(QStringLiteral("Help"));
  help->setObjectName(QLatin1String(control::kHelpMenu));
  entry(help, control::kMenuHowToUse, QStringLiteral("How To Use"), [this] { session_.showHelpPage(help_); });
  entry(help, control::kMenuAbout, QStringLiteral("About"), [this] { showAbout(); });
}

void MainWindow::setFocusOrder() {
  // Controls are chained pairwise in this order. A name with no control is skipped, so the chain
  // joins its neighbours. findChild searches every level below the central widget, so buttons
  // inside frames are found too.
  const char* order[] = {control::kVideo, control::kProgress, control::kSelStart, control::kSelEnd, control::kPositionText,     control::kSelStartText,
                         control::kSelEndText,        control::kLoop,   control::kCaptionDisplay,    control::kCueTimeText,    control::kCaptionText,  control::kCueTimes,
                         control::kCueLines,        control::kKaraoke,   control::kPlaylist,    control::kRemove, control::kMoveUp,  control::kMoveDown,
                         control::kAutoPlay,       control::kAbout, control::kAddFiles, control::kSavePlaylist, control::kLoadPlaylist, control::kNewPlaylist,
                         control::kPrevious,     control::kNext, control::kStop, control::kPlay, control::kExit, control::kClickToPlay,
                         control::kLoadText,    control::kAddCue, control::kRemoveCue, control::kSkipLine, control::kRemoveAllCues};
  QWidget* previous = nullptr;
  for (const char* name : order) {
    auto* w = centralWidget()->findChild<QWidget*>(QLatin1String(name));
    if (!w) continue;
    if (previous) setTabOrder(previous, w);
    previous = w;
  }
}

void MainWindow::startUp() {
  // A Load dialog that start-up left behind is filled in before anything else. The scheduler
  // starts only after the session and the dialogs are set up.
  const StartupOutcome out = session_.startUp();
  if (out.hiddenLoadDialog) {
    // Start-up stopped before its load closed the Load dialog: the dialog
    // stays, hidden, holding what start-up gave it.
    LoadPlaylistDialog& load = dialogs_->load();
    load.setDirectory(out.hiddenLoadDialog->dir);
    load.setFileName(out.hiddenLoadDialog->fileName);
  }
  dialogs_->addFiles().setDirectory(out.addFilesDir);
  core_.scheduler().start();
}

void MainWindow::setOuterHeight(bool panelOpen) {
  // frameExtra is the height of the window decoration. karaokeOuterHeight gives an outer height,
  // while resize takes the inner one: with a 30-pixel frame and an outer height of 500, resize
  // gets 470.
  const int frameExtra = frameGeometry().height() - geometry().height();
  const int outer = karaokeOuterHeight(panelOpen, frameExtra, menuBar()->height());
  resize(width(), outer - frameExtra);
}

void MainWindow::onKaraokeToggled() {
  const bool on = karaoke_->isChecked();
  // A maximized, minimized or full-screen window keeps its size; only the panel's visibility
  // changes.
  if (!(windowState() & (Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen))) {
    setOuterHeight(on);
  }
  // The panel shows after the resize when opening and hides after it when closing.
  for (QWidget* w : karaokePanel_) w->setVisible(on);
}

void MainWindow::showAbout() {
  core_.prompt().inform(kAppTitle, QStringLiteral("Tunorama %1\n\nCode: the Tunorama developers\n"
                                                  "Window layout and designs: the Tunorama developers")
                                       .arg(programVersion()));
}

void MainWindow::exitNow() {
  // The guard stops a second exit while the first one's questions are open, and stops any exit
  // after the program has begun to end.
  if (closing_ || exiting_) return;
  closing_ = true;
  // The scheduler is paused while the session asks its questions. If the user declines, it is
  // started again and the window stays.
  core_.scheduler().stop();
  const bool ends = session_.exitProgram(Questions::Ask);
  closing_ = false;
  if (!ends) {
    core_.scheduler().start();
    return;
  }
  // exiting_ tells the closeEvent that quitting may cause to skip the shutdown questions.
  exiting_ = true;
  quitApplication();
}

bool MainWindow::closeWithoutQuestions() {
  // closeEvent reads withoutQuestions_ during close(), and the flag is reset right after. The
  // return value is whether the window really closed.
  withoutQuestions_ = true;
  const bool closed = close();
  withoutQuestions_ = false;
  return closed;
}

void MainWindow::closeForLogout(QSessionManager& manager) {
  // When the session manager allows no interaction, the close asks nothing. After asking, the
  // manager is released, and the logout is cancelled if the window stayed open.
  const bool mayAsk = manager.allowsInteraction();
  withoutQuestions_ = !mayAsk;
  const bool closed = close();
  withoutQuestions_ = false;
  if (mayAsk) manager.release();
  if (!closed) manager.cancel();
}

void MainWindow::checkFirstRun() {
  // This is called both on activation and after the first show; the session decides whether the
  // Welcome window appears.
  if (session_.checkFirstRun()) dialogs_->showWelcome();
}

void MainWindow::changeEvent(QEvent* event) {
  QMainWindow::changeEvent(event);
  // The check runs only when the window has just become active, not when it loses activation.
  if (event->type() == QEvent::ActivationChange && isActiveWindow()) checkFirstRun();
}

void MainWindow::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  // Not every platform activates a new window (a bare X server, offscreen):
  // run the first-run check once the window shows, as activation would.
  QTimer::singleShot(0, this, [this] { checkFirstRun(); });
}

void MainWindow::closeEvent(QCloseEvent* event) {
  if (closing_) {
    // A second close while the first one's question is open: the question
    // decides.
    event->ignore();
    return;
  }
  // The shutdown runs at most once. It is skipped after exitNow has ended the program or a
  // previous close has completed it. The session is given a way to close every dialog and is told
  // whether it may ask.
  if (!exiting_ && !shutDownDone_) {
    closing_ = true;
    core_.scheduler().stop();
    const bool ends = session_.shutDown([this] { dialogs_->closeAll(); },
                                        withoutQuestions_ ? Questions::None : Questions::Ask);
    closing_ = false;
    if (!ends) {
      core_.scheduler().start();
      event->ignore();
      return;
    }
    // Once shutdown is done, a later close accepts at once.
    shutDownDone_ = true;
  }
  event->accept();
  // The full-screen lyrics window is not closed with this window, so it is closed by hand before
  // quitting.
  if (lyricsWindow_) lyricsWindow_->close();
  quitApplication();
}

}  // namespace tunorama
