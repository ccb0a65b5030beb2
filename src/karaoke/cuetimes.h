// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Precise cue times: a cue stamped from the engine also knows its time in
// hundredths of a second (state.cueTimes, index-aligned with cueFrames; an
// empty text for a cue without one). The frame of such a cue is always the
// whole second the tick shows for that time, so the caption lookup, which
// compares frames with the position text, works as for any other cue.
//
// On disk the times are a third line file beside the frames and captions
// (base + "3"): one line a cue, decimal hundredths or an empty line. A file
// that does not fit its frames file line for line is ignored as a whole.
#include <QString>
#include <QStringList>

#include <optional>

namespace tunorama {

// The hundredths of a media time, rounded to the nearest; nothing for a
// negative, non-finite or absurdly large time.
std::optional<qint64> hundredthsOf(double seconds);

// The stamp of a media time: its hundredths, taken one hundredth towards the
// tick's second where rounding would otherwise disagree with it (0.501 s
// shows as second 1 but is 50 hundredths, which round to second 0), so the
// stamp's frame is always the second the tick showed at that moment.
std::optional<qint64> stampOf(double seconds);

// The decimal hundredths of a times line or list entry; nothing for an empty
// or malformed text.
std::optional<qint64> parseHundredths(const QString& text);

// The whole second the tick shows for a time (nearest, halves to the even
// neighbour, as toWholeSeconds), as the frame text.
QString frameOfHundredths(qint64 hundredths);

// How the frames list shows a precise time: "12.34", from 60 s on with
// minutes, "1:02.34".
QString preciseLabel(qint64 hundredths);

// What the frames list shows for cue i: its precise time, else its frame.
QString cueLabel(const QString& frame, const QString& time);

// The time of a cue in hundredths: its precise time, else its frame as whole
// seconds when the frame is the plain digits the tick shows ("05" or "x" were
// typed and give nothing).
std::optional<qint64> cueHundredths(const QString& frame, const QString& time);

// The times read from a times file for these frames: lines taken only when
// there is one a frame and every time rounds to its frame; otherwise, or
// for a malformed line, every cue gets an empty time.
QStringList checkedCueTimes(const QStringList& frames, const QStringList& lines);

}  // namespace tunorama
