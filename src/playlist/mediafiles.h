// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the program offers to play: the file patterns of the Add Files dialog
// (a dropped folder adds the files that match them) and the media types the
// desktop is told it opens.
#include <QStringList>

namespace tunorama {

// The media patterns of Add Files, in the order its pattern box lists them
// (the dialog adds "*.*" after them).
const QStringList& mediaFilePatterns();
// The patterns of the kinds people have today that the pattern box lists
// after "*.*": "*.flac", "*.ogg", ...
const QStringList& laterMediaFilePatterns();

// One pattern text for matchesPattern ("*.mp3;*.wav;...") of every media
// type the desktop entry lists: what a folder scan (drop, command line, a
// second start) adds, and what the Add Files box's "All media files" lists.
// Playlist files are not among them.
const QString& folderMediaPattern();
// The extensions behind folderMediaPattern, without dots.
const QStringList& folderMediaExtensions();

// The MIME types of the audio, video and playlist files the program opens:
// the Add Files kinds, the common kinds FFmpeg decodes beyond them, and the
// playlist formats it reads. The desktop entry's MimeType= line lists the same.
const QStringList& supportedMimeTypes();

}  // namespace tunorama
