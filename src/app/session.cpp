// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/session.h"

#include "app/playercore.h"
#include "core/linefile.h"
#include "core/services.h"
#include "playback/mediaengine.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <cstdio>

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

bool Session::exitProgram(Questions questions) {
  return cuesSavedOrLeft(questions) && playlistSavedOrLeft(questions);
}

bool Session::cuesSavedOrLeft(Questions questions) {
  CueStore& cues = core_.cues();
  while (!cues.saveChanges()) {
    const PairWriteResult& failed = cues.lastSaveFailure();
    const QString where = QFileInfo(failed.failedPath).absoluteFilePath();
    if (questions == Questions::None) {
      std::fprintf(stderr, "tunorama: the karaoke cues could not be saved to %s (%s)\n", qPrintable(where),
                   qPrintable(failed.reason));
      return true;
    }
    const int answer = core_.prompt().ask(
        kAppTitle,
        QStringLiteral("The karaoke cues could not be saved to %1 (%2).\n\nRetry once the cause is "
                       "removed, or close without saving the cues changed since they were last saved.")
            .arg(where, failed.reason),
        kFailedSaveAnswers, 0, 2);
    if (answer == 1) return true;  // Close Without Saving
    if (answer != 0) return false;  // Cancel
  }
  return true;
}

bool Session::playlistSavedOrLeft(Questions questions) {
  MainWindowState& s = core_.state;
  if (questions == Questions::None || !s.playlistDiffersFromFile()) return true;
  const bool hasFile = !s.storedPlaylistPath.isEmpty();
  const QString text =
      hasFile ? QStringLiteral("The playlist %1 has changed since it was loaded or saved. Save the changes?")
                    .arg(s.storedPlaylistPath)
              : QStringLiteral("The playlist is not saved in a playlist file. Save it?");
  const int answer = core_.prompt().ask(kAppTitle, text, kPlaylistAnswers, 0, 2);
  if (answer == 1) return true;  // Don't Save
  if (answer != 0) return false;  // Cancel
  if (!hasFile) {
    if (showSaveDialog) showSaveDialog();
    return false;
  }
  const QFileInfo file(s.storedPlaylistPath);
  const PlaylistLocation at{file.path(), file.fileName()};
  const PlaylistSaveResult saved = savePlaylist(s, at);
  if (const auto report = saveReport(saved, at)) s.playerMessage = *report;
  return saved.status == PlaylistSaveStatus::Saved;
}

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

bool Session::shutDown(const std::function<void()>& closeDialogs, Questions questions) {
  if (!cuesSavedOrLeft(questions) || !playlistSavedOrLeft(questions)) return false;
  MainWindowState& s = core_.state;
  // With no playlist loaded in this run, a start that stopped before loading
  // the stored one writes back what the files held, so it is not lost.
  const bool nothingLoaded = s.lastPlaylistDir.isEmpty() && s.lastPlaylistFile.isEmpty();
  writeOneLine(kLastDirFile, nothingLoaded && keptDirLine_ ? *keptDirLine_ : s.lastPlaylistDir);
  writeOneLine(kLastFileFile, nothingLoaded && keptFileLine_ ? *keptFileLine_ : s.lastPlaylistFile);
  if (closeDialogs) closeDialogs();
  core_.engine().closeEngine();
  return true;
}

}  // namespace tunorama
