// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the directory list and the file list of the dialogs show, without any
// widget: pattern matching, listing and the order in which names appear.
// Everything here takes and returns plain paths and names; a directory that
// cannot be read lists as empty, it is never an error.
#include <QString>
#include <QStringList>

namespace tunorama {

// Whether the file list takes this text as its pattern. A pattern holding the
// directory separator is refused (it would name another directory); the empty
// pattern is accepted and lists nothing.
bool patternAccepted(const QString& pattern);

// '*' stands for any run of characters (also none), '?' for exactly one;
// every other character stands for itself, letters without regard to case.
// "*.*" matches every name, names without a dot included. The empty pattern
// matches nothing. A ';' separates several patterns ("*.mp3;*.wav"), each
// without the blanks around it; a name matches when it matches any of them.
bool matchesPattern(const QString& name, const QString& pattern);

// Orders names for people: digit runs compare by value (track2 < track10),
// other characters one by one without regard to case, independent of the
// locale. Names that compare equal that way ("a" and "A", "t01" and "t1")
// fall back to plain character order, so the result never depends on the
// order the directory returned them in.
void sortForPeople(QStringList& names);

// Names (without directory) of the non-hidden files in dir that match the
// pattern, sorted for people. Hidden means a leading '.'.
QStringList listFiles(const QString& dir, const QString& pattern);

// Names of the non-hidden subdirectories of dir, sorted for people.
QStringList listSubdirs(const QString& dir);

// The absolute, cleaned form of dir: no trailing separator except for "/",
// no "." or ".." parts, relative paths taken from the working directory.
QString cleanDirectory(const QString& dir);

// "/" followed by each ancestor of dir down to dir itself, all absolute:
// "/home/ann" gives "/", "/home", "/home/ann".
QStringList pathChain(const QString& dir);

}  // namespace tunorama
