#include "app/session.h"

#include "app/playercore.h"
#include "core/linefile.h"
#include "core/services.h"
#include "playback/mediaengine.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace tunorama {
namespace {

const QString kMarkerFile = QStringLiteral("used1ce");
const QString kLastDirFile = QStringLiteral("lastdir.ini");
const QString kLastFileFile = QStringLiteral("lastfile.ini");
const QString kDefaultCues = QStringLiteral("DEFAULT.KRK");

void writeOneLine(const QString& file, const QString& line) {
  LineWriter w;
  w.open(file);
  w.writeLine(line);
  w.close();
}

}  // namespace

Session::Session(PlayerCore& core) : core_(core) {}

QString Session::defaultMediaDir() {
  const QString music = QStandardPaths::writableLocation(QStandardPaths::MusicLocation);
  if (!music.isEmpty() && QFileInfo(music).isDir()) return music;
  return QDir::homePath();
}

StartupOutcome Session::startUp() {
  MainWindowState& s = core_.state;
  StartupOutcome out;
  bool loadReached = false;

  // The chain: each step runs only when every step before it succeeded.
  [&] {
    const auto mark = readFirstField(kMarkerFile);
    if (!mark) return;
    s.firstRunMark = *mark;
    // The default cues own the lists only once step 7 loads them: changed
    // cues are never saved over default files that were not read.

    PlaylistLocation load;
    out.hiddenLoadDialog = load;  // the Load dialog exists, hidden
    const auto dirLine = readFirstLine(kLastDirFile);
    if (!dirLine) return;
    // The dialog's directory list holds a clean path: "/a/b/" becomes "/a/b".
    const QString dir = dirLine->isEmpty() ? QString() : QDir::cleanPath(*dirLine);
    if (dir.isEmpty() || !QFileInfo(dir).isDir()) return;
    out.hiddenLoadDialog->dir = dir;
    const auto fileLine = readFirstLine(kLastFileFile);
    if (!fileLine) return;
    out.hiddenLoadDialog->fileName = *fileLine;

    loadReached = true;
    const PlaylistLoadResult loaded = fredtemp(s, *out.hiddenLoadDialog);
    if (!loaded.closeDialog()) return;
    out.hiddenLoadDialog.reset();  // the load closed the dialog

    core_.cues().loadCues(kDefaultCues);
  }();

  if (!loadReached) {
    keptDirLine_ = readFirstLine(kLastDirFile);
    keptFileLine_ = readFirstLine(kLastFileFile);
  }
  out.addFilesDir = defaultMediaDir();
  s.currentTrack = 0;
  return out;
}

void Session::exitProgram() { core_.cues().saveChanges(); }

void Session::showHelpPage(HelpOpener& help) {
  Prompt& prompt = core_.prompt();
  help.openHelpPage([&prompt](const QString& page) {
    prompt.inform(kAppTitle, QStringLiteral("The help page could not be opened in a web browser. "
                                            "You can open it yourself: it is the file\n%1")
                                 .arg(page));
  });
}

bool Session::checkFirstRun() {
  MainWindowState& s = core_.state;
  if (s.firstRunMark.contains(kMarkerText)) return false;
  // When the marker cannot be written the Welcome dialog still shows, once
  // in this run.
  LineWriter w;
  w.open(kMarkerFile);
  w.writeLine(kMarkerText);
  s.firstRunMark = kMarkerText;
  w.close();
  return true;
}

void Session::shutDown(const std::function<void()>& closeDialogs) {
  MainWindowState& s = core_.state;
  // With no playlist loaded in this run, a start that stopped before loading
  // the stored one writes back what the files held, so it is not lost.
  const bool nothingLoaded = s.lastPlaylistDir.isEmpty() && s.lastPlaylistFile.isEmpty();
  writeOneLine(kLastDirFile, nothingLoaded && keptDirLine_ ? *keptDirLine_ : s.lastPlaylistDir);
  writeOneLine(kLastFileFile, nothingLoaded && keptFileLine_ ? *keptFileLine_ : s.lastPlaylistFile);
  core_.cues().saveChanges();
  if (closeDialogs) closeDialogs();
  core_.engine().closeEngine();
}

}  // namespace tunorama
