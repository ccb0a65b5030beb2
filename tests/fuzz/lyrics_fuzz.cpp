// SPDX-License-Identifier: GPL-3.0-or-later
// Lyric loading and the line reader: reading line after line gives back
// exactly the lines of the file, whatever the events that run during a read
// try to start, and no read runs longer than its line. (Inputs are shorter
// than kMaxLyricLine, so no line is cut; robustness_test covers the cut.)
#include "core/linefile.h"
#include "core/mainwindowstate.h"
#include "core/services.h"
#include "fuzzsupport.h"
#include "karaoke/lyricauthoring.h"

#include <QStringDecoder>
#include <QStringList>
#include <functional>

using namespace tunorama;
using namespace tunorama::fuzz;

namespace {

// Runs a nested command every `every` pumps, as a click during a read would.
class NestingPump : public EventPump {
 public:
  std::function<void()> nested;
  int every = 1;
  long runs = 0;
  void processPendingEvents() override {
    if (++runs % every == 0 && nested) nested();
  }
};

class NoPrompt : public Prompt {
 public:
  bool askYesNo(const QString&, const QString&, Default) override { return false; }
  void inform(const QString&, const QString&) override {}
  int ask(const QString&, const QString&, const QStringList&, int, int escape) override { return escape; }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QString path = writeInput(QStringLiteral("lyrics.txt"), data, size);
  QStringList lines;
  FUZZ_CHECK(scanLines(path, [&](const QString& line) {
    lines << line;
    return true;
  }));
  // UTF-16 text after its byte-order mark: the lines are those of Qt's own
  // decoding, CRs dropped and an unended last line left out as in any file.
  if (size >= 2 && ((data[0] == 0xFF && data[1] == 0xFE) || (data[0] == 0xFE && data[1] == 0xFF))) {
    QStringDecoder decode(data[0] == 0xFF ? QStringConverter::Utf16LE : QStringConverter::Utf16BE,
                          QStringConverter::Flag::ConvertInitialBom);
    QString text = decode(QByteArrayView(data + 2, qsizetype((size - 2) & ~size_t(1))));
    text.remove(u'\r');
    lines = text.split(u'\n');
    lines.removeLast();
  }

  MainWindowState state;
  NoPrompt prompt;
  NestingPump pump;
  LyricAuthoring lyrics(state, pump, prompt);
  FUZZ_CHECK(lyrics.loadLyricText(scratchDir(), QStringLiteral("lyrics.txt")));
  FUZZ_CHECK(state.lyricLoaded.get());
  QString joined;
  for (const QString& line : lines) joined += line + QStringLiteral("\r\n");
  FUZZ_CHECK(state.lyricText == joined);

  pump.every = size > 0 ? 1 + data[0] % 16 : 1;
  int nestedSeen = 0;
  pump.nested = [&] {
    // Every one of these is ignored while a read is in progress.
    const int pos = state.lyricPos;
    const int frames = state.cueFrames.size();
    lyrics.readLyricLine();
    lyrics.skipLyricLine();
    lyrics.addCue();
    FUZZ_CHECK(state.lyricPos == pos && state.cueFrames.size() == frames);
    ++nestedSeen;
  };
  for (qsizetype i = 0; i <= lines.size(); ++i) {
    const int pos = state.lyricPos;
    const long pumpsBefore = pump.runs;
    if (i % 2 == 0) lyrics.readLyricLine();
    else lyrics.skipLyricLine();
    FUZZ_CHECK(!lyrics.readInProgress());
    if (i < lines.size()) {
      FUZZ_CHECK(state.pendingCaption.get() == lines.at(i), lines.at(i));
      FUZZ_CHECK(state.lyricPos == pos + lines.at(i).size() + 2);
      FUZZ_CHECK(pump.runs - pumpsBefore == lines.at(i).size() + 1);
    } else {
      // Past the last line: nothing is read and the cursor stays.
      FUZZ_CHECK(state.pendingCaption.get().isEmpty() && state.lyricPos == pos);
    }
  }
  FUZZ_CHECK(state.cueFrames.size() == 0);
  FUZZ_CHECK(!FileChannel::busy());
  return 0;
}
