#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

namespace pv {

// What the recognised text of one page depends on: the same key gives the same text.
struct OcrPageKey {
    QString contentHash;  // the document's (DocumentContentHash)
    int page = 0;         // 1-based
    QString languages;    // Tesseract's, "rus+eng"
    QString dataVersion;  // OcrDataVersion(languages)
    int dpi = 0;          // the resolution the page was drawn at

    // Every part in one text, as the entry's name and checksum take it.
    QByteArray text() const;
};

// Pages already recognised, kept as files in the user's cache folder so that reading a scan
// again costs nothing. Each entry is one page's text in the recognition program's form, under a
// header with its length and a checksum of key and text; an entry that fails either is removed
// and reported missing, never trusted. Entries are written whole or not at all (a temporary file
// renamed into place), so other programs reading the same folder see no part of one. The folder
// is kept within a bound by dropping the entries used longest ago; a hit counts as a use.
class OcrCache {
  public:
    static constexpr qint64 kDefaultBound = qint64{200} << 20;

    // Entries go into `cacheFolder`/ocr, made when the first is stored.
    explicit OcrCache(const QString& cacheFolder, qint64 bound = kDefaultBound);

    // The program's cache folder: $XDG_CACHE_HOME/pagevoice, or ~/.cache/pagevoice when that is
    // unset or not an absolute path.
    static QString UserCacheFolder();
    // The entry's file name for `key`: a hash of every part.
    static QString EntryName(const OcrPageKey& key);

    const QString& folder() const { return folder_; }
    // The page's text when a sound entry holds it.
    std::optional<QByteArray> find(const OcrPageKey& key) const;
    // Stores the page's text; false when it could not be written (the cache is only a help).
    bool store(const OcrPageKey& key, const QByteArray& text) const;
    // Drops the entries used longest ago until the rest fit the bound.
    void trim() const;
    // Removes every entry; "" when done, else why not.
    QString clear() const;

  private:
    QString folder_;
    qint64 bound_;
};

}  // namespace pv
