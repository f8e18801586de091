#include <QProcess>

#include "support/scans.h"
#include "support/scratch.h"

namespace pv {
namespace {

// Scanned pages through the command line: read by recognition where they stand in the book.
class CliOcrTest : public test::ScratchTest {
  protected:
    struct Result {
        int code = -1;
        QString out, err;
    };
    Result cli(const QStringList& args) {
        QProcess p;
        p.start(test::BuildDir() + QStringLiteral("/pagevoice-cli"), args);
        EXPECT_TRUE(p.waitForFinished(300000));
        return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()),
                QString::fromUtf8(p.readAllStandardError())};
    }
};

// A book whose middle page lost its text layer reads that page in its place; never leaves it
// out, and always reads every page by recognition, in the same order.
TEST_F(CliOcrTest, AMixedBookKeepsItsPageOrder) {
    const QString book = test::CorpusBook("djvulibre-book-en.djvu");
    const QString mixed = path(QStringLiteral("mixed.djvu"));
    test::CopyWithoutText(book, mixed, {4});
    const QString pages[] = {test::TextLayerOf(book, 3), test::TextLayerOf(book, 4),
                             test::TextLayerOf(book, 5)};
    const QString own[] = {test::WordsOnlyIn(pages[0], {pages[1], pages[2]}),
                           test::WordsOnlyIn(pages[1], {pages[0], pages[2]}),
                           test::WordsOnlyIn(pages[2], {pages[0], pages[1]})};
    const struct {
        const char* ocr;
        bool scanRead;
    } cases[] = {{"auto", true}, {"always", true}, {"never", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ocr);
        const Result r =
            cli({QStringLiteral("--print-text"), QStringLiteral("--pages"), QStringLiteral("3-5"),
                 QStringLiteral("--ocr"), QString::fromLatin1(c.ocr), mixed});
        ASSERT_EQ(r.code, 0) << r.err.toStdString();
        EXPECT_GE(test::WordRecall(pages[0], r.out), 0.95);
        EXPECT_GE(test::WordRecall(pages[2], r.out), 0.95);
        if (!c.scanRead) {
            EXPECT_LT(test::WordRecall(pages[1], r.out), 0.6);
            continue;
        }
        EXPECT_GE(test::WordRecall(pages[1], r.out), 0.95);
        EXPECT_LT(test::WordPlace(own[0], r.out), test::WordPlace(own[1], r.out));
        EXPECT_LT(test::WordPlace(own[1], r.out), test::WordPlace(own[2], r.out));
    }
}

// A real Italian scan that says nothing of its language and opens with title pages: a few pages
// a third of the way in, read with English data, name the language, and the pages are read with
// Italian data (the accents show it).
TEST_F(CliOcrTest, AnImageOnlyBookIsReadInItsLanguageNotRefused) {
    const QString book = test::CorpusBook("test065C.djvu");
    const QStringList pages{QStringLiteral("--print-text"), QStringLiteral("--pages"),
                            QStringLiteral("1-8"), book};
    const Result r = cli(pages);
    EXPECT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("più sicuri giudici"))) << r.out.toStdString();
    const Result never = cli(QStringList{QStringLiteral("--ocr"), QStringLiteral("never")} + pages);
    EXPECT_NE(never.code, 0);
    EXPECT_TRUE(never.err.contains(QStringLiteral("no text could be extracted")))
        << never.err.toStdString();
    const Result wrong = cli({QStringLiteral("--ocr"), QStringLiteral("sometimes"), book});
    EXPECT_EQ(wrong.code, 2);
    EXPECT_TRUE(wrong.err.contains(QStringLiteral("--ocr takes auto, never or always")));
}

}  // namespace
}  // namespace pv
