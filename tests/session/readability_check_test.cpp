#include "library/readability_check.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDeadlineTimer>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QThread>

#include "book/ocr_cache.h"
#include "book/preview_text.h"
#include "library/selection_preview.h"
#include "session/session.h"
#include "support/scans.h"
#include "support/scripted_host.h"
#include "support/session_test.h"

namespace pv {
namespace {

class TextChecksTest : public test::SessionTest {
  protected:
    void SetUp() override {
        SessionTest::SetUp();
        session = newSession(host);
        previews = std::make_unique<SelectionPreview>(session->documents, session->readability,
                                                      session->preview, host, session->state);
    }
    // Selects the entry and lets events run until its preview is shown, as the window does;
    // false when it never was.
    bool preview(int position) {
        bool shown = false;
        const auto heard =
            QObject::connect(previews.get(), &SelectionPreview::shown, [&shown] { shown = true; });
        session->documents.select(position);
        const QDeadlineTimer hung(std::chrono::minutes(5));
        while (!shown && !hung.hasExpired()) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            QThread::msleep(1);
        }
        QObject::disconnect(heard);
        return shown;
    }
    QStringList leftInTemp() const {
        return QDir(session->paths.tempFolder).entryList(QDir::Files);
    }

    test::ScriptedHost host;
    std::unique_ptr<Session> session;
    std::unique_ptr<SelectionPreview> previews;
};

TEST_F(TextChecksTest, TheTextFileIsNamedAfterTheBaseName) {
    EXPECT_EQ(CheckTextFile("/t", "/Books/Atlas.djvu"), "/t/Atlas.txt");
    EXPECT_EQ(CheckTextFile("/t", "/d/Vol.2/notes"), "/t/Vol.txt");
}

TEST_F(TextChecksTest, PreviewShowsTheDocumentsLetters) {
    const QString doc = makeDocument(
        QString::fromUtf8("-odd $(x) 'q\" caf\xc3\xa9.djvu"),
        {QString::fromUtf8("Don\xe2\x80\x99t stop"), QStringLiteral("Page \"two\" a\\b")});
    session->documents.add(doc);
    ASSERT_TRUE(preview(1));
    EXPECT_EQ(session->preview.text(),
              QString::fromUtf8("Don\xe2\x80\x99t stop \n\n\fPage \"two\" a\\b \n\n\f"));
    EXPECT_FALSE(session->state.busy());
    EXPECT_EQ(session->progress.text(), "Progress Bar");
    EXPECT_TRUE(leftInTemp().isEmpty()) << leftInTemp().join(' ').toStdString();

    // A folder or a vanished file shows nothing, never another entry's text; nor does an empty
    // list.
    session->documents.add(makeFolder(QStringLiteral("folder.djvu")));
    ASSERT_TRUE(preview(2));
    EXPECT_EQ(session->preview.text(), "");
    QFile::remove(doc);
    ASSERT_TRUE(preview(1));
    EXPECT_EQ(session->preview.text(), "");
    session->documents.clear();
    EXPECT_EQ(session->preview.text(), "");
    EXPECT_TRUE(host.messages.isEmpty());
}

TEST_F(TextChecksTest, TenBytesOfTextMakeADocumentReadable) {
    // djvutxt ends a one-page text of one word with " \n\n\f": five letters give 9 bytes, six
    // give 10.
    const QString nine = makeDocument(QStringLiteral("nine.djvu"), {QStringLiteral("abcde")});
    const QString ten = makeDocument(QStringLiteral("ten.djvu"), {QStringLiteral("abcdef")});
    session->readability.check(ten);
    EXPECT_TRUE(host.messages.isEmpty());
    session->readability.check(nine);
    EXPECT_EQ(
        host.messages,
        QStringList{nine + " cannot be read.\r\n\r\nOpen with DjVu viewer to see if file is "
                           "invalid or password protected or text is protected. Also, you can "
                           "try to download and install a DjVu viewer from your distribution (such "
                           "as djview4) or similar software which "
                           "will add the correct drivers."});
    EXPECT_TRUE(leftInTemp().isEmpty());
}

TEST_F(TextChecksTest, TheWholeListIsCheckedInOrderAndNothingIsRemoved) {
    const QString good =
        makeDocument(QStringLiteral("good.djvu"), {QStringLiteral("Readable text here.")});
    const QString noText = makeDocument(QStringLiteral("scan.djvu"), {QStringLiteral("-")});
    const QString empty = writeFile(QStringLiteral("empty.djvu"), "");
    const QString notDjvu = writeFile(QStringLiteral("notes.djvu"), "plain words, not a DjVu file");
    const QString damaged = path(QStringLiteral("damaged.djvu"));
    QFile::copy(good, damaged);
    QFile::resize(damaged, QFileInfo(good).size() / 2);
    const QString missing = path(QStringLiteral("missing.djvu"));
    for (const QString& d : {noText, good, empty, notDjvu, damaged, missing}) {
        session->documents.add(d);
    }
    bool busyDuringCheck = false;
    host.onMessage = [&](const QString&) { busyDuringCheck = session->state.busy(); };
    session->readability.checkAll(session->documents);
    ASSERT_EQ(host.messages.size(), 5);
    const QStringList reported{noText, empty, notDjvu, damaged, missing};
    for (int i = 0; i < 5; ++i) {
        EXPECT_TRUE(host.messages[i].startsWith(reported[i] + " cannot be read.\r\n\r\n")) << i;
    }
    EXPECT_TRUE(busyDuringCheck);
    EXPECT_FALSE(session->state.busy());
    EXPECT_EQ(session->documents.count(), 6);
    EXPECT_TRUE(leftInTemp().isEmpty()) << leftInTemp().join(' ').toStdString();
}

// Every add checks the whole list: a document unchanged since its last check (same size and
// time) is not read again, though one that cannot be read is still reported each time.
TEST_F(TextChecksTest, AnUnchangedDocumentIsNotReadAgainButStillReported) {
    const QString book = path(QStringLiteral("book.djvu"));
    ASSERT_TRUE(QFile::copy(test::CorpusBook("djvulibre-book-en.djvu"), book));
    const QString empty = writeFile(QStringLiteral("empty.djvu"), "");
    const QDateTime then = QDateTime::currentDateTime().addDays(-1);
    const auto setTime = [](const QString& file, const QDateTime& time) {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.setFileTime(time, QFileDevice::FileModificationTime));
    };
    setTime(book, then);
    session->documents.add(book);
    session->documents.add(empty);
    session->readability.checkAll(session->documents);
    EXPECT_EQ(host.messages, QStringList{UnreadableMessage(empty)});

