// SPDX-License-Identifier: GPL-3.0-or-later
#include "karaoke/lrcfile.h"

#include "core/linefile.h"
#include "core/mainwindowstate.h"
#include "core/textcodec.h"
#include "karaoke/cuetimes.h"
#include "karaoke/lyricauthoring.h"

#include <QFileInfo>

#include <algorithm>
#include <string>
#include <vector>

namespace tunorama {
namespace {

constexpr std::string_view kMadeBy = "Tunorama";

// U+2060 WORD JOINER in UTF-8: an invisible character that the writer puts
// between the time tag and a caption beginning with '[', so that no reader
// takes the caption's start for more tags (see lrcLines).
constexpr std::string_view kGuard = "\xE2\x81\xA0";
constexpr char16_t kGuardChar = 0x2060;

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// 1 to maxDigits decimal digits at s[i]; i moves past them. Nothing when
// there are none or more than maxDigits, so no number can overflow.
std::optional<qint64> number(std::string_view s, size_t& i, int maxDigits, int* count = nullptr) {
  qint64 value = 0;
  int n = 0;
  while (i < s.size() && isDigit(s[i])) {
    if (++n > maxDigits) return std::nullopt;
    value = value * 10 + (s[i] - '0');
    ++i;
  }
  if (n == 0) return std::nullopt;
  if (count) *count = n;
  return value;
}

// The milliseconds of the inside of a time tag: m:ss, m:ss.f to m:ss.fff,
// or the same with ':' before the fraction. Minutes take up to six digits.
std::optional<qint64> timeTagMs(std::string_view t) {
  size_t i = 0;
  const auto minutes = number(t, i, 6);
  if (!minutes || i >= t.size() || t[i] != ':') return std::nullopt;
  ++i;
  const auto seconds = number(t, i, 2);
  if (!seconds || *seconds > 59) return std::nullopt;
  const qint64 ms = (*minutes * 60 + *seconds) * 1000;
  if (i == t.size()) return ms;
  if (t[i] != '.' && t[i] != ':') return std::nullopt;
  ++i;
  int digits = 0;
  const auto fraction = number(t, i, 3, &digits);
  if (!fraction || i != t.size()) return std::nullopt;
  constexpr int kScale[] = {0, 100, 10, 1};
  return ms + *fraction * kScale[digits];
}

std::string_view trimmed(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

bool sameLetters(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return (x >= 'A' && x <= 'Z' ? x + 32 : x) == y;
         });
}

// A signed count of milliseconds, "+250", "-100" or "300".
std::optional<qint64> offsetMs(std::string_view v) {
  bool negative = false;
  if (!v.empty() && (v.front() == '+' || v.front() == '-')) {
    negative = v.front() == '-';
    v.remove_prefix(1);
  }
  size_t i = 0;
  const auto ms = number(v, i, 9);
  if (!ms || i != v.size()) return std::nullopt;
  return negative ? -*ms : *ms;
}

// A caption is at most kMaxLyricLine UTF-16 units; a UTF-8 character takes at
// most four bytes for two units, so this many bytes always suffice.
constexpr size_t kMaxCaptionBytes = size_t(kMaxLyricLine) * 3;

// The text after a line's time tags, without its word tags (<m:ss.ff>).
QString captionOf(std::string_view rest) {
  std::string kept;
  kept.reserve(std::min(rest.size(), kMaxCaptionBytes));
  for (size_t i = 0; i < rest.size() && kept.size() < kMaxCaptionBytes;) {
    if (rest[i] == '<') {
      // The longest time tag is 13 characters: 6 + 1 + 2 + 1 + 3.
      const size_t close = rest.substr(i + 1, 14).find('>');
      if (close != std::string_view::npos && timeTagMs(rest.substr(i + 1, close))) {
        i += close + 2;
        continue;
      }
    }
    kept += rest[i++];
  }
  QString text = decodeFileText(kept);
  if (text.size() > kMaxLyricLine) {
    text.truncate(kMaxLyricLine);
    if (text.back().isHighSurrogate()) text.chop(1);
  }
  return text;
}

class LrcParser {
 public:
  void line(std::string_view text) {
    size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    times_.clear();
    bool timed = false;
    const size_t room = size_t(kMaxEntries) - cues_.size();
    while (i < text.size() && text[i] == '[') {
      const size_t close = text.find(']', i + 1);
      if (close == std::string_view::npos) break;
      const std::string_view tag = text.substr(i + 1, close - i - 1);
      const auto ms = timeTagMs(tag);
      if (!ms) {
        if (!timed) idTag(tag);
        break;
      }
      timed = true;
      if (times_.size() < room) times_.push_back(*ms);
      i = close + 1;
    }
    if (!timed) return;
    timedSeen_ = true;
    if (times_.empty()) return;  // the cues are all taken
    std::string_view rest = text.substr(i);
    // The writer's guard in front of a caption that starts like a tag.
    if (rest.starts_with(kGuard) &&
        (rest.substr(kGuard.size()).starts_with('[') || rest.substr(kGuard.size()).starts_with(kGuard)))
      rest.remove_prefix(kGuard.size());
    const QString caption = captionOf(rest);  // shared by the line's cues
    for (const qint64 ms : times_) cues_.push_back({ms, caption});
  }

  LrcCues finish() {
    for (Cue& c : cues_) c.ms = std::max<qint64>(0, c.ms - offset_);
    std::stable_sort(cues_.begin(), cues_.end(), [](const Cue& a, const Cue& b) { return a.ms < b.ms; });
    LrcCues out;
    out.madeByTunorama = madeByTunorama_;
    out.frames.reserve(qsizetype(cues_.size()));
    out.captions.reserve(qsizetype(cues_.size()));
    for (const Cue& c : cues_) {
      const qint64 hundredths = (c.ms + 5) / 10;
      out.frames << frameOfHundredths(hundredths);
      out.captions << c.caption;
      out.times << (hundredths % 100 == 0 ? QString() : QString::number(hundredths));
    }
    return out;
  }

