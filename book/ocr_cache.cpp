/*
 * Keeps recognised page texts as files named by a hash of their key, each starting with a header
 * of magic, length and checksum. find reads and checks an entry, removing it when unsound and
 * touching its modification time when sound. store writes through a ReplacingFile. trim removes
 * the oldest-modified files until the total size fits the bound, so the touch in find makes
 * entries that are hit last longest.
 */
#include "book/ocr_cache.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "core/content_hash.h"
#include "core/replacing_file.h"

namespace pv {

namespace {

const QByteArray kMagic = QByteArrayLiteral("pagevoice-ocr 1 ");
// No page's text comes near it; a bigger "entry" is not one.
constexpr qint64 kLargestEntry = qint64{4} << 20;

// The checksum covers the key as well as the text, so an entry lying under another key's name
// fails the check.
QByteArray checksum(const OcrPageKey& key, const QByteArray& text) {
    ContentHash hash;
    hash.add(key.text());
    hash.add(QByteArrayLiteral("\n"));
    hash.add(text);
    return hash.hex().toLatin1();
}

// The text of a whole entry when its header holds its length and checksum.
std::optional<QByteArray> soundText(const OcrPageKey& key, const QByteArray& entry) {
    const qsizetype headerEnd = entry.indexOf('\n');
    if (!entry.startsWith(kMagic) || headerEnd < 0) {
        return std::nullopt;
    }
    // After the magic the header must split on spaces into exactly two fields, length then
    // checksum. For example, a 12-byte text gives the magic, "12", a space, the checksum hex and a
    // line feed.
    const QList<QByteArray> fields = entry.mid(kMagic.size(), headerEnd - kMagic.size()).split(' ');
    bool number = false;
    // A wrong field count leaves `number` false, so the check below rejects the entry.
    const qint64 length = fields.size() == 2 ? fields[0].toLongLong(&number) : -1;
    QByteArray text = entry.mid(headerEnd + 1);
    if (!number || length != text.size() || fields[1] != checksum(key, text)) {
        return std::nullopt;
    }
    return text;
}

}  // namespace

QByteArray OcrPageKey::text() const {
    return contentHash.toUtf8() + '\n' + QByteArray::number(page) + '\n' + languages.toUtf8() +
           '\n' + dataVersion.toUtf8() + '\n' + QByteArray::number(dpi);
}

OcrCache::OcrCache(const QString& cacheFolder, qint64 bound)
    : folder_(cacheFolder + QStringLiteral("/ocr")), bound_(bound) {}

QString OcrCache::UserCacheFolder() {
    QString base = qEnvironmentVariable("XDG_CACHE_HOME");
    // An empty or relative value is ignored.
    if (!QDir::isAbsolutePath(base)) {
        base = QDir::homePath() + QStringLiteral("/.cache");
    }
    return base + QStringLiteral("/pagevoice");
}

QString OcrCache::EntryName(const OcrPageKey& key) {
    ContentHash hash;
    hash.add(key.text());
    return hash.hex() + QStringLiteral(".txt");
}

std::optional<QByteArray> OcrCache::find(const OcrPageKey& key) const {
    QFile file(folder_ + u'/' + EntryName(key));
    if (!file.open(QIODevice::ReadOnly)) {
        return std::nullopt;
    }
    const std::optional<QByteArray> text =
        file.size() <= kLargestEntry ? soundText(key, file.readAll()) : std::nullopt;
    // A file that cannot be opened returns without removal. An oversized or unsound one is closed
    // and removed, so it is not checked again.
    if (!text) {
        file.close();
        file.remove();
        return std::nullopt;
    }
    // Used now: the bound drops it last.
    file.setFileTime(QDateTime::currentDateTimeUtc(), QFileDevice::FileModificationTime);
    return text;
}

bool OcrCache::store(const OcrPageKey& key, const QByteArray& text) const {
    if (!QDir().mkpath(folder_)) {
        return false;
    }
    ReplacingFile file(folder_ + u'/' + EntryName(key));
    const QByteArray header =
        kMagic + QByteArray::number(text.size()) + ' ' + checksum(key, text) + '\n';
    // Stops at the first step that fails; nothing is renamed into place unless commit is reached.
    return file.open() && file.write(header) && file.write(text) && file.commit();
}

void OcrCache::trim() const {
    // Oldest first; writers' temporary files count too, so one a killed run left goes in time.
    const QFileInfoList entries =
        QDir(folder_).entryInfoList(QDir::Files | QDir::Hidden, QDir::Time | QDir::Reversed);
    // Sizes come from the listing taken above. A file that cannot be removed stays counted, so
    // trimming moves on to the next oldest.
    qint64 total = 0;
    for (const QFileInfo& entry : entries) {
        total += entry.size();
    }
    for (const QFileInfo& entry : entries) {
        if (total <= bound_) {
            break;
        }
        if (QFile::remove(entry.filePath())) {
            total -= entry.size();
        }
    }
}

QString OcrCache::clear() const {
    QDir folder(folder_);
    // A folder that does not exist counts as cleared.
    if (!folder.exists() || folder.removeRecursively()) {
        return QString();
    }
    return QStringLiteral("cannot remove everything in %1").arg(QDir::toNativeSeparators(folder_));
}

}  // namespace pv
