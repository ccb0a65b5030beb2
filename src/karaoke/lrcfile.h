// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// LRC lyric files, the format lyric editors, tag editors, lyric downloaders,
// many players and portable devices read: one line per caption, led by the
// time tags at which it is to appear.
//
//   [ti:Song]                  ID tags: title, artist, ..., no caption
//   [offset:+250]              shows every line 250 ms earlier
//   [00:12.30]First line       a time tag and its caption
//   [00:15.00][01:15.00]Chorus one line, shown at two times
//   [00:20.00]<00:20.00>Word <00:20.80>by word   word tags, dropped here
//
// A line read from LRC keeps its time to the hundredth as the cue's precise
// time (cuetimes.h) and gets the frame the tick shows at that time; a line
// written gets the cue's precise time, or ".00" on its whole second.
#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>
#include <string_view>

namespace tunorama {

// How much of a file is read: far above any real lyric file, and a bound on
// the time and memory a huge file or a wrong pick can take.
inline constexpr qsizetype kMaxLrcBytes = 16 * 1024 * 1024;

struct LrcCues {
  // Cue i is (frames[i], captions[i]); both lists have the same length. A
  // frame is the decimal text of a whole second, never negative. Cues are in
  // time order, cues of equal time in file order.
  QStringList frames;
  QStringList captions;
  // The precise time of each cue in hundredths, or the empty text for a time
  // on a whole second (such a cue is no different from a plain frame).
  QStringList times;
  // Whether the header (the lines before the first timed one) holds
  // [re:Tunorama]: the file is one this program wrote.
  bool madeByTunorama = false;
};

// Reads LRC text: lines end at CR, LF or CR LF (the last one needs no end);
// text is UTF-8, with any byte outside a valid sequence read as Windows-1252.
// Time tags are [m:ss], [m:ss.f], [m:ss.ff], [m:ss.fff] and the same with a
// colon before the fraction; minutes may pass 59. [offset:ms] moves every
// time by -ms (a positive offset shows lyrics earlier); a time before the
// start becomes second 0. A three-digit fraction is rounded to hundredths. Lines without a leading time tag give no cue;
// word tags <m:ss.ff> are dropped from captions. A U+2060 WORD JOINER right
// after the time tags and before a '[' or another U+2060 is the writer's guard
// (see lrcLines) and is dropped. At most kMaxEntries cues are
// kept (the first in file order) and captions are cut at kMaxLyricLine.
LrcCues parseLrc(std::string_view bytes);

// parseLrc over the first kMaxLrcBytes of the file, a leading byte-order mark
// dropped. Nothing when the file is missing, unreadable or not a regular file.
std::optional<LrcCues> readLrcFile(const QString& path);

// The LRC file that goes with a media file: same folder, same name with its
// last extension replaced by ".lrc" (/m/song.mp3 -> /m/song.lrc).
QString lrcPathFor(const QString& mediaPath);

// The lines of the file written for the cues: "[ti:title]", "[re:Tunorama]",
// then "[mm:ss.xx]caption" for every cue with a precise time (times[i], see
// cuetimes.h) or a frame that is a whole number of seconds (".00"), in time order (equal times in list order). An index without a
// caption writes an empty one; captions beyond the last frame are not
// written; a CR or LF inside a caption or the title becomes a blank.
//
// A caption that begins with '[' ("[0:09]Spoken intro", "[Chorus]") gets an
// invisible U+2060 WORD JOINER in front: without it every reader takes a
// leading "[0:09]" for one more time tag (one cue becomes two and the text is
// lost), and FFmpeg's reader (mpv's too) drops a leading '[' of any kind. This
// reader drops the guard again; FFmpeg shows the caption with the invisible
// character in front. A caption that itself begins with U+2060 gets one more,
// so that it reads back whole.
QStringList lrcLines(const QString& title, const QStringList& frames, const QStringList& captions,
                     const QStringList& times = {});

enum class LrcWrite {
  Written,
  Foreign,  // an LRC file that another program made is there: left untouched
  Failed,   // the file could not be read to check it, or not written
};

// Writes lrcLines(title, ...) to path through a temporary file that replaces
// the old one only when complete. An existing file is replaced only when its
// bytes are exactly ours, what this program last made for it: a file of the
// same name made for another folder's song, or our file edited in another
// program (even one that kept our header), counts as another program's.
// Without ours no existing file is replaced.
LrcWrite writeLrcFile(const QString& path, const QString& title, const QStringList& frames,
                      const QStringList& captions, const QStringList& times,
                      const std::optional<QByteArray>& ours);

// The bytes writeLrcFile puts into a file for these cues.
QByteArray lrcFileBytes(const QString& title, const QStringList& frames, const QStringList& captions,
                        const QStringList& times = {});

}  // namespace tunorama
