// SPDX-License-Identifier: GPL-3.0-or-later
// The LRC reader on arbitrary bytes, through the file as the program reads it.
// Every cue has a whole, non-negative second and a one-line caption, the cues
// are in time order, and what the writer makes of them reads back with the
// same frames (and the same captions where no word-tag lookalike is left).
#include "core/linefile.h"
#include "core/mainwindowstate.h"
#include "fuzzsupport.h"
#include "karaoke/lrcfile.h"
#include "karaoke/lyricauthoring.h"

#include <QFile>

using namespace tunorama;
using namespace tunorama::fuzz;

namespace {

bool wholeSecond(const QString& frame) {
  if (frame.isEmpty() || (frame.size() > 1 && frame.front() == u'0')) return false;
  for (const QChar c : frame) {
    if (c < u'0' || c > u'9') return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QString path = writeInput(QStringLiteral("in.lrc"), data, size);
  const std::optional<LrcCues> cues = readLrcFile(path);
  FUZZ_CHECK(cues.has_value());
  FUZZ_CHECK(!FileChannel::busy());
  FUZZ_CHECK(cues->frames.size() == cues->captions.size());
  FUZZ_CHECK(cues->frames.size() <= kMaxEntries);

  qint64 previous = 0;
  for (qsizetype i = 0; i < cues->frames.size(); ++i) {
    const QString& frame = cues->frames.at(i);
    const QString& caption = cues->captions.at(i);
    FUZZ_CHECK(wholeSecond(frame), frame);
    FUZZ_CHECK(!caption.contains(u'\r') && !caption.contains(u'\n'), caption);
    FUZZ_CHECK(caption.size() <= kMaxLyricLine);
    const qint64 second = frame.toLongLong();
    FUZZ_CHECK(second >= previous, frame);
    previous = second;
  }

  const QString out = scratchDir() + QStringLiteral("/out.lrc");
  QFile::remove(out);
  FUZZ_CHECK(writeLrcFile(out, QStringLiteral("t"), cues->frames, cues->captions, cues->times, std::nullopt) == LrcWrite::Written);
  const std::optional<LrcCues> back = readLrcFile(out);
  FUZZ_CHECK(back.has_value());
  FUZZ_CHECK(back->madeByTunorama);
  FUZZ_CHECK(back->frames == cues->frames);
  for (qsizetype i = 0; i < cues->captions.size(); ++i) {
    const QString& caption = cues->captions.at(i);
    if (!caption.contains(u'<')) FUZZ_CHECK(back->captions.at(i) == caption, caption);
  }
  return 0;
}
