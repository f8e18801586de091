#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace pv {

// A part of an audiobook a player can jump to.
struct Chapter {
    QString title;
    qint64 startMs = 0;
    // 0 at the top; a chapter belongs to the last one before it that is higher. Not written
    // (players show one flat list); read from the nested tables of earlier files.
    int depth = 0;
};

// What an MP3 file says about itself in its ID3v2.3 tag.
struct AudioTags {
    QString title;
    QString artist;       // left out when empty
    QString albumArtist;  // the same; players group a book's files by it
    QString narrator;     // the voice's name, as the composer (players show no narrator)
    QString album;
    QString comment;        // names the source
    QStringList languages;  // of the speech, ISO 639-2 ("deu"); none when not known
    QByteArray cover;       // the front cover, a JPEG; none when empty
    int track = 0;          // with trackCount; 0: no track number
    int trackCount = 0;
    QString fingerprint;      // what the file was made from and how (see ConversionFingerprint)
    QString documentHash;     // what it was made from (see DocumentContentHash)
    int pages = 0;            // of the documents, in the page range; 0: not known
    int pagesRead = 0;        // of those, the ones that could be read
    QString missing;          // what could not be read: "3 of 6 pages could not be read"
    qint64 audioBytes = 0;    // the MPEG audio after the tag, so that a cut file is known
    QString audioHash;        // of those bytes (a ContentHash), so that a damaged file is known
    QList<Chapter> chapters;  // in order of time
    qint64 lengthMs = 0;      // where the last chapter ends
};

inline constexpr char kGenre[] = "Audiobook";

// The ID3v2.3 tag (texts in UTF-16), ready to be written at the start of the file: title,
// artist, album, genre, track, a comment, the front cover, the fingerprint, the document's hash,
// the pages read, the audio's size and hash as user text frames (no path: a shared file tells
// nothing of its maker's folders), and a chapter frame for each chapter (it
// ends where the next one starts, so players see one after another), all listed in order by one
// ordered top-level table of contents.
QByteArray RenderAudioTags(const AudioTags& tags);

// What a finished MP3 file from an earlier run says: whether it is whole (its audio as long as
// its tag says, and the same bytes: their hash is read again) and the fingerprint and chapter
// count it was made with, and its track number.
struct FinishedMp3 {
    bool whole = false;
    QString fingerprint;
    QString missing;  // what of its documents it lacks; "" when it holds all of them
    int pages = 0;    // as in AudioTags
    int pagesRead = 0;
    int chapters = 0;
    int track = 0;
    int trackCount = 0;
};
FinishedMp3 ReadFinishedMp3(const QString& path);

// True when `path` is a regular file (not a link) whose tag says this program made it from the
// document (or documents) with that content hash; false for anything else, an unreadable tag or
// an empty hash.
bool IsResultOf(const QString& path, const QString& documentHash);

// Reads the whole tag back; for tests and checks. Empty when the file has none. Chapter depths
// are read from the tables of contents; the cover is the first front cover.
AudioTags ReadAudioTags(const QString& path);

}  // namespace pv
