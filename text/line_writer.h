#pragma once

#include <QFile>
#include <QSet>
#include <QStringList>

namespace pv {

class GluedWords;
class HyphenJoiner;
class Pronunciations;

// Writes the lines to speak, one a line, joining a word split by a hyphen at a line's end (or
// inside a line whose breaks were lost: "with- out") as the joiner decides, and a web address
// broken at a line's end, and holding footnotes back until the sentence they interrupt has
// ended.
class LineWriter {
  public:
    // `glued`, when given, splits the words whose spaces the text layer lost; `said` says words
    // the user's way.
    LineWriter(const QString& path, const HyphenJoiner& joiner, const GluedWords* glued = nullptr,
               const Pronunciations* said = nullptr);
    void add(const QString& line);
    // Appends text to the line last added, as part of its sentence.
    void continueLine(const QString& text);
    // Whether the line last added leaves a sentence open.
    bool sentenceOpen() const;
    // Lines written once the current sentence ends.
    void defer(const QStringList& lines);
    // True once a line with anything but blanks, controls and marks was written.
    bool close();

  private:
    void flush();
    void write(const QString& line);
    QString joinBrokenWords(const QString& line) const;

    QFile file_;
    const HyphenJoiner& joiner_;
    const GluedWords* glued_ = nullptr;
    const Pronunciations* said_ = nullptr;
    QString pending_;
    bool held_ = false;
    bool spoken_ = false;
    QStringList deferred_;
    // Words joined across a hyphen, lowercased: the book's own, never split as glued.
    mutable QSet<QString> joined_;
};

// Whether a line ends a sentence (. ! ? … , perhaps followed by closing quotes or brackets).
bool EndsSentence(const QString& line);

}  // namespace pv
