// SPDX-License-Identifier: GPL-3.0-or-later
// Cue loading and the caption lookup. The input holds the frames file, then a
// NUL byte and the captions file; without a NUL there is no captions file.
#include "core/linefile.h"
#include "core/mainwindowstate.h"
#include "core/services.h"
#include "fuzzsupport.h"
#include "karaoke/cuestore.h"

#include <QFile>
#include <QSet>
#include <QStringList>
#include <optional>

using namespace tunorama;
using namespace tunorama::fuzz;

namespace {

QStringList linesOf(const QString& path) {
  QStringList lines;
  scanLines(path, [&](const QString& line) {
    lines << line;
    return true;
  });
  return lines;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
  const qsizetype nul = bytes.indexOf('\0');
  const QString base = scratchDir() + QStringLiteral("/in.krk");
  QFile::remove(base + u'2');
  writeInput(QStringLiteral("in.krk1"), nul < 0 ? bytes : bytes.left(nul));
  if (nul >= 0) writeInput(QStringLiteral("in.krk2"), bytes.mid(nul + 1));

  MainWindowState state;
  CueStore cues(state);
  const bool loaded = cues.loadCues(base);
  FUZZ_CHECK(loaded == (nul >= 0));
  const QStringList frames = linesOf(base + u'1');
  const QStringList captions = nul >= 0 ? linesOf(base + u'2') : QStringList();
  FUZZ_CHECK(state.cueFrames.items() == frames);
  FUZZ_CHECK(state.cueCaptions.items() == captions);

  // The lookup shows the caption of the last cue, in time order, whose
  // second is at or before the position's: of those the latest second, and
  // of equal seconds the one last in the lists; "Karaoke" before the first.
  // A position that is no plain number of seconds leaves the display alone.
  // A frame is a cue's second when it is a plain number up to 32767 without
  // a leading zero; other cues have no time and never show.
  auto plainNumber = [](const QString& text) -> std::optional<qint64> {
    if (text.isEmpty()) return std::nullopt;
    for (const QChar c : text)
      if (c < u'0' || c > u'9') return std::nullopt;
    bool ok = false;
    const qint64 v = text.toLongLong(&ok);
    return ok ? std::optional<qint64>(v) : std::nullopt;
  };
  QStringList positions = {QString(), QStringLiteral(" ")};
  for (int s = 0; s <= 40; ++s) positions << QString::number(s);
  QSet<QString> distinct;
  for (const QString& f : frames) {
    if (distinct.size() >= 64) break;
    if (!distinct.contains(f)) positions << f;
    distinct.insert(f);
  }
  const qsizetype paired = std::min(frames.size(), captions.size());
  for (const QString& pos : positions) {
    const QString before = state.captionDisplay.get();
    cues.lookupCaption(pos);
    const std::optional<qint64> at = plainNumber(pos);
    QString expected = at ? kCaptionIdle : before;
    qint64 best = -1;
    for (qsizetype i = 0; at && i < paired; ++i) {
      const QString& f = frames.at(i);
      const std::optional<qint64> second = plainNumber(f);
      if (!second || *second > 32767 || (f.size() > 1 && f.startsWith(u'0'))) continue;
      if (*second <= *at && *second >= best) {
        best = *second;
        expected = captions.at(i);
      }
    }
    FUZZ_CHECK(state.captionDisplay.get() == expected, pos);
  }

  // A save and a load give the frames back, with a caption line for each.
  const QString out = scratchDir() + QStringLiteral("/out.krk");
  FUZZ_CHECK(cues.saveCues(out).ok);
  FUZZ_CHECK(!cues.hasUnsavedChanges());
  MainWindowState again;
  CueStore reread(again);
  FUZZ_CHECK(reread.loadCues(out));
  FUZZ_CHECK(again.cueFrames.items() == frames);
  QStringList padded = captions.mid(0, frames.size());
  while (padded.size() < frames.size()) padded << QString();
  FUZZ_CHECK(again.cueCaptions.items() == padded);
  FUZZ_CHECK(!FileChannel::busy());
  return 0;
}