 private:
  struct Cue {
    qint64 ms;
    QString caption;
  };

  void idTag(std::string_view tag) {
    const size_t colon = tag.find(':');
    if (colon == std::string_view::npos) return;
    const std::string_view name = trimmed(tag.substr(0, colon));
    const std::string_view value = trimmed(tag.substr(colon + 1));
    if (sameLetters(name, "offset")) {
      if (const auto ms = offsetMs(value)) offset_ = *ms;  // the last one read counts
    } else if (sameLetters(name, "re") && !timedSeen_ && value == kMadeBy) {
      madeByTunorama_ = true;
    }
  }

  std::vector<Cue> cues_;
  std::vector<qint64> times_;
  qint64 offset_ = 0;
  bool timedSeen_ = false;
  bool madeByTunorama_ = false;
};

QString oneLine(QString text) {
  for (QChar& c : text) {
    if (c == u'\r' || c == u'\n') c = u' ';
  }
  return text;
}

// A frame the writer can give a time: decimal digits only, as the position
// text shows them. Anything else the user typed has no place in an LRC file.
std::optional<qint64> wholeSeconds(const QString& frame) {
  if (frame.isEmpty() || frame.size() > 12) return std::nullopt;
  qint64 value = 0;
  for (const QChar c : frame) {
    if (c < u'0' || c > u'9') return std::nullopt;
    value = value * 10 + (c.unicode() - u'0');
  }
  return value;
}

}  // namespace

LrcCues parseLrc(std::string_view bytes) {
  LrcParser parser;
  size_t i = 0;
  while (i < bytes.size()) {
    size_t end = i;
    while (end < bytes.size() && bytes[end] != '\r' && bytes[end] != '\n') ++end;
    parser.line(bytes.substr(i, end - i));
    if (end < bytes.size() && bytes[end] == '\r' && end + 1 < bytes.size() && bytes[end + 1] == '\n') ++end;
    i = end + 1;
  }
  return parser.finish();
}

std::optional<LrcCues> readLrcFile(const QString& path) {
  const auto bytes = readFileStart(path, kMaxLrcBytes);
  if (!bytes) return std::nullopt;
  return parseLrc(std::string_view(bytes->constData(), size_t(bytes->size())));
}

QString lrcPathFor(const QString& mediaPath) {
  const qsizetype slash = mediaPath.lastIndexOf(u'/');
  const QString name = mediaPath.mid(slash + 1);
  const qsizetype dot = name.lastIndexOf(u'.');
  return mediaPath.left(slash + 1) + (dot > 0 ? name.left(dot) : name) + QStringLiteral(".lrc");
}

QStringList lrcLines(const QString& title, const QStringList& frames, const QStringList& captions,
                     const QStringList& times) {
  struct Item {
    qint64 hundredths;
    qsizetype index;
  };
  std::vector<Item> items;
  for (qsizetype i = 0; i < frames.size(); ++i) {
    if (const auto h = parseHundredths(times.value(i))) {
      items.push_back({*h, i});
    } else if (const auto s = wholeSeconds(frames.at(i))) {
      items.push_back({*s * 100, i});
    }
  }
  std::stable_sort(items.begin(), items.end(),
                   [](const Item& a, const Item& b) { return a.hundredths < b.hundredths; });
  QStringList lines;
  lines.reserve(qsizetype(items.size()) + 2);
  lines << QStringLiteral("[ti:%1]").arg(oneLine(title));
  lines << QStringLiteral("[re:%1]").arg(QLatin1String(kMadeBy.data(), qsizetype(kMadeBy.size())));
  for (const Item& item : items) {
    QString caption = oneLine(captions.value(item.index));
    if (caption.startsWith(u'[') || caption.startsWith(QChar(kGuardChar))) caption.prepend(QChar(kGuardChar));
    const qint64 seconds = item.hundredths / 100;
    lines << QStringLiteral("[%1:%2.%3]")
                     .arg(seconds / 60, 2, 10, QLatin1Char('0'))
                     .arg(seconds % 60, 2, 10, QLatin1Char('0'))
                     .arg(item.hundredths % 100, 2, 10, QLatin1Char('0')) +
                 caption;
  }
  return lines;
}

QByteArray lrcFileBytes(const QString& title, const QStringList& frames, const QStringList& captions,
                        const QStringList& times) {
  return lineFileBytes(lrcLines(title, frames, captions, times));
}

LrcWrite writeLrcFile(const QString& path, const QString& title, const QStringList& frames,
                      const QStringList& captions, const QStringList& times,
                      const std::optional<QByteArray>& ours) {
  const QFileInfo info(path);
  if (info.exists() || info.isSymLink()) {
    // Only a file holding exactly what this program wrote is replaced; one
    // it cannot read to check is not written either.
    if (!info.isFile()) return LrcWrite::Failed;
    if (!ours) return LrcWrite::Foreign;
    // One byte more than ours tells a longer file from ours.
    const auto present = readFileStart(path, ours->size() + 1);
    if (!present) return LrcWrite::Failed;
    if (*present != *ours) return LrcWrite::Foreign;
  }
  LineWriter out;
  if (!out.open(path)) return LrcWrite::Failed;
  for (const QString& line : lrcLines(title, frames, captions, times)) {
    if (!out.writeLine(line)) break;
  }
  return out.close() ? LrcWrite::Written : LrcWrite::Failed;
}

}  // namespace tunorama
