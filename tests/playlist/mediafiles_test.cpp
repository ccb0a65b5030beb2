// SPDX-License-Identifier: GPL-3.0-or-later
#include "playlist/mediafiles.h"

#include "core/dirlisting.h"

#include <QMimeDatabase>
#include <QSet>
#include <gtest/gtest.h>

namespace tunorama {
namespace {

bool isPlaylistType(const QString& type) {
  return type == u"audio/x-mpegurl" || type == u"application/vnd.apple.mpegurl" || type == u"audio/x-scpls";
}

// The desktop's own database of types decides what an extension is: every
// extension a folder scan takes is one of the media types the desktop entry
// lists, and every one of those types has an extension the scan takes.
TEST(FolderMedia, TakesExactlyTheTypesTheDesktopEntryLists) {
  const QMimeDatabase db;
  QSet<QString> supported;
  for (const QString& t : supportedMimeTypes()) {
    if (isPlaylistType(t)) continue;
    const QMimeType type = db.mimeTypeForName(t);
    ASSERT_TRUE(type.isValid()) << t.toStdString();
    // A type without a name pattern of its own (audio/webm is told apart
    // from video/webm by content only) is found through its files' patterns.
    if (!type.globPatterns().isEmpty()) supported.insert(type.name());  // aliases resolved
  }
  QSet<QString> covered;
  for (const QString& ext : folderMediaExtensions()) {
    // The Add Files patterns are taken whatever the database says of them.
    if (mediaFilePatterns().contains(QStringLiteral("*.") + ext)) continue;
    const QList<QMimeType> types = db.mimeTypesForFileName(QStringLiteral("x.") + ext);
    bool hit = false;
    for (const QMimeType& type : types) {
      for (const QString& t : supported) {
        if (type.inherits(t)) {  // the type itself or a kind of it
          covered.insert(t);
          hit = true;
        }
      }
    }
    EXPECT_TRUE(hit) << ext.toStdString();
  }
  for (const QString& p : mediaFilePatterns()) {
    EXPECT_TRUE(folderMediaExtensions().contains(p.mid(2))) << p.toStdString();
    for (const QMimeType& type : db.mimeTypesForFileName(QStringLiteral("x") + p.mid(1))) {
      for (const QString& t : supported) {
        if (type.inherits(t)) covered.insert(t);
      }
    }
  }
  for (const QString& t : supported) EXPECT_TRUE(covered.contains(t)) << t.toStdString() << " has no extension";
}

TEST(FolderMedia, PatternMatchesMediaOfEveryKindInAnyCaseOnly) {
  for (const char* name : {"a.mp3", "b.FLAC", "c.ogg", "d.opus", "e.m4a", "f.mkv", "g.webm", "h.wav", "i.Mid"}) {
    EXPECT_TRUE(matchesPattern(QString::fromUtf8(name), folderMediaPattern())) << name;
  }
  for (const char* name : {"notes.txt", "cover.jpg", "list.m3u", "list.pls", "code.ts", "flac", "a.mp3.part"}) {
    EXPECT_FALSE(matchesPattern(QString::fromUtf8(name), folderMediaPattern())) << name;
  }
}

}  // namespace
}  // namespace tunorama
