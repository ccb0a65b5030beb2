// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The main window: shows the core's state in real widgets and turns the
// user's input into calls of the core's handlers. It holds no behaviour of its
// own beyond layout, the karaoke panel's visibility and the About box.
#include "core/observed.h"

#include <QMainWindow>
#include <QPointer>
#include <functional>
#include <memory>

class QAction;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QScrollBar;
class QSessionManager;
class QTimer;

namespace tunorama {

class PlayerCore;
class Session;
class HelpOpener;
class DialogHost;
class ShortcutGate;
class FullScreenLyrics;

// The controls the binding code shows the core's state in, as the building
// code made them: the binding never looks a widget up by its name.
struct BoundControls {
  QLabel* playerMessage = nullptr;
  QLineEdit* positionText = nullptr;
  QLineEdit* selStartText = nullptr;
  QLineEdit* selEndText = nullptr;
  QLineEdit* cueTimeText = nullptr;
  QLineEdit* captionText = nullptr;
  QLineEdit* captionDisplay = nullptr;
  QScrollBar* selStart = nullptr;
  QScrollBar* selEnd = nullptr;
  QCheckBox* loop = nullptr;
  QCheckBox* autoPlay = nullptr;
  QCheckBox* clickToPlay = nullptr;
  QAction* lrcBeside = nullptr;
};

class MainWindow : public QMainWindow {
  Q_OBJECT
 public:
  // videoBox: the engine's video display for the MediaPlayer1 box (a neutral
  // display is used when it is null).
  MainWindow(PlayerCore& core, Session& session, HelpOpener& help, QWidget* videoBox = nullptr);
  ~MainWindow() override;

  // Runs start-up, prepares the dialogs it names and starts the playback tick.
  void startUp();
  DialogHost& dialogs() { return *dialogs_; }

  void onKaraokeToggled();
  void showAbout();
  // Ends the program at once: no shutdown sequence; only changed cues are
  // saved, under their owner. Asks what a close asks; Cancel keeps the run.
  void exitNow();
  // The close box's path without any question (a signal): cues saved, the
  // start-up files written, a failed save told on standard error.
  // Returns whether the window closed.
  bool closeWithoutQuestions();
  // A logout or shutdown of the desktop session: the close box's path,
  // asking only where the session manager lets the program ask; Cancel
  // cancels the logout.
  void closeForLogout(QSessionManager& manager);
  // Redraws at once the lists whose contents changed since they were drawn.
  void flushLists();
  // Full Screen Lyrics: opens the sing-along view full screen, or closes it.
  void toggleFullScreenLyrics();
  FullScreenLyrics* fullScreenLyrics() const;

  // Called for the end of the program; tests replace it (default: quit the
  // application).
  std::function<void()> quitApplication;

 protected:
  void changeEvent(QEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // Each makes its part of the window and hands over the controls of it that
  // the binding takes.
  void buildControls(BoundControls& bound);
  void buildKaraokePanel(BoundControls& bound);
  void buildMenus(BoundControls& bound);
  void setFocusOrder();
  void bindState(const BoundControls& bound);
  void checkFirstRun();
  // The height for the karaoke panel open or closed (karaokeOuterHeight).
  void setOuterHeight(bool panelOpen);

  PlayerCore& core_;
  Session& session_;
  HelpOpener& help_;
  std::unique_ptr<DialogHost> dialogs_;
  bool exiting_ = false;
  bool shutDownDone_ = false;
  bool closing_ = false;        // a close is asking its questions
  bool withoutQuestions_ = false;

  QWidget* video_ = nullptr;
  QListWidget* playlistView_ = nullptr;
  QListWidget* cueTimesView_ = nullptr;
  QListWidget* cueLinesView_ = nullptr;
  QScrollBar* progress_ = nullptr;
  QCheckBox* karaoke_ = nullptr;
  QAction* mute_ = nullptr;
  QPushButton* startSkip_ = nullptr;
  QLabel* textLoadedLabel_ = nullptr;
  QList<QWidget*> karaokePanel_;
  QList<std::function<void()>> flushers_;
  ShortcutGate* shortcutGate_ = nullptr;
  QPointer<FullScreenLyrics> lyricsWindow_;
};

}  // namespace tunorama
