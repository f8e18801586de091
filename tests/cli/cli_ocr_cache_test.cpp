#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include "support/scans.h"
#include "support/scratch.h"

namespace pv {
namespace {

// Scanned pages recognised once are taken from the cache folder afterwards. Whether recognition
// ran is seen by taking the recognition program away: the command line then reads a scan only
// from the cache, and fails on a page it would have to recognise.
class CliOcrCacheTest : public test::ScratchTest {
  protected:
    void SetUp() override {
        ScratchTest::SetUp();
        // The command line finds its helpers beside itself: a copy of it, beside links to them.
        bin = makeFolder(QStringLiteral("bin"));
        ASSERT_TRUE(QFile::copy(test::BuildDir() + QStringLiteral("/pagevoice-cli"),
                                bin + QStringLiteral("/pagevoice-cli")));
        for (const char* helper : {"pagevoice-djvuinfo", "pagevoice-speaker", "pagevoice-ocr"}) {
            const QString name = QString::fromLatin1(helper);
            ASSERT_TRUE(QFile::link(test::BuildDir() + u'/' + name, bin + u'/' + name));
        }
        const QString book = test::CorpusBook("djvulibre-book-en.djvu");
        scan = path(QStringLiteral("scan.djvu"));
        test::CopyWithoutText(book, scan, {4});
        scannedPage = test::TextLayerOf(book, 4);
    }

    struct Result {
        int code = -1;
        QString out, err;
    };
    Result cli(const QStringList& args) const {
        QProcess p;
        p.start(bin + QStringLiteral("/pagevoice-cli"), args);
        EXPECT_TRUE(p.waitForFinished(300000));
        return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()),
                QString::fromUtf8(p.readAllStandardError())};
    }
    Result printText(const QStringList& more = {}) const {
        return cli(more + QStringList{QStringLiteral("--print-text"), QStringLiteral("--pages"),
                                      QStringLiteral("3-5"), scan});
    }
    void takeRecognitionAway() const {
        ASSERT_TRUE(QFile::remove(bin + QStringLiteral("/pagevoice-ocr")));
    }
    void giveRecognitionBack() const {
        ASSERT_TRUE(QFile::link(test::BuildDir() + QStringLiteral("/pagevoice-ocr"),
                                bin + QStringLiteral("/pagevoice-ocr")));
    }
    QStringList entries() const {
        return QDir(path(QStringLiteral("cache/pagevoice/ocr"))).entryList(QDir::Files);
    }
    // The first reading: recognised, and kept.
    Result readOnce() const {
        const Result first = printText();
        EXPECT_EQ(first.code, 0) << first.err.toStdString();
        EXPECT_GE(test::WordRecall(scannedPage, first.out), 0.95);
        EXPECT_EQ(entries().size(), 1);
        return first;
    }

    QString bin;
    QString scan;
    QString scannedPage;  // the text layer the scanned page lost
};

// The text printed again, and the audio made, come from the cache; read in another language the
// page is another entry, which is not there.
TEST_F(CliOcrCacheTest, ASecondReadingRecognisesNothing) {
    const Result first = readOnce();
    takeRecognitionAway();
    const Result again = printText();
    EXPECT_EQ(again.code, 0) << again.err.toStdString();
    EXPECT_EQ(again.out, first.out);

    const QString out = makeFolder(QStringLiteral("out"));
    const Result converted =
        cli({QStringLiteral("--each"), QStringLiteral("-o"), out, QStringLiteral("--pages"),
             QStringLiteral("4"), QStringLiteral("--quiet"), scan});
    EXPECT_EQ(converted.code, 0) << converted.err.toStdString();
    EXPECT_EQ(converted.out.trimmed(), out + QStringLiteral("/scan.mp3"));

    const Result german = printText({QStringLiteral("--language"), QStringLiteral("de")});
    EXPECT_NE(german.code, 0);
    EXPECT_TRUE(german.err.contains(QStringLiteral("pagevoice-ocr"))) << german.err.toStdString();
}

// An entry cut short is not trusted: the page is recognised again and kept sound.
TEST_F(CliOcrCacheTest, ADamagedEntryIsReadAgain) {
    const Result first = readOnce();
    const QString entry = path(QStringLiteral("cache/pagevoice/ocr/")) + entries().value(0);
    const auto cutShort = [&] {
        QFile file(entry);
        ASSERT_TRUE(file.resize(file.size() / 2));
    };
    cutShort();
    const Result reread = printText();
    EXPECT_EQ(reread.code, 0) << reread.err.toStdString();
    EXPECT_EQ(reread.out, first.out);
    takeRecognitionAway();
    EXPECT_EQ(printText().out, first.out);
    cutShort();
    EXPECT_NE(printText().code, 0);
}

// --clear-cache, alone or before a run, leaves nothing kept: no recognised page, no audio of an
// unfinished conversion.
TEST_F(CliOcrCacheTest, ClearCacheEmptiesIt) {
    readOnce();
    const QString journal = path(QStringLiteral("cache/pagevoice/resume/left.journal"));
    ASSERT_TRUE(QDir().mkpath(QFileInfo(journal).path()));
    writeFile(QStringLiteral("cache/pagevoice/resume/left.journal"), "kept audio");
    const Result cleared = cli({QStringLiteral("--clear-cache")});
    EXPECT_EQ(cleared.code, 0) << cleared.err.toStdString();
    EXPECT_TRUE(entries().isEmpty());
    EXPECT_FALSE(QFile::exists(journal));
    readOnce();
    takeRecognitionAway();
    EXPECT_NE(printText({QStringLiteral("--clear-cache")}).code, 0);
    EXPECT_TRUE(entries().isEmpty());
}

}  // namespace
}  // namespace pv
