#include "helpers/ocr/ocr_program.h"

#include <QProcess>
#include <QSize>
#include <algorithm>

#include "core/external_tools.h"
#include "core/program_folder.h"
#include "helpers/ocr/cover_jpeg.h"
#include "support/scans.h"
#include "support/scratch.h"

namespace pv {
namespace {

class OcrProgramTest : public test::ScratchTest {
  protected:
    struct Run {
        int exitCode = -1;
        QString output;
        QString errors;
    };
    Run run(const QStringList& arguments) {
        QProcess p;
        p.start(HelperProgram(kRecognizerProgram), arguments);
        // Generous: a hang fails the test instead of holding up the whole run.
        EXPECT_TRUE(p.waitForFinished(300000)) << arguments.join(u' ').toStdString();
        if (p.state() != QProcess::NotRunning || p.exitStatus() != QProcess::NormalExit) {
            p.kill();
            p.waitForFinished();
            return {};
        }
        return {p.exitCode(), QString::fromLatin1(p.readAllStandardOutput()),
                QString::fromUtf8(p.readAllStandardError())};
    }
};

// Pages whose text layer was taken away are read back as that layer said, one form feed after
// each, in the order asked, on two workers.
TEST_F(OcrProgramTest, ReadsScannedPagesBackInTheOrderAsked) {
    const QString book = test::CorpusBook("djvulibre-book-en.djvu");
    const QString scan = path(QStringLiteral("scan.djvu"));
    test::CopyWithoutText(book, scan, {3, 4});
    const Run r =
        run({scan, QStringLiteral("--pages"), QStringLiteral("4,3"), QStringLiteral("--languages"),
             QStringLiteral("eng"), QStringLiteral("--jobs"), QStringLiteral("2")});
    ASSERT_EQ(r.exitCode, 0) << r.errors.toStdString();
    const QStringList pages = r.output.split(u'\f');
    ASSERT_EQ(pages.size(), 3);  // two pages, and nothing after the last form feed
    EXPECT_TRUE(pages[2].isEmpty());
    EXPECT_GE(test::WordRecall(test::TextLayerOf(book, 4), pages[0]), 0.95);
    EXPECT_GE(test::WordRecall(test::TextLayerOf(book, 3), pages[1]), 0.95);
    // Each part is its own page, not the other.
    EXPECT_LT(test::WordRecall(test::TextLayerOf(book, 3), pages[0]), 0.8);
}

// A real scan without any text layer, in Italian: read with Italian data its accents are there,
// escaped as the extractor writes them ("più" as "pi\303\271"); English data loses them.
TEST_F(OcrProgramTest, ReadsARealScanInItsLanguage) {
    const QString book = test::CorpusBook("test065C.djvu");
    const struct {
        const char* languages;
        bool accents;
    } cases[] = {{"ita", true}, {"eng", false}};
    for (const auto& c : cases) {
        const Run r = run({book, QStringLiteral("--pages"), QStringLiteral("8"),
                           QStringLiteral("--languages"), QString::fromLatin1(c.languages)});
        ASSERT_EQ(r.exitCode, 0) << r.errors.toStdString();
        EXPECT_EQ(r.output.count(u'\f'), 1);
        EXPECT_GT(r.output.size(), 500);
        EXPECT_TRUE(r.output.contains(QStringLiteral("sicuri giudici")));
        EXPECT_EQ(r.output.contains(QStringLiteral("pi\\303\\271 sicuri")), c.accents)
            << c.languages;
        EXPECT_TRUE(std::all_of(r.output.begin(), r.output.end(),
                                [](QChar ch) { return ch.unicode() < 0x80; }));
    }
}

// A JPEG's size from its frame header; 0 × 0 when it has none.
QSize jpegSize(const QByteArray& jpeg) {
    for (qsizetype at = 2; at + 9 < jpeg.size();) {
        const auto byte = [&](qsizetype i) { return static_cast<unsigned char>(jpeg[at + i]); };
        if (byte(0) != 0xFF) {
            break;
        }
        if (byte(1) >= 0xC0 && byte(1) <= 0xC2) {
            return {byte(7) << 8 | byte(8), byte(5) << 8 | byte(6)};
        }
        at += 2 + (byte(2) << 8 | byte(3));
    }
    return {};
}

// A page drawn as a cover: a JPEG of the size asked on its longer side, in the page's shape.
TEST_F(OcrProgramTest, DrawsAPageAsASmallJpegCover) {
    const struct {
        const char* book;
        QStringList side;  // none: the default
        QSize size;
    } cases[] = {
        {"djvulibre-book-en.djvu", {}, {464, 600}},
        {"test033C.djvu", {}, {600, 424}},
        {"test033C.djvu", {QStringLiteral("--side"), QStringLiteral("300")}, {300, 212}},
    };
    for (const auto& c : cases) {
        const Run r = run(
            QStringList{test::CorpusBook(c.book), QStringLiteral("--cover"), QStringLiteral("1")} +
            c.side);
        ASSERT_EQ(r.exitCode, 0) << r.errors.toStdString();
        const QByteArray jpeg = r.output.toLatin1();
        EXPECT_TRUE(jpeg.startsWith("\xFF\xD8\xFF")) << c.book;
        EXPECT_EQ(jpegSize(jpeg), c.size) << c.book;
    }
}

TEST_F(OcrProgramTest, RefusesWithAReasonAndAStatus) {
    const QString book = test::CorpusBook("test065C.djvu");
    struct Case {
        QStringList arguments;
        int exitCode;
        const char* said;
    };
    const Case cases[] = {
        {{book, QStringLiteral("--languages"), QStringLiteral("eng+xyz")},
         kOcrMissingLanguage,
         "install the package tesseract-ocr-xyz"},
        {{path(QStringLiteral("absent.djvu"))}, 1, "cannot open"},
        {{book, QStringLiteral("--pages"), QStringLiteral("3-1")}, 2, "not a page list"},
        {{book, QStringLiteral("--jobs"), QStringLiteral("0")}, 2, "usage"},
        {{book, QStringLiteral("--cover"), QStringLiteral("0")}, 2, "usage"},
        {{book, QStringLiteral("--cover"), QStringLiteral("1"), QStringLiteral("--side"),
          QStringLiteral("0")},
         2,
         "usage"},
        {{book, QStringLiteral("--cover"), QStringLiteral("99")},
         kCoverNotDrawn,
         "page 99 could not be drawn"},
        {{}, 2, "usage"},
    };
    for (const Case& c : cases) {
        const Run r = run(c.arguments);
        EXPECT_EQ(r.exitCode, c.exitCode) << c.said;
        EXPECT_TRUE(r.errors.contains(QLatin1String(c.said))) << r.errors.toStdString();
        EXPECT_TRUE(r.output.isEmpty()) << c.said;
    }
}

}  // namespace
}  // namespace pv
