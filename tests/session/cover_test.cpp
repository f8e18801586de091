// The front cover every result carries: a real book's page drawn small, read back as players read
// it.
#include <taglib/attachedpictureframe.h>
#include <taglib/id3v2header.h>
#include <taglib/id3v2tag.h>
#include <taglib/mpegfile.h>

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QProcess>
#include <QRegularExpression>

#include "conversion/conversion_run.h"
#include "core/page_ranges.h"
#include "session/session.h"
#include "session/start_up.h"
#include "support/scripted_host.h"
#include "support/session_test.h"

namespace pv {
namespace {

// What a player finds in the tag: the front covers and the first one decoded.
struct FoundCovers {
    // Major version of the ID3v2 tag, left at 0 when the file is not a valid MPEG file or has no
    // such tag.
    int tagVersion = 0;
    // Counts every picture frame typed as front cover, though only the first one's MIME type and
    // bytes are kept.
    int frontCovers = 0;
    QString mimeType;
    QByteArray bytes;
    QByteArray format;  // as the image reader tells it from the bytes
    QImage image;
};

// Opens the file without reading its audio properties and asks for the ID3v2 tag without creating
// one, so a file with no tag returns the zeroed result. Frames that are not picture frames, or
// that hold another picture type, are skipped.
FoundCovers coversOf(const QString& mp3) {
    FoundCovers found;
    TagLib::MPEG::File file(QFile::encodeName(mp3).constData(), false);
    TagLib::ID3v2::Tag* tag = file.isValid() ? file.ID3v2Tag(false) : nullptr;
    if (tag == nullptr) {
        return found;
    }
    found.tagVersion = static_cast<int>(tag->header()->majorVersion());
    for (TagLib::ID3v2::Frame* frame : tag->frameListMap()["APIC"]) {
        auto* picture = dynamic_cast<TagLib::ID3v2::AttachedPictureFrame*>(frame);
        if (picture == nullptr ||
            picture->type() != TagLib::ID3v2::AttachedPictureFrame::FrontCover) {
            continue;
        }
        if (++found.frontCovers == 1) {
            found.mimeType = QString::fromLatin1(picture->mimeType().toCString());
            found.bytes = QByteArray(picture->picture().data(),
                                     static_cast<qsizetype>(picture->picture().size()));
        }
    }
    // The image is decoded from the kept bytes, so with no front cover the reader sees an empty
    // buffer, the format stays empty and the image is null.
    QBuffer buffer(&found.bytes);
    QImageReader reader(&buffer);
    found.format = reader.format();
    found.image = reader.read();
    return found;
}

// A page's width over its height, as the DjVu tools measure it.
double pageAspect(const QString& document, int page) {
    // Runs djvused to select the page and print its size as width and height. For example, a 2550
    // by 3300 page gives an aspect of about 0.77.
    QProcess djvused;
    djvused.start(QStringLiteral("djvused"),
                  {QStringLiteral("-e"), QStringLiteral("select %1; size").arg(page), document});
    djvused.waitForFinished();
    const QRegularExpressionMatch size =
        QRegularExpression(QStringLiteral("width=(\\d+) height=(\\d+)"))
            .match(QString::fromLatin1(djvused.readAllStandardOutput()));
    EXPECT_TRUE(size.hasMatch()) << document.toStdString();
    // When the output does not match, a failure has already been recorded above and 0 is returned
    // in place of an aspect.
    return size.hasMatch() ? size.captured(1).toDouble() / size.captured(2).toDouble() : 0;
}

class CoverTest : public test::SessionTest {
  protected:
    void SetUp() override {
        SessionTest::SetUp();
        corpus = test::SharedCorpus();
        // Stops the test before anything runs when the shared corpus folder cannot be found.
        ASSERT_FALSE(corpus.isEmpty())
            << "no shared corpus beside the checkout: ../shared/corpus is needed";
        session = newSession(host);
        ASSERT_TRUE(StartUp(*session));
        outFolder = makeFolder(QStringLiteral("out"));
        // The trailing slash is given here; produced paths are then expected as the folder, a
        // slash and the book's base name with .mp3.
        session->output.setOutputFolder(outFolder + u'/');
    }
    // Replaces the session's documents and page selection, then runs one conversion. The page
    // string must parse, since its result is dereferenced without a check.
    RunOutcome convert(const QStringList& documents, const char* pages) {
        session->documents.clear();
        for (const QString& document : documents) {
            session->documents.add(document);
        }
        session->pages = *PageRanges::Parse(QLatin1String(pages));
        return session->newConversionRun().start();
    }
    // The cover is the page drawn about 600 pixels on its longer side, in its shape.
    static void expectCoverOf(const QString& mp3, const QString& document) {
        const FoundCovers covers = coversOf(mp3);
        EXPECT_EQ(covers.tagVersion, 3);
        // A failed assertion here returns only from this helper, so the caller's later checks
        // still run.
        ASSERT_EQ(covers.frontCovers, 1) << mp3.toStdString();
        EXPECT_EQ(covers.mimeType, "image/jpeg");
        EXPECT_EQ(covers.format, "jpeg");
        ASSERT_FALSE(covers.image.isNull());
        const int longSide = std::max(covers.image.width(), covers.image.height());
        // Allows 3 pixels either way, so any long side from 597 to 603 passes.
        EXPECT_NEAR(longSide, 600, 3);
        const double aspect = static_cast<double>(covers.image.width()) / covers.image.height();
        // The cover keeps the first page's shape within 0.01, whatever pages were spoken. For
        // example, a page aspect of 0.77 with a long side of 600 means a width of about 462.
        EXPECT_NEAR(aspect, pageAspect(document, 1), 0.01) << mp3.toStdString();
        // 200 * 1024 is 204800 bytes.
        EXPECT_LT(covers.bytes.size(), 200 * 1024) << "small enough for every player";
    }

