/*
 * Rewrites a tagged MP3's track-number frame. TagLib renders the changed ID3v2 tag, then the rest
 * of the old file is streamed after it into a ReplacingFile, which takes the old file's place on
 * commit.
 */
#include "audio/track_retag.h"

#include <taglib/id3v2header.h>
#include <taglib/id3v2tag.h>
#include <taglib/mpegfile.h>
#include <taglib/textidentificationframe.h>

#include <QFile>

#include "core/app_error.h"
#include "core/replacing_file.h"

namespace pv {

namespace {
constexpr qint64 kCopyBlock = 1 << 20;
}  // namespace

void RetagTrack(const QString& path, int track, int trackCount) {
    QByteArray head;
    qint64 tagBytes = 0;
    {
        // Audio properties are not read. The file is closed at the block's end, before the same
        // path is read again and replaced.
        TagLib::MPEG::File file(QFile::encodeName(path).constData(), false);
        TagLib::ID3v2::Tag* tag = file.isValid() ? file.ID3v2Tag(false) : nullptr;
        if (tag == nullptr) {
            throw AppError::cannotRead(path, QStringLiteral("it has no tag"));
        }
        // The old tag's full size, header included, so that the copy skips exactly those bytes;
        // the new tag may differ in size.
        tagBytes = tag->header()->completeTagSize();
        tag->removeFrames("TRCK");
        auto* number = new TagLib::ID3v2::TextIdentificationFrame("TRCK", TagLib::String::UTF16);
        number->setText(QStringLiteral("%1/%2").arg(track).arg(trackCount).toStdString());
        tag->addFrame(number);
        const TagLib::ByteVector rendered = tag->render(TagLib::ID3v2::v3);
        head = QByteArray(rendered.data(), static_cast<qsizetype>(rendered.size()));
    }
    QFile old(path);
    if (!old.open(QIODevice::ReadOnly) || !old.seek(tagBytes)) {
        throw AppError::cannotRead(path, old.errorString());
    }
    ReplacingFile out(path);
    if (!out.open() || !out.write(head)) {
        throw AppError(out.error());
    }
    QByteArray block;
    // Copies 1 MiB blocks until read() returns empty, which a read error also gives, hence the
    // error check after the loop.
    while (!(block = old.read(kCopyBlock)).isEmpty()) {
        if (!out.write(block)) {
            throw AppError(out.error());
        }
    }
    if (old.error() != QFileDevice::NoError) {
        throw AppError::cannotRead(path, old.errorString());
    }
    if (!out.commit()) {
        throw AppError(out.error());
    }
}

}  // namespace pv
