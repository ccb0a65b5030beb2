// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Line files: every text file the program keeps is UTF-8 text cut into lines.
// Writing ends every line with CR LF; reading ends a line at LF and drops CR.
//
// All of them pass through one file channel: at most one file is open at a
// time, an open while another file is open fails, and every operation closes
// what it opened before it returns, also when it fails.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>

class QSaveFile;

namespace tunorama {

class FileChannel {
 public:
  static bool busy();

 private:
  friend class LineWriter;
  friend class ChannelLease;
  friend class PairedWriteChannel;
  static bool acquire();
  static void release();
};

// Writes a file as three separate steps, so that a caller who skips failing
// steps can skip each one on its own. The lines go to a temporary file beside
// the target, which replaces the target only at a close after which every
// write succeeded: a write that fails half-way (a full disk) leaves the old
// content whole. Opening and closing without a write leaves an empty file.
// The bytes to write before the first text of a file: a byte-order mark when
// the text itself begins with U+FEFF (readers drop one leading mark), else none.
QByteArray fileStartGuard(bool atStart, const QString& text);
// The whole content LineWriter writes for these lines.
QByteArray lineFileBytes(const QStringList& lines);

class LineWriter {
 public:
  LineWriter();
  ~LineWriter();  // closes, like close()
  LineWriter(const LineWriter&) = delete;
  LineWriter& operator=(const LineWriter&) = delete;

  // Fails when the target cannot be written (missing directory, a directory,
  // no permission, a read-only file) or the channel is busy.
  bool open(const QString& path);
  // Fails when no file is open or the write fails; a failed write spoils the
  // file so that close() keeps the old content.
  bool writeLine(const QString& text);
  // Frees the channel; replaces the target when everything succeeded.
  // Returns false when the target was left as it was. Without an open file it
  // does nothing and returns true.
  bool close();
  bool isOpen() const { return file_ != nullptr; }

 private:
  std::unique_ptr<QSaveFile> file_;
  bool wroteAny_ = false;
};

// The most bytes of one line that a read keeps. It bounds the memory a file
// without line ends can take (a large binary picked by mistake), and is far
// above anything the program writes: a caption box shows at most 32767
// characters, which take at most 98301 bytes.
inline constexpr size_t kMaxLineBytes = size_t(1) << 20;

// What becomes of a line longer than the limit (counted in bytes, CRs left
// out): its first bytes are kept, cut where a UTF-8 sequence begins, or the
// whole line is left out. Either way the scan goes on with the next line.
enum class LongLine { Cut, Drop };
struct LineLimit {
  size_t maxBytes = kMaxLineBytes;
  LongLine longer = LongLine::Cut;
};

// Runs onLine for every line ending in LF, in file order; a CR anywhere is
// dropped, a UTF-8 byte-order mark at the start of the file is dropped, and
// characters after the last LF are never delivered. onLine returns false to
// end the scan (the scan then fails). Fails when the file is missing,
// unreadable or not a regular file (a directory, a FIFO, a device: none of
// them is waited on), or the channel is busy. An empty file delivers nothing
// and succeeds.
using LineHandler = std::function<bool(const QString& line)>;
bool scanLines(const QString& path, const LineHandler& onLine, LineLimit limit = {});

// What becomes of text after the last LF. The program's own files drop it (a
// line is whole only with its line end); files made by other programs often
// end without one, and their last line is delivered like the others.
enum class LastLine { Drop, Deliver };

// The same scan, telling how it ended, for a caller that treats a file it
// could not open apart from one that failed part-way.
enum class ScanEnd {
  Complete,   // every line was delivered
  NotOpened,  // missing, unreadable, not a regular file, or the channel busy
  Stopped,    // onLine returned false
  ReadFailed, // a read error after some lines
};
ScanEnd scanLineFile(const QString& path, const LineHandler& onLine, LineLimit limit = {},
                     LastLine last = LastLine::Drop);

// The file's first maxBytes bytes (all of it when it is shorter), without a
// UTF-8 byte-order mark at its start unless the caller keeps it (to tell the
// text's encoding by its mark), for a reader that finds its own line ends.
// Fails like scanLines: a missing, unreadable or not regular file, a read
// error, or a busy channel.
enum class StartMark { Drop, Keep };
std::optional<QByteArray> readFileStart(const QString& path, qsizetype maxBytes,
                                        StartMark mark = StartMark::Drop);

// The text up to the first CR or LF, without a leading byte-order mark and
// cut at kMaxLineBytes. Fails on a missing, unreadable, empty or not regular
// file, or a busy channel.
std::optional<QString> readFirstLine(const QString& path);

// The first field of the first line: leading blanks skipped, ending at a
// comma, CR or LF; a field in double quotes ends at the closing quote; blanks
// at its end are dropped. Fails like readFirstLine.
std::optional<QString> readFirstField(const QString& path);

}  // namespace tunorama
