// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Text in files is UTF-8. Older lyric and cue files were written in the
// Windows-1252 code page, so a byte that is not part of a valid UTF-8
// sequence is read as its Windows-1252 character.
#include <QByteArray>
#include <QString>
#include <optional>
#include <string_view>

namespace tunorama {

QString decodeFileText(std::string_view bytes);
// Appends the decoded bytes to out (used by the line scanner to avoid copies).
void appendDecoded(QString& out, std::string_view bytes);
QByteArray encodeFileText(const QString& text);

// Text that begins with a UTF-16 byte-order mark, FF FE (little-endian) or
// FE FF (big-endian), as Windows programs save "Unicode" text: its characters
// after the mark, a last odd byte left out. Nothing for any other bytes, which
// decodeFileText reads.
std::optional<QString> decodeUtf16Text(std::string_view bytes);

}  // namespace tunorama