    test::ScriptedHost host;
    std::unique_ptr<Session> session;
    QString corpus;
    QString outFolder;
};

TEST_F(CoverTest, EachResultCarriesItsBooksFirstPageAsItsFrontCover) {
    // A tall text page and a wide colour scan; the pages spoken need not hold the cover.
    const QString tall = corpus + QStringLiteral("/djvulibre-book-en.djvu");
    const QString wide = corpus + QStringLiteral("/test033C.djvu");
    // Only page 2 of each book is converted, yet both covers must come from page 1.
    const RunOutcome r = convert({tall, wide}, "2");
    // Results follow the document order and are named after each book's base name.
    ASSERT_EQ(r.produced,
              (QStringList{outFolder + "/djvulibre-book-en.mp3", outFolder + "/test033C.mp3"}))
        << r.notProduced.join('\n').toStdString();
    expectCoverOf(r.produced[0], tall);
    expectCoverOf(r.produced[1], wide);
    // These check the corpus pages themselves, so the two shape comparisons above cannot both pass
    // with covers of one shape.
    EXPECT_GT(pageAspect(wide, 1), 1.0) << "the two covers differ in shape";
    EXPECT_LT(pageAspect(tall, 1), 1.0);
}

TEST_F(CoverTest, AJoinedResultCarriesTheFirstDocumentsCover) {
    const QString wide = corpus + QStringLiteral("/test033C.djvu");
    const QString tall = corpus + QStringLiteral("/djvulibre-book-en.djvu");
    session->output.click(OutputOptions::AllInOne);
    // The wide scan is listed first here, the reverse of the test above, so the joined cover must
    // come from the list's first document rather than from a fixed book.
    const RunOutcome r = convert({wide, tall}, "2");
    ASSERT_EQ(r.produced, QStringList{outFolder + "/Joined.mp3"})
        << r.notProduced.join('\n').toStdString();
    expectCoverOf(r.produced[0], wide);
}

TEST_F(CoverTest, ABookWhoseCoverCannotBeDrawnIsStillConvertedWithoutOne) {
    // The first page's picture damaged in place while its text still reads, and an indirect
    // book whose first page's file is gone.
    QFile source(corpus + QStringLiteral("/djvulibre-book-en.djvu"));
    ASSERT_TRUE(source.open(QIODevice::ReadOnly));
    QByteArray bytes = source.readAll();
    // Finds the first occurrence of the marker in the book's bytes; a result of 0 or -1 stops the
    // test.
    const qsizetype picture = bytes.indexOf("Sjbz");
    ASSERT_GT(picture, 0);
    // Overwrites 3000 bytes starting 8 past the marker with 0xff. The replacement has the same
    // length, so the file keeps its size.
    bytes.replace(picture + 8, 3000, QByteArray(3000, '\xff'));
    const QString damaged = writeFile(QStringLiteral("damaged.djvu"), bytes);
    const QString indirect =
        copyOfCorpusFolder(QStringLiteral("DjVu3Spec_indirect"), QStringLiteral("indirect"));
    // Removes the file named for the first page, leaving the index and the other files in place.
    ASSERT_TRUE(QFile::remove(indirect + QStringLiteral("/p0001_1.djvu")));
    // The damaged book speaks its first page, whose text still reads; the indirect book speaks
    // page 2, because page 1's file is gone.
    const struct {
        QString document;
        const char* pages;
    } books[] = {{damaged, "1"}, {indirect + QStringLiteral("/index.djvu"), "2"}};
    for (const auto& book : books) {
        SCOPED_TRACE(book.document.toStdString());
        // Cleared for each book, so the single message checked below belongs to this run.
        host.messages.clear();
        const RunOutcome r = convert({book.document}, book.pages);
        ASSERT_EQ(r.produced.size(), 1) << r.notProduced.join('\n').toStdString();
        EXPECT_TRUE(r.complete());
        // The result must carry no front cover at all, not a broken one.
        EXPECT_EQ(coversOf(r.produced[0]).frontCovers, 0);
        EXPECT_EQ(host.messages.size(), 1) << "the final message alone, no error";
        EXPECT_TRUE(host.messages.value(0).startsWith("Done."))
            << host.messages.value(0).toStdString();
    }
}

}  // namespace
}  // namespace pv
