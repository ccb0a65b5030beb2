// SPDX-License-Identifier: GPL-3.0-or-later
#include "karaoke/cuestore.h"

#include "core/linefile.h"
#include "core/mainwindowstate.h"
#include "core/services.h"
#include "karaoke/cuetimes.h"
#include "karaoke/lrcfile.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <algorithm>

namespace tunorama {
namespace {

enum class Scan { Whole, Missing, Partial };

// Reads one cue file into a list. The lines are collected first and handed
// over in one assignment so that a view redraws once per file, not per line;
// on a failure the lines read before it are still handed over. Partial: the
// file is there but could not be read to its end (unreadable, a read error,
// more lines than a list can hold).
Scan scanInto(ObservedList& list, const QString& path) {
  if (!QFileInfo::exists(path)) return Scan::Missing;
  QStringList lines;
  const bool ok = scanLines(path, [&lines](const QString& line) {
    if (lines.size() >= kMaxEntries) return false;  // 16-bit list indices
    lines.append(line);
    return true;
  });
  if (!lines.isEmpty()) list.assign(std::move(lines));
  return ok ? Scan::Whole : Scan::Partial;
}

QString partialLoadNotice(const QString& path) {
  return QStringLiteral("The cues in %1 could not be read whole, so Tunorama keeps them as they are "
                        "and does not change them.")
      .arg(QFileInfo(path).absoluteFilePath());
}

// A line break inside a cue would make it two lines in the file, and every
// later cue would pair with the wrong line of the other file.
QString oneLine(QString text) {
  for (QChar& c : text) {
    if (c == u'\r' || c == u'\n') c = u' ';
  }
  return text;
}

}  // namespace

CueStore::CueStore(MainWindowState& state) : state_(state) {
  state_.cueFrames.subscribe([this] { onListsChanged(); });
  state_.cueCaptions.subscribe([this] { onListsChanged(); });
  state_.cueTimes.subscribe([this] { onListsChanged(); });
  state_.cueFrames.subscribe([this] { refreshLabels(); });
  state_.cueTimes.subscribe([this] { refreshLabels(); });
  state_.lrcBesideSongs.subscribe([this] { onLrcOptionChanged(); });
  autosave_.setSingleShot(true);
  autosave_.setInterval(kAutosaveDelayMs);
  autosave_.callOnTimeout([this] {
    // Another file on the channel (a save or read in progress) makes this a
    // busy save: try again a little later instead of telling anyone.
    if (FileChannel::busy()) {
      autosave_.start();
      return;
    }
    saveChanges();
  });
}

void CueStore::onListsChanged() {
  if (loading_) return;
  changed_ = true;
  // Restarted by every change: saved once the edits pause. Without an event
  // loop (a command-line tool) there is nothing to run it.
  if (QCoreApplication::instance()) autosave_.start();
}

void CueStore::refreshLabels() {
  const QStringList& frames = state_.cueFrames.items();
  QStringList labels;
  labels.reserve(frames.size());
  for (int i = 0; i < frames.size(); ++i)
    labels << cueLabel(frames.at(i), state_.cueTimes.value(i).value_or(QString()));
  if (labels != state_.cueLabels.items()) state_.cueLabels.assign(std::move(labels));
}

void CueStore::onLrcOptionChanged() {
  if (!state_.lrcBesideSongs || state_.cueMediaPath.isEmpty()) return;
  replaceWith(ownerBase(), state_.cueMediaPath);
}

QString CueStore::baseFor(const QString& entryText) {
  return entryText + QStringLiteral(".krk");
}

bool CueStore::loadCues(const QString& base, const QString& mediaPath) {
  struct Loading {
    bool& flag;
    explicit Loading(bool& f) : flag(f) { flag = true; }
    ~Loading() { flag = false; }
  } loading(loading_);
  state_.cueFrames.clear();
  state_.cueCaptions.clear();
  state_.cueTimes.clear();
  state_.cueBase = base;
  state_.cueMediaPath = mediaPath;
  state_.cueEditBlock = QString();
  // Whatever the outcome, the lists now hold what base's files gave.
  changed_ = false;
  autosave_.stop();
  ourLrc_.reset();
  const bool ok = [&] {
    const QString framesFile = base + QLatin1Char('1');
    // A save of this pair that the process did not live to finish is
    // finished (or, cut before it counted, cleared away) before it is read.
    recoverLineFiles({framesFile, base + QLatin1Char('2'), base + QLatin1Char('3')});
    const QString lrc = ownerLrcPath();
    if (!lrc.isEmpty() && !QFileInfo::exists(framesFile) && QFileInfo::exists(lrc)) {
      std::optional<LrcCues> read = readLrcFile(lrc);
      if (!read) {
        state_.cueEditBlock = partialLoadNotice(lrc);
        return false;
      }
      state_.cueFrames.assign(std::move(read->frames));
      state_.cueCaptions.assign(std::move(read->captions));
      state_.cueTimes.assign(std::move(read->times));
      return true;
    }
    const Scan frames = scanInto(state_.cueFrames, framesFile);
    if (frames != Scan::Whole) {
      if (frames == Scan::Partial) state_.cueEditBlock = partialLoadNotice(framesFile);
      return false;
    }
    const QString captionsFile = base + QLatin1Char('2');
    const Scan captions = scanInto(state_.cueCaptions, captionsFile);
    if (captions == Scan::Partial) state_.cueEditBlock = partialLoadNotice(captionsFile);
    // The precise times count only where they fit the frames line for line;
    // a times file edited or left behind by another program is ignored.
    ObservedList timesRead;
    const QString timesFile = base + QLatin1Char('3');
    const Scan times = scanInto(timesRead, timesFile);
    if (times == Scan::Partial && state_.cueEditBlock.isEmpty()) state_.cueEditBlock = partialLoadNotice(timesFile);
    state_.cueTimes.assign(checkedCueTimes(state_.cueFrames.items(), timesRead.items()));
    return captions == Scan::Whole;
  }();
  // What our LRC file beside the media holds while it still is ours.
  if (!mediaPath.isEmpty()) ourLrc_ = ownerLrcBytes();
  // Other cues: the blue line waits for their first line.
  state_.captionDisplay = kCaptionIdle;
  replaced_.fire();
  return ok;
}

PairWriteResult CueStore::saveCues(const QString& base) {
  const ObservedList& frames = state_.cueFrames;
  const ObservedList& captions = state_.cueCaptions;
  const int n = frames.size();
  QStringList frameLines, captionLines, timeLines;
  frameLines.reserve(n);
  captionLines.reserve(n);
  timeLines.reserve(n);
  bool anyTime = false;
  for (int i = 0; i < n; ++i) {
    frameLines << oneLine(frames.at(i));
    captionLines << oneLine(captions.value(i).value_or(QString()));
    // Only a time that fits its frame is written: a load would drop the
    // whole file for one that does not.
    const auto h = parseHundredths(state_.cueTimes.value(i).value_or(QString()));
    const bool fits = h && frameOfHundredths(*h) == frameLines.last();
    timeLines << (fits ? QString::number(*h) : QString());
    anyTime = anyTime || fits;
  }
  QList<LineFileTarget> targets{{base + QLatin1Char('1'), frameLines}, {base + QLatin1Char('2'), captionLines}};
  // The times file is written when there are times, and kept in step where
  // one is there already; cues that never had one leave the pair as it was.
  const QString timesFile = base + QLatin1Char('3');
  const QFileInfo timesInfo(timesFile);
  if (anyTime || timesInfo.exists() || timesInfo.isSymLink()) targets.append({timesFile, timeLines});
  PairWriteResult r = writeLineFiles(targets);
  if (r.ok) {
    if (base != state_.cueBase) {
      state_.cueMediaPath.clear();
      ourLrc_.reset();
    }
    state_.cueBase = base;
    changed_ = false;
    autosave_.stop();
  }
  return r;
}

void CueStore::lookupCaption(const QString& positionText) {
  bool plain = !positionText.isEmpty();
  for (const QChar c : positionText) plain = plain && c.isDigit() && c.unicode() < 128;
  if (!plain) return;
  bool ok = false;
  const qint64 second = positionText.toLongLong(&ok);
  if (!ok) return;
  const QVector<SingCue>& cues = cuesInTimeOrder();
  const std::optional<int> i = blueLineAt(cues, second);
  state_.captionDisplay = i ? cues[*i].line : kCaptionIdle;
}

const QVector<SingCue>& CueStore::cuesInTimeOrder() {
  const quint64 now[3] = {state_.cueFrames.revision(), state_.cueTimes.revision(), state_.cueCaptions.revision()};
  if (!std::equal(std::begin(now), std::end(now), std::begin(timeOrderRevisions_))) {
    std::copy(std::begin(now), std::end(now), std::begin(timeOrderRevisions_));
    timeOrder_ = tunorama::cuesInTimeOrder(state_.cueFrames.items(), state_.cueTimes.items(),
                                            state_.cueCaptions.items());
  }
  return timeOrder_;
}

QString CueStore::ownerBase() const {
  return state_.cueBase.isEmpty() ? baseFor(QString()) : state_.cueBase;
}

bool CueStore::saveChanges() {
  if (!changed_) return true;
  // Lists that were not read whole are never saved over their files; they
  // cannot change either, as every editing command refuses.
  if (!state_.cueEditBlock.isEmpty()) return true;
  const PairWriteResult r = saveCues(ownerBase());
  if (r.ok) {
    lastFailure_ = {};
    writeOwnerLrc();
    return true;
  }
  lastFailure_ = r;
  state_.playerMessage = QStringLiteral("The karaoke cues could not be saved to %1 (%2).")
                             .arg(QFileInfo(r.failedPath).absoluteFilePath(), r.reason);
  return false;
}

bool CueStore::replaceWith(const QString& base, const QString& mediaPath) {
  if (!saveChanges()) return false;
  loadCues(base, mediaPath);
  return true;
}

QString CueStore::ownerLrcPath() const {
  if (!state_.lrcBesideSongs || state_.cueMediaPath.isEmpty()) return QString();
  const QString lrc = lrcPathFor(state_.cueMediaPath);
  // An entry that is itself an LRC file has none beside it.
  return lrc == state_.cueMediaPath ? QString() : lrc;
}

void CueStore::writeOwnerLrc() {
  const QString path = ownerLrcPath();
  if (path.isEmpty()) return;
  const QString title = QFileInfo(path).completeBaseName();
  switch (writeLrcFile(path, title, state_.cueFrames.items(), state_.cueCaptions.items(),
                       state_.cueTimes.items(), ourLrc_)) {
    case LrcWrite::Written:
      ourLrc_ = ownerLrcBytes();
      return;
    case LrcWrite::Foreign:
      if (foreignLrcTold_) return;
      foreignLrcTold_ = true;
      state_.playerMessage = QStringLiteral("The lyrics file %1 was made by another program, so Tunorama "
                                            "leaves it as it is. The cues are saved in Tunorama's own "
                                            "cue files.")
                                 .arg(path);
      return;
    case LrcWrite::Failed:
      if (lrcFailureTold_) return;
      lrcFailureTold_ = true;
      state_.playerMessage = QStringLiteral("The lyrics file %1 could not be written beside the song. "
                                            "The cues are saved in Tunorama's own cue files.")
                                 .arg(path);
      return;
  }
}

QByteArray CueStore::ownerLrcBytes() const {
  const QString path = lrcPathFor(state_.cueMediaPath);
  return lrcFileBytes(QFileInfo(path).completeBaseName(), state_.cueFrames.items(),
                      state_.cueCaptions.items(), state_.cueTimes.items());
}

}  // namespace tunorama
