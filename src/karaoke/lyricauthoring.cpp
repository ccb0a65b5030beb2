// SPDX-License-Identifier: GPL-3.0-or-later
#include "karaoke/lyricauthoring.h"

#include "core/linefile.h"
#include "core/mainwindowstate.h"
#include "core/services.h"
#include "core/textcodec.h"
#include "core/typedpath.h"
#include "karaoke/cuetimes.h"

#include <algorithm>
#include <optional>
#include <string_view>
#include <tuple>

namespace tunorama {

LyricAuthoring::LyricAuthoring(MainWindowState& state, EventPump& pump, Prompt& prompt)
    : state_(state), pump_(pump), prompt_(prompt) {
  showNextLine();
}

namespace {

// Appends one line of the file, its CRs already dropped, to text: cut into
// pieces of at most kMaxLyricLine units (a surrogate pair is never cut), each
// piece followed by CR LF.
void appendLyricLine(QString& text, QStringView all) {
  qsizetype from = 0;
  do {
    qsizetype n = std::min<qsizetype>(kMaxLyricLine, all.size() - from);
    if (from + n < all.size() && all[from + n - 1].isHighSurrogate()) --n;
    text += all.mid(from, n);
    text += QStringLiteral("\r\n");
    from += n;
  } while (from < all.size());
}

// The bytes before the first kMaxLyricBytes that end with a whole character:
// a UTF-8 sequence cut by the bound is left out with it.
std::string_view cutAtBound(const QByteArray& bytes) {
  qsizetype n = kMaxLyricBytes;
  const bool utf16 = decodeUtf16Text(std::string_view(bytes.constData(), 2)).has_value();
  if (!utf16) {
    qsizetype lead = n;
    while (lead > n - 4 && lead > 0 && (uchar(bytes[lead]) & 0xC0) == 0x80) --lead;
    n = lead;
  }
  return std::string_view(bytes.constData(), size_t(n));
}

}  // namespace

bool LyricAuthoring::loadLyricText(const QString& dir, const QString& name) {
  // One byte past the bound tells whether the file goes on beyond it. The
  // text is built aside and taken over only when the read succeeded, so a
  // failure leaves the old text in place.
  const std::optional<QByteArray> bytes =
      readFileStart(typedPath(dir, name), kMaxLyricBytes + 1, StartMark::Keep);
  if (!bytes) return false;
  const bool cut = bytes->size() > kMaxLyricBytes;
  std::string_view kept = cut ? cutAtBound(*bytes) : std::string_view(bytes->constData(), size_t(bytes->size()));
  // The UTF-8 mark says the rest is UTF-8 (and Windows-1252), whatever follows.
  const bool utf8Mark = kept.substr(0, 3) == "\xEF\xBB\xBF";
  if (utf8Mark) kept.remove_prefix(3);
  // Lines end at LF, and a CR anywhere is dropped. Text after the last LF is
  // not a whole line and is left out, as in every line file, except where the
  // bound cut the file: then it is what the file holds up to the bound, and
  // is kept.
  QString text;
  std::optional<QString> utf16;
  if (!utf8Mark) utf16 = decodeUtf16Text(kept);
  if (utf16) {
    QString all = std::move(*utf16);
    // A surrogate pair cut by the bound is left out as a whole.
    if (cut && !all.isEmpty() && all.back().isHighSurrogate()) all.chop(1);
    all.remove(u'\r');
    qsizetype from = 0;
    for (qsizetype lf; (lf = all.indexOf(u'\n', from)) >= 0; from = lf + 1)
      appendLyricLine(text, QStringView(all).mid(from, lf - from));
    if (cut && from < all.size()) appendLyricLine(text, QStringView(all).mid(from));
  } else {
    // Byte by byte as the line scanner reads: the CRs go before the line is
    // decoded.
    const auto addLine = [&text](std::string_view bytes) {
      QByteArray line(bytes.data(), qsizetype(bytes.size()));
      line.removeIf([](char c) { return c == '\r'; });
      appendLyricLine(text, decodeFileText(std::string_view(line.constData(), size_t(line.size()))));
    };
    size_t from = 0;
    for (size_t lf; (lf = kept.find('\n', from)) != std::string_view::npos; from = lf + 1)
      addLine(kept.substr(from, lf - from));
    if (cut && from < kept.size()) addLine(kept.substr(from));
  }

  state_.lyricText = std::move(text);
  state_.lyricPos = 0;
  ++textsLoaded_;
  showNextLine();
  state_.lyricLoaded = true;
  if (cut) {
    state_.playerMessage =
        QStringLiteral("%1 is larger than 16 MiB: only its first 16 MiB were loaded").arg(name);
  }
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
  showNextLine();
}

void LyricAuthoring::showNextLine() {
  const QString& text = state_.lyricText;
  const qsizetype pos = std::clamp<qsizetype>(state_.lyricPos, 0, text.size());
  qsizetype end = text.indexOf(u'\r', pos);
  if (end < 0) end = text.size();
  state_.nextCaption = text.mid(pos, end - pos);
}

void LyricAuthoring::skipLyricLine() {
  if (reading_) return;
  recorded([this] { skipNow(); });
}

void LyricAuthoring::skipNow() {
  readLyricLine();
  state_.startSkipCaption = QStringLiteral("&Skip");
}

bool LyricAuthoring::cuesEditable() {
  if (state_.cueEditBlock.isEmpty()) return true;
  state_.playerMessage = state_.cueEditBlock;
  return false;
}

void LyricAuthoring::addCue() {
  if (reading_) return;
  if (!cuesEditable()) return;
  recorded([this] { addCueNow(); });
}

void LyricAuthoring::addCueNow() {
  std::optional<qint64> precise;
  if (state_.frameFromTick && position_) {
    if (const auto seconds = position_()) precise = stampOf(*seconds);
  }
  if (state_.cueFrames.size() < kMaxEntries) {
    alignTimes();
    state_.cueFrames.append(precise ? frameOfHundredths(*precise) : state_.frameText.get());
    state_.cueTimes.append(precise ? QString::number(*precise) : QString());
  }
  if (state_.cueCaptions.size() < kMaxEntries) state_.cueCaptions.append(state_.pendingCaption);
  readLyricLine();
}

void LyricAuthoring::alignTimes() {
  // The times list follows the frames list entry for entry.
  const int n = state_.cueFrames.size();
  if (state_.cueTimes.size() == n) return;
  QStringList times = state_.cueTimes.items().mid(0, n);
  while (times.size() < n) times.append(QString());
  state_.cueTimes.assign(std::move(times));
}

std::optional<qint64> LyricAuthoring::cueTime(int i) const {
  return cueHundredths(state_.cueFrames.value(i).value_or(QString()),
                       state_.cueTimes.value(i).value_or(QString()));
}

void LyricAuthoring::setCueTime(int i, qint64 hundredths) {
  hundredths = std::max<qint64>(0, hundredths);
  state_.cueTimes.replace(i, QString::number(hundredths));
  state_.cueFrames.replace(i, frameOfHundredths(hundredths));
}

void LyricAuthoring::nudgeCue(int deltaHundredths) {
  const int i = state_.selectedCue;
  if (i < 0 || !cuesEditable()) return;
  const auto time = cueTime(i);
  if (!time) return;
  recorded([&] {
    alignTimes();
    setCueTime(i, *time + deltaHundredths);
  });
}

void LyricAuthoring::shiftAllCues(int deltaHundredths) {
  if (state_.cueFrames.size() == 0 || !cuesEditable()) return;
  recorded([&] {
    const int selected = state_.selectedCue;
    alignTimes();
    QStringList frames = state_.cueFrames.items();
    QStringList times = state_.cueTimes.items();
    for (int i = 0; i < frames.size(); ++i) {
      const auto time = cueTime(i);
      if (!time) continue;
      const qint64 h = std::max<qint64>(0, *time + deltaHundredths);
      times[i] = QString::number(h);
      frames[i] = frameOfHundredths(h);
    }
    // One change of each list, whatever their length.
    state_.cueTimes.assign(std::move(times));
    state_.cueFrames.assign(std::move(frames));
    state_.selectedCue.set(selected);
  });
}

void LyricAuthoring::restampCue() {
  const int i = state_.selectedCue;
  if (i < 0 || !cuesEditable() || !position_) return;
  const auto seconds = position_();
  const auto h = seconds ? stampOf(*seconds) : std::nullopt;
  if (!h) return;
  recorded([&] {
    alignTimes();
    setCueTime(i, *h);
  });
}

void LyricAuthoring::removeCue() {
  if (!cuesEditable()) return;
  // Taken before the first removal, which deselects the frames list.
  const int i = state_.selectedCue == -1 ? 0 : int(state_.selectedCue);
  recorded([this, i] {
    state_.cueFrames.removeAt(i);
    state_.cueCaptions.removeAt(i);
    state_.cueTimes.removeAt(i);
  });
}

void LyricAuthoring::clearCues() {
  if (state_.cueFrames.size() == 0 && state_.cueCaptions.size() == 0) return;
  if (!cuesEditable()) return;
  // The question's box lets the tick and AutoPlay run: when other cues (or
  // other edits) reach the lists meanwhile, Yes answers a question about
  // lists that are gone, and nothing is removed.
  const auto asked = [this] {
    return std::tuple(state_.cueBase, state_.cueMediaPath, state_.cueFrames.revision(),
                      state_.cueCaptions.revision());
  };
  const auto before = asked();
  if (!prompt_.askYesNo(kAppTitle, kClearCuesQuestion, Prompt::Default::No)) return;
  if (asked() != before) return;
  recorded([this] {
    state_.cueFrames.clear();
    state_.cueCaptions.clear();
    state_.cueTimes.clear();
  });
}

}  // namespace tunorama
