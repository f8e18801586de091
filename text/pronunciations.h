#pragma once

#include <QHash>
#include <QList>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

namespace pv {

// How the user wants words said, from plain text files of lines "word = how to say it" (blank
// lines and lines starting with # are skipped). Whole words only; a word written in small
// letters matches it in any case, one with capitals only as written. A later file's entry for a
// word replaces an earlier one's.
class Pronunciations {
  public:
    // The entries of the files that exist, in order; a file that cannot be read is skipped.
    static Pronunciations Read(const QStringList& files);
    // The user's own list for a language ("en", "de-CH" → "de"): pronunciations/<code>.txt in
    // the configuration folder beside the settings.
    static QString UserFile(const QString& language);

    bool isEmpty() const { return entries_.isEmpty(); }
    // The line with each listed word replaced by how it is said.
    QString apply(const QString& line) const;

  private:
    struct Entry {
        QString word;
        QString said;
        bool anyCase = false;
    };
    void add(const QString& word, const QString& said);
    void compile();

    QList<Entry> entries_;
    QHash<QString, QString> exact_;    // the words with capitals, as written
    QHash<QString, QString> anyCase_;  // the words in small letters, in any case
    QRegularExpression words_;         // every listed word, whole, in any case
};

}  // namespace pv
