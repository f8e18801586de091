/*
 * Tests ContentHash, which hashes bytes given to add or read from a file by addFile and prints a
 * 128-bit digest as 32 hex digits. addFile returns how many bytes it added, or -1 for a path that
 * is not a regular readable file or for a negative offset.
 */
#include "core/content_hash.h"

#include <sys/stat.h>

#include "support/scratch.h"

namespace pv {
namespace {

class ContentHashTest : public test::ScratchTest {
  protected:
    // Hashes the bytes in a single add call.
    static QString hashOf(const QByteArray& bytes) {
        ContentHash hash;
        hash.add(bytes);
        return hash.hex();
    }
    // Hashes a file from offset onward; if added is given, it receives addFile's return value.
    static QString fileHash(const QString& file, qint64 offset = 0, qint64* added = nullptr) {
        ContentHash hash;
        const qint64 count = hash.addFile(file, offset);
        if (added != nullptr) {
            *added = count;
        }
        return hash.hex();
    }
};

TEST_F(ContentHashTest, IsXxh3Of128Bits) {
    // The published XXH3-128 of no bytes, canonical (big-endian) form.
    EXPECT_EQ(ContentHash().hex(), "99aa06d3014798d86001c324468d497f");
    // 128 bits are 16 bytes, which print as 32 hex digits.
    EXPECT_EQ(hashOf("abc").size(), 32);
}

TEST_F(ContentHashTest, AFileHashesAsItsBytesWhateverTheBlocks) {
    // Larger than one read block, and not a multiple of it.
    QByteArray bytes(9 * 1024 * 1024 + 333, '\0');
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        // Fills the buffer with varying bytes, so a block that was skipped or read twice would
        // change the digest.
        bytes[i] = static_cast<char>((i * 2654435761u) >> 13);
    }
    const QString file = writeFile(QStringLiteral("big.bin"), bytes);
    qint64 added = 0;
    EXPECT_EQ(fileHash(file, 0, &added), hashOf(bytes));
    EXPECT_EQ(added, bytes.size());
    EXPECT_EQ(fileHash(file, 4321), hashOf(bytes.mid(4321))) << "from an offset";

    // Feeding the same bytes in two add calls must give the same digest as one call, so the hash
    // can be built up in pieces.
    ContentHash pieces;
    pieces.add(bytes.left(1000));
    pieces.add(bytes.mid(1000));
    EXPECT_EQ(pieces.hex(), hashOf(bytes));

    QByteArray changed = bytes;
    changed[bytes.size() / 2] = static_cast<char>(changed[bytes.size() / 2] ^ 1);
    EXPECT_NE(hashOf(changed), hashOf(bytes)) << "one bit in the middle";
}

TEST_F(ContentHashTest, OnlyARegularReadableFileIsHashed) {
    const QString fifo = path(QStringLiteral("fifo"));
    // Each of these paths is refused with -1: a FIFO, a missing path, a folder and an empty path.
    ASSERT_EQ(::mkfifo(fifo.toUtf8().constData(), 0600), 0);
    const QString cases[] = {fifo, path(QStringLiteral("missing")),
                             makeFolder(QStringLiteral("folder")), QString()};
    for (const QString& file : cases) {
        ContentHash hash;
        EXPECT_EQ(hash.addFile(file), -1) << file.toStdString();
    }
    const QString small = writeFile(QStringLiteral("small"), "12345");
    ContentHash past;
    // An offset at the file's end adds nothing and returns 0; a negative offset is refused.
    EXPECT_EQ(past.addFile(small, 5), 0) << "at the end: nothing more";
    EXPECT_EQ(past.addFile(small, -1), -1);
}

}  // namespace
}  // namespace pv
