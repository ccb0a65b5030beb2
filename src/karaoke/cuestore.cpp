#include "karaoke/cuestore.h"

#include "core/linefile.h"
#include "core/mainwindowstate.h"

#include <algorithm>

namespace tunorama {
namespace {

// Reads one cue file into a list. The lines are collected first and handed
// over in one assignment so that a view redraws once per file, not per line;
// on a failure the lines read before it are still handed over.
bool scanInto(ObservedList& list, const QString& path) {
  QStringList lines;
  const bool ok = scanLines(path, [&lines](const QString& line) {
    if (lines.size() >= kMaxEntries) return false;  // 16-bit list indices
    lines.append(line);
    return true;
  });
  if (!lines.isEmpty()) list.assign(std::move(lines));
  return ok;
}

// One file as its own open / write / close steps, each skipped on failure.
// Returns whether the file now holds exactly the given lines.
template <typename LineAt>
bool writeCueFile(const QString& path, int count, LineAt lineAt) {
  LineWriter out;
  bool ok = out.open(path);
  for (int i = 0; i < count; ++i) ok = out.writeLine(lineAt(i)) && ok;
  return out.close() && ok;
}

}  // namespace

CueStore::CueStore(MainWindowState& state) : state_(state) {}

QString CueStore::baseFor(const QString& entryText) {
  return entryText + QStringLiteral(".krk");
}

bool CueStore::loadCues(const QString& base) {
  state_.cueFrames.clear();
  state_.cueCaptions.clear();
  state_.cueBase = base;
  // Whatever the outcome, the lists no longer hold the authored cues.
  authored_ = false;
  if (!scanInto(state_.cueFrames, base + QLatin1Char('1'))) return false;
  return scanInto(state_.cueCaptions, base + QLatin1Char('2'));
}

void CueStore::saveCues(const QString& base) {
  state_.cueBase = base;
  const ObservedList& frames = state_.cueFrames;
  const ObservedList& captions = state_.cueCaptions;
  const int n = frames.size();
  const bool framesOk =
      writeCueFile(base + QLatin1Char('1'), n, [&](int i) { return frames.at(i); });
  const bool captionsOk = writeCueFile(base + QLatin1Char('2'), n, [&](int i) {
    return captions.value(i).value_or(QString());
  });
  // A save that left either file as it was keeps the cues marked, so that a
  // later chance to save them is not passed over.
  if (framesOk && captionsOk) authored_ = false;
}

void CueStore::lookupCaption(const QString& positionText) {
  const QStringList& frames = state_.cueFrames.items();
  // Frames past the last caption can never show anything. Forward scan over
  // every other cue, remembering the last match; the display is written once,
  // so its view redraws at most once per tick.
  const int n = std::min(int(frames.size()), state_.cueCaptions.size());
  int last = -1;
  for (int i = 0; i < n; ++i) {
    if (frames[i] == positionText) last = i;
  }
  if (last >= 0) state_.captionDisplay = state_.cueCaptions.at(last);
}

bool CueStore::saveAuthoredBeforeReplacing(const QString& outgoingBase) {
  if (!authored_) return false;
  saveCues(outgoingBase);
  return true;
}

}  // namespace tunorama
