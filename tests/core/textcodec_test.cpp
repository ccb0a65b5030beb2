// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/textcodec.h"

#include <gtest/gtest.h>

using namespace tunorama;

TEST(TextCodec, DecodesUtf8AndReadsStrayBytesAsWindows1252) {
  struct Case {
    QByteArray bytes;
    QString text;
  };
  const Case cases[] = {
      {"plain", "plain"},
      {"Gr\xc3\xbc\xc3\x9f" "e", QString::fromUtf8("Grüße")},
      {"\xe2\x82\xac \xf0\x9f\x8e\xb5", QString::fromUtf8("€ 🎵")},
      // Windows-1252 text as older systems wrote it.
      {"caf\xe9 \x80 \x93\x94\x96", QString::fromUtf8("café € “”–")},
      // A lead byte without its continuation, a lone continuation byte,
      // an overlong form and an encoded surrogate are all single 1252 bytes.
      {"\xc3" "A", QString::fromUtf8("ÃA")},
      {"\xa9", QString::fromUtf8("©")},
      {"\xc0\xaf", QString::fromUtf8("À¯")},
      {"\xed\xa0\x80", QString::fromUtf8("í\u00a0€")},
      {"\x81\x8d", QString(QChar(0x81)) + QChar(0x8D)},
      {"truncated \xe2\x82", QString::fromUtf8("truncated â‚")},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(decodeFileText(std::string_view(c.bytes.constData(), size_t(c.bytes.size()))), c.text)
        << c.bytes.toHex().toStdString();
  }
}

TEST(TextCodec, WritesUtf8ThatReadsBack) {
  const QString s = QString::fromUtf8("Ünïcödé ♪ 日本 🎤");
  const QByteArray b = encodeFileText(s);
  EXPECT_EQ(b, s.toUtf8());
  EXPECT_EQ(decodeFileText(std::string_view(b.constData(), size_t(b.size()))), s);
}
