// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/textcodec.h"

#include <cstdint>
#include <cstring>
#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace tunorama {
namespace {

// Windows-1252 for 0x80..0x9F; the five unassigned bytes keep their C1 code
// point, as Windows' own conversion does.
constexpr char16_t kCp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

char16_t cp1252(unsigned char b) {
  return (b >= 0x80 && b < 0xA0) ? kCp1252High[b - 0x80] : char16_t(b);
}

// Length of the valid UTF-8 sequence starting at p (2..4), or 0 when the
// bytes there are not one (overlong forms, surrogates and values above
// U+10FFFF are not valid).
int utf8Sequence(const unsigned char* p, const unsigned char* end, char32_t& cp) {
  const unsigned char b0 = p[0];
  int len;
  char32_t min;
  if (b0 >= 0xC2 && b0 <= 0xDF) { len = 2; cp = b0 & 0x1F; min = 0x80; }
  else if (b0 >= 0xE0 && b0 <= 0xEF) { len = 3; cp = b0 & 0x0F; min = 0x800; }
  else if (b0 >= 0xF0 && b0 <= 0xF4) { len = 4; cp = b0 & 0x07; min = 0x10000; }
  else return 0;
  if (end - p < len) return 0;
  for (int i = 1; i < len; ++i) {
    if ((p[i] & 0xC0) != 0x80) return 0;
    cp = (cp << 6) | (p[i] & 0x3F);
  }
  if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
  return len;
}

}  // namespace

void appendDecoded(QString& out, std::string_view bytes) {
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  const auto* end = p + bytes.size();
  const qsizetype base = out.size();
  out.resize(base + qsizetype(bytes.size()));  // never more UTF-16 units than bytes
  char16_t* dst = reinterpret_cast<char16_t*>(out.data()) + base;
  char16_t* const start = dst;
  while (p < end) {
    // ASCII runs are the common case: widen them sixteen bytes at a time
    // while every byte is below 0x80.
#ifdef __SSE2__
    while (end - p >= 16) {
      const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
      if (_mm_movemask_epi8(bytes) != 0) break;
      const __m128i zero = _mm_setzero_si128();
      _mm_storeu_si128(reinterpret_cast<__m128i*>(dst), _mm_unpacklo_epi8(bytes, zero));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + 8), _mm_unpackhi_epi8(bytes, zero));
      p += 16;
      dst += 16;
    }
#endif
    while (p < end && *p < 0x80) *dst++ = *p++;
    if (p == end) break;
    const unsigned char b = *p;
    char32_t cp = 0;
    const int len = utf8Sequence(p, end, cp);
    if (len == 0) { *dst++ = cp1252(b); ++p; continue; }
    if (cp >= 0x10000) {
      cp -= 0x10000;
      *dst++ = char16_t(0xD800 + (cp >> 10));
      *dst++ = char16_t(0xDC00 + (cp & 0x3FF));
    } else {
      *dst++ = char16_t(cp);
    }
    p += len;
  }
  out.resize(base + (dst - start));
}

QString decodeFileText(std::string_view bytes) {
  QString s;
  appendDecoded(s, bytes);
  return s;
}

QByteArray encodeFileText(const QString& text) { return text.toUtf8(); }

std::optional<QString> decodeUtf16Text(std::string_view bytes) {
  if (bytes.size() < 2) return std::nullopt;
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  bool little;
  if (p[0] == 0xFF && p[1] == 0xFE) little = true;
  else if (p[0] == 0xFE && p[1] == 0xFF) little = false;
  else return std::nullopt;
  const size_t units = (bytes.size() - 2) / 2;
  QString s(qsizetype(units), Qt::Uninitialized);
  char16_t* dst = reinterpret_cast<char16_t*>(s.data());
  for (size_t i = 0; i < units; ++i) {
    const unsigned char a = p[2 + 2 * i], b = p[3 + 2 * i];
    dst[i] = little ? char16_t(a | (b << 8)) : char16_t((a << 8) | b);
  }
  return s;
}

}  // namespace tunorama
