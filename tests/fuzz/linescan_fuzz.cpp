// SPDX-License-Identifier: GPL-3.0-or-later
// The line scanner and the two first-line readers on arbitrary bytes. An input
// whose first byte ends in three 1 bits is moved to just before the scanner's
// 64 KiB block boundary (behind a run of 'x'), so that the boundary cuts its
// lines, CR LF pairs and UTF-8 sequences.
#include "core/linefile.h"
#include "fuzzsupport.h"

#include <QStringList>

using namespace tunorama;
using namespace tunorama::fuzz;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
  if (size >= 2 && (data[0] & 7) == 7) {
    bytes = QByteArray(65536 - data[1] % 64, 'x') + bytes.mid(2);
  }
  const QString path = writeInput(QStringLiteral("lines.txt"), bytes);

  // Every LF ends exactly one delivered line, and no line keeps a break.
  QStringList lines;
  FUZZ_CHECK(scanLines(path, [&](const QString& line) {
    lines << line;
    return true;
  }));
  FUZZ_CHECK(lines.size() == bytes.count('\n'));
  for (const QString& line : lines) FUZZ_CHECK(!line.contains(u'\r') && !line.contains(u'\n'), line);

  // A handler that ends the scan early ends it at once, and the scan fails.
  const int stopAt = bytes.isEmpty() ? 0 : uchar(bytes.back()) % 8;
  int seen = 0;
  const bool full = scanLines(path, [&](const QString&) { return ++seen <= stopAt; });
  FUZZ_CHECK(full == (lines.size() <= stopAt));
  FUZZ_CHECK(seen == std::min<qsizetype>(lines.size(), stopAt + 1));

  const auto first = readFirstLine(path);
  const auto field = readFirstField(path);
  FUZZ_CHECK(first.has_value() == !bytes.isEmpty());
  FUZZ_CHECK(field.has_value() == !bytes.isEmpty());
  if (first) FUZZ_CHECK(!first->contains(u'\r'), *first);
  if (field) {
    FUZZ_CHECK(!field->contains(u'\r') && !field->contains(u'\n'), *field);
    FUZZ_CHECK(field->size() <= first->size(), *field);
  }
  FUZZ_CHECK(!FileChannel::busy());
  return 0;
}
