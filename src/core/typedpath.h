// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What a dialog's name box names. The box sits beside a folder list, so a
// plain name is a file in that folder; a typed absolute path names its file
// wherever the folder list stands.
#include <QString>

namespace tunorama {

// A typed absolute path as it is; any other text (the empty text too) joined
// onto dir with one separator.
QString typedPath(const QString& dir, const QString& typed);

// The directory and the name of typedPath, split at its last separator: the
// directory without a trailing separator ("" for the root), the name possibly
// empty ("/tmp/" names no file).
struct TypedLocation {
  QString dir;
  QString name;
};
TypedLocation typedLocation(const QString& dir, const QString& typed);

// Why the file at path cannot be read, as far as can be told, for a message
// after a failed load: "no file name was given", "there is no such file",
// "that name is a folder", "the file may not be read", or "reading it failed".
QString unreadableReason(const QString& path, bool nameGiven);

}  // namespace tunorama
