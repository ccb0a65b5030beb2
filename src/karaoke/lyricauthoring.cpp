#include "karaoke/lyricauthoring.h"

#include "core/linefile.h"
#include "core/mainwindowstate.h"
#include "core/services.h"
#include "core/textcodec.h"

#include <algorithm>
#include <optional>
#include <string_view>

namespace tunorama {

LyricAuthoring::LyricAuthoring(MainWindowState& state, EventPump& pump, Prompt& prompt)
    : state_(state), pump_(pump), prompt_(prompt) {}

namespace {

// Appends one line of the file to text: CRs dropped, cut into pieces of at
// most kMaxLyricLine units (a surrogate pair is never cut), each piece
// followed by CR LF.
void appendLyricLine(QString& text, QStringView line) {
  QString whole = line.toString();
  whole.remove(u'\r');
  const QStringView all(whole);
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
  const std::optional<QByteArray> bytes = readFileStart(dir + QLatin1Char('/') + name, kMaxLyricBytes + 1);
  if (!bytes) return false;
  const bool cut = bytes->size() > kMaxLyricBytes;
  const std::string_view kept =
      cut ? cutAtBound(*bytes) : std::string_view(bytes->constData(), size_t(bytes->size()));
  QString decoded;
  if (std::optional<QString> utf16 = decodeUtf16Text(kept)) {
    decoded = std::move(*utf16);
    // A surrogate pair cut by the bound is left out as a whole.
    if (cut && !decoded.isEmpty() && decoded.back().isHighSurrogate()) decoded.chop(1);
  } else {
    decoded = decodeFileText(kept);
  }

  // Lines end at LF. Text after the last one is not a whole line and is left
  // out, as in every line file, except where the bound cut the file: then it
  // is what the file holds up to the bound, and is kept.
  QString text;
  const QStringView all(decoded);
  qsizetype from = 0;
  for (qsizetype lf; (lf = all.indexOf(u'\n', from)) >= 0; from = lf + 1)
    appendLyricLine(text, all.mid(from, lf - from));
  if (cut && from < all.size()) appendLyricLine(text, all.mid(from));

  state_.lyricText = std::move(text);
  state_.lyricPos = 0;
  ++textsLoaded_;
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