    // The book's bytes wiped in place, its size and time kept: what the check found stands.
    {
        QFile f(book);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        f.write(QByteArray(static_cast<int>(f.size()), '\0'));
    }
    setTime(book, then);
    host.messages.clear();
    session->readability.checkAll(session->documents);
    EXPECT_EQ(host.messages, QStringList{UnreadableMessage(empty)});

    // A new time is a new document.
    setTime(book, then.addSecs(60));
    host.messages.clear();
    session->readability.checkAll(session->documents);
    EXPECT_EQ(host.messages, (QStringList{UnreadableMessage(book), UnreadableMessage(empty)}));
}

// A book without any text layer is a scan: the check says recognition will read it, the list
// learns so, and the preview shows the recognised text of its first page, which the check left in
// the cache. With scans not read, the old refusal stands.
TEST_F(TextChecksTest, AScanIsReadByRecognitionUnlessScansAreNotRead) {
    const QString book = test::CorpusBook("djvulibre-book-en.djvu");
    const QString scan = path(QStringLiteral("scan.djvu"));
    QList<int> every;
    for (int page = 1; page <= 57; ++page) {
        every.append(page);
    }
    test::CopyWithoutText(book, scan, every);
    session->documents.add(scan);
    session->readability.checkAll(session->documents);
    EXPECT_EQ(host.messages,
              QStringList{scan + " has no text layer: it is a scan.\r\n\r\nIt will be read by OCR "
                                 "(text recognition), which takes a few seconds a page."});
    EXPECT_TRUE(session->documents.readByRecognition(scan));
    EXPECT_EQ(session->documents.entries(), QStringList{scan});
    const QDir cache(OcrCache(OcrCache::UserCacheFolder()).folder());
    EXPECT_EQ(cache.entryList(QDir::Files).size(), 1);

    // The preview waits on recognition off the window's thread, and says what it waits for.
    bool waitShown = false;
    QObject::connect(&session->preview, &PreviewText::textChanged, [&](const QString& text) {
        waitShown = waitShown || text.contains("reading the first page by OCR");
    });
    ASSERT_TRUE(preview(1));
    EXPECT_TRUE(waitShown);
    EXPECT_GE(test::WordRecall(test::TextLayerOf(book, 1), session->preview.text()), 0.9)
        << session->preview.text().toStdString();
    EXPECT_EQ(cache.entryList(QDir::Files).size(), 1);
    EXPECT_FALSE(session->state.busy());
    EXPECT_TRUE(leftInTemp().isEmpty()) << leftInTemp().join(' ').toStdString();

    host.messages.clear();
    session->text.setScanMode(ScanMode::Never);
    EXPECT_EQ(session->readability.check(scan), ReadabilityCheck::Verdict::Unreadable);
    EXPECT_EQ(host.messages, QStringList{UnreadableMessage(scan)});
}

// Pages recognition finds nothing on are reported as blank; a document that is no DjVu at all
// keeps the old advice.
TEST_F(TextChecksTest, BlankScansAreReportedAsSuch) {
    const QString one = makeDocument(QStringLiteral("one.djvu"), {QStringLiteral("-")});
    const QString three =
        makeDocument(QStringLiteral("three.djvu"),
                     {QStringLiteral("-"), QStringLiteral("-"), QStringLiteral("-")});
    const QString notDjvu = writeFile(QStringLiteral("notes.djvu"), "plain words, not a DjVu file");
    for (const QString& d : {one, three, notDjvu}) {
        EXPECT_EQ(session->readability.check(d), ReadabilityCheck::Verdict::Unreadable);
    }
    EXPECT_EQ(host.messages,
              (QStringList{one + " cannot be read.\r\n\r\nIt has no text layer, and OCR (text "
                                 "recognition) found no text on its first page: it seems to be "
                                 "blank.",
                           three + " cannot be read.\r\n\r\nIt has no text layer, and OCR (text "
                                   "recognition) found no text on its first 3 pages: they seem to "
                                   "be blank.",
                           UnreadableMessage(notDjvu)}));
    EXPECT_TRUE(leftInTemp().isEmpty()) << leftInTemp().join(' ').toStdString();
}

TEST_F(TextChecksTest, ThePreviewButtonExplainsItself) {
    ExplainPreview(host);
    EXPECT_EQ(
        host.messages,
        QStringList{"This program will:\r\r-extract text from a DjVu.\r\rThis program will "
                    "not\r\r-extract text within an image within a DjVu.\r\n\r\nIf nothing is "
                    "being shown in this preview window then nothing can be extracted from "
                    "the DjVu.\r\n\r\nEmail support@pagevoice.example.org if you have any "
                    "questions."});
}

}  // namespace
}  // namespace pv
