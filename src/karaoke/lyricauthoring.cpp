#include "karaoke/lyricauthoring.h"

#include "core/linefile.h"
#include "core/mainwindowstate.h"
#include "core/services.h"
#include "core/typedpath.h"

#include <algorithm>

namespace tunorama {

LyricAuthoring::LyricAuthoring(MainWindowState& state, EventPump& pump, Prompt& prompt)
    : state_(state), pump_(pump), prompt_(prompt) {}

bool LyricAuthoring::loadLyricText(const QString& dir, const QString& name) {
  // Built aside and taken over only when the whole file was read, so a
  // failure half-way leaves the old text in place.
  QString text;
  const bool ok = scanLines(typedPath(dir, name), [&text](const QString& line) {
    const QStringView whole(line);
    qsizetype from = 0;
    do {
      qsizetype n = std::min<qsizetype>(kMaxLyricLine, whole.size() - from);
      if (from + n < whole.size() && whole[from + n - 1].isHighSurrogate()) --n;
      text += whole.mid(from, n);
      text += QStringLiteral("\r\n");
      from += n;
    } while (from < whole.size());
    return true;
  });
  if (!ok) return false;
  state_.lyricText = std::move(text);
  state_.lyricPos = 0;
  ++textsLoaded_;
  state_.lyricLoaded = true;
  return true;
}

void LyricAuthoring::readLyricLine() {
  if (reading_) return;
  reading_ = true;
  // Cleared on every way out, an exception from an event handler included.
  struct Done {
    bool& flag;
    ~Done() { flag = false; }
  } done{reading_};

  QString collected;
  quint64 loadsSeen = textsLoaded_;
  for (;;) {
    pump_.processPendingEvents();
    if (loadsSeen != textsLoaded_) {
      // A new text was loaded meanwhile: its first line is what is read.
      collected.clear();
      loadsSeen = textsLoaded_;
    }
    // Read afresh each time: the events may have loaded another text.
    const QString& text = state_.lyricText;
    const int pos = state_.lyricPos;
    if (pos < 0 || pos >= text.size()) break;  // no CR left: the read ends here
    const QChar ch = text.at(pos);
    if (ch == u'\r') {
      state_.lyricPos = pos + 2;  // the LF after it is passed over unseen
      break;
    }
    collected += ch;
    state_.lyricPos = pos + 1;
  }
  state_.pendingCaption = collected;
}

void LyricAuthoring::skipLyricLine() {
  if (reading_) return;
  readLyricLine();
  state_.startSkipCaption = QStringLiteral("&Skip");
}

void LyricAuthoring::addCue() {
  if (reading_) return;
  if (state_.cueFrames.size() < kMaxEntries) state_.cueFrames.append(state_.frameText);
  if (state_.cueCaptions.size() < kMaxEntries) state_.cueCaptions.append(state_.pendingCaption);
  readLyricLine();
}

void LyricAuthoring::removeCue() {
  // Taken before the first removal, which deselects the frames list.
  const int i = state_.selectedCue == -1 ? 0 : int(state_.selectedCue);
  state_.cueFrames.removeAt(i);
  state_.cueCaptions.removeAt(i);
}

void LyricAuthoring::clearCues() {
  if (state_.cueFrames.size() == 0 && state_.cueCaptions.size() == 0) return;
  if (!prompt_.askYesNo(kAppTitle, kClearCuesQuestion, Prompt::Default::No)) return;
  state_.cueFrames.clear();
  state_.cueCaptions.clear();
}

}  // namespace tunorama
