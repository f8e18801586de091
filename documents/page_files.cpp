#include "documents/page_files.h"

#include <QFile>

#include "base/path_utils.h"
#include "base/run_and_wait.h"
#include "platform/external_tools.h"
#include "platform/file_probe.h"

namespace pv {

namespace {

constexpr int kHiddenWindow = 0;
constexpr unsigned char kBundled = 0x80;
constexpr unsigned char kHasName = 0x80;
constexpr unsigned char kHasTitle = 0x40;
constexpr unsigned char kTypeMask = 0x3f;
constexpr unsigned char kPage = 1;
constexpr quint32 kMostDirectoryBytes = 16 * 1024 * 1024;

quint32 bigEndian32(const QByteArray& bytes, qsizetype at) {
    quint32 v = 0;
    for (int i = 0; i < 4; ++i) {
        v = (v << 8) | static_cast<unsigned char>(bytes[at + i]);
    }
    return v;
}

// The DIRM chunk of a multi-page document's index, read without loading the rest; empty when
// there is none.
QByteArray directoryChunk(QFile& file) {
    const QByteArray head = file.read(16);
    if (head.size() < 16 || !head.startsWith("AT&TFORM") || head.mid(12, 4) != "DJVM") {
        return {};
    }
    qint64 at = 16;
    while (at + 8 <= file.size() && file.seek(at)) {
        const QByteArray chunk = file.read(8);
        if (chunk.size() < 8) {
            return {};
        }
        const quint32 size = bigEndian32(chunk, 4);
        if (size > kMostDirectoryBytes || at + 8 + size > file.size()) {
            return {};
        }
        if (chunk.startsWith("DIRM")) {
            return file.read(size);
        }
        at += 8 + size + (size & 1);
    }
    return {};
}

// One zero-ended text from `bytes` at `at`, moving `at` past it; false at the end.
bool nextText(const QByteArray& bytes, qsizetype& at, QByteArray* text) {
    const qsizetype end = bytes.indexOf('\0', at);
    if (end < 0) {
        return false;
    }
    *text = bytes.mid(at, end - at);
    at = end + 1;
    return true;
}

}  // namespace

QString PageFiles::missingText() const {
    return QStringLiteral("%1 of %2 pages are missing").arg(missing.size()).arg(pageCount);
}

QStringList PageNamesFromDirectory(const QByteArray& directory, int fileCount) {
    // Sizes (3 bytes each), then flags (1 byte each), then the ids, then the names of files that
    // have one, then their titles.
    const qsizetype flagsAt = qsizetype{3} * fileCount;
    if (fileCount <= 0 || directory.size() < flagsAt + fileCount) {
        return {};
    }
    QList<unsigned char> flags;
    for (int i = 0; i < fileCount; ++i) {
        flags.append(static_cast<unsigned char>(directory[flagsAt + i]));
    }
    qsizetype at = flagsAt + fileCount;
    QList<QByteArray> names(fileCount);
    for (int i = 0; i < fileCount; ++i) {
        if (!nextText(directory, at, &names[i])) {
            return {};
        }
    }
    for (int i = 0; i < fileCount; ++i) {
        if ((flags[i] & kHasName) != 0 && !nextText(directory, at, &names[i])) {
            return {};
        }
    }
    QStringList pages;
    for (int i = 0; i < fileCount; ++i) {
        if ((flags[i] & kTypeMask) == kPage) {
            pages.append(QString::fromUtf8(names[i]));
        }
    }
    return pages;
}

PageFiles ReadPageFiles(Host& host, const QString& document, const QString& workFolder) {
    PageFiles result;
    QFile index(document);
    if (!IsOpenableFile(document) || !index.open(QIODevice::ReadOnly)) {
        return result;
    }
    const QByteArray chunk = directoryChunk(index);
    if (chunk.size() < 3 || (static_cast<unsigned char>(chunk[0]) & kBundled) != 0) {
        return result;
    }
    const int fileCount =
        (static_cast<unsigned char>(chunk[1]) << 8) | static_cast<unsigned char>(chunk[2]);
    const QString packed = workFolder + QStringLiteral("/directory.bzz");
    const QString unpacked = workFolder + QStringLiteral("/directory.bin");
    QFile out(packed);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) || out.write(chunk.mid(3)) < 0) {
        return result;
    }
    out.close();
    const ToolResult unpacking = RunAndWait(
        host, QString::fromLatin1(kBzzProgram),
        {QStringLiteral("-d"), PathArgument(packed), PathArgument(unpacked)}, kHiddenWindow, {});
    QFile directory(unpacked);
    if (!unpacking.succeeded() || !directory.open(QIODevice::ReadOnly)) {
        return result;
    }
    const QStringList pages = PageNamesFromDirectory(directory.readAll(), fileCount);
    if (pages.isEmpty()) {
        return result;
    }
    result.indirect = true;
    result.pageCount = static_cast<int>(pages.size());
    const QString folder = FolderPart(document);
    for (int page = 1; page <= result.pageCount; ++page) {
        const QString& name = pages[page - 1];
        if (!name.contains(u'/') && IsOpenableFile(folder + name)) {
            result.presentPages.append(page);
        } else {
            result.missing.append(name);
        }
    }
    return result;
}

}  // namespace pv
