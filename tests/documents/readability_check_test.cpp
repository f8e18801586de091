/*
 * Tests the readability checks in a session: the preview that shows a selected document's
 * extracted text, the single and whole-list checks that report documents whose text is too short
 * to count as readable, and the help message for the preview. Each run must leave the hourglass
 * off, the progress bar back at its caption and the session's temp folder free of files.
 */
#include "documents/readability_check.h"

#include <QDir>
#include <QFile>

#include "session/session.h"
#include "support/scratch.h"
#include "support/scripted_host.h"

namespace pv {
namespace {

class TextChecksTest : public test::ScratchTest {
  protected:
    void SetUp() override {
        ScratchTest::SetUp();
        // Each test gets a fresh session bound to the scripted host, so shown messages can be read
        // back from host.messages.
        session = newSession(host);
    }
    // Lists the files still in the session's temp folder; any entry means a check left its
    // extraction output behind.
    QStringList leftInTemp() const {
        return QDir(session->paths.tempFolder).entryList(QDir::Files);
    }

    test::ScriptedHost host;
    std::unique_ptr<Session> session;
};

TEST_F(TextChecksTest, TheTextFileIsNamedAfterTheBaseName) {
    EXPECT_EQ(CheckTextFile("/t", "/Books/Atlas.djvu"), "/t/Atlas.txt");
    EXPECT_EQ(CheckTextFile("/t", "/d/Vol.2/notes"), "/t/Vol.txt");
}

TEST_F(TextChecksTest, PreviewShowsTheDocumentsLetters) {
    // A name starting with a dash and holding $(), quotes and a non-ASCII letter must still
    // preview, and the quotes and backslash in the page text must arrive unchanged.
    const QString doc = makeDocument(
        QString::fromUtf8("-odd $(x) 'q\" caf\xc3\xa9.djvu"),
        {QString::fromUtf8("Don\xe2\x80\x99t stop"), QStringLiteral("Page \"two\" a\\b")});
    session->documents.add(doc);
    session->documents.select(1);
    session->readability.showPreview(session->documents, session->preview);
    // Each extracted page ends with ' \n\n\f', so two pages give two such tails.
    EXPECT_EQ(session->preview.text(),
              QString::fromUtf8("Don\xe2\x80\x99t stop \n\n\fPage \"two\" a\\b \n\n\f"));
    EXPECT_FALSE(session->state.hourglass());
    EXPECT_EQ(session->progress.text(), "Progress Bar");
    EXPECT_TRUE(leftInTemp().isEmpty()) << leftInTemp().join(' ').toStdString();

    // A vanished or non-regular file changes nothing; an empty list clears the box.
    QFile::remove(doc);
    session->readability.showPreview(session->documents, session->preview);
    EXPECT_TRUE(session->preview.text().startsWith("Don"));
    session->documents.add(makeFolder(QStringLiteral("folder.djvu")));
    session->documents.select(2);
    session->readability.showPreview(session->documents, session->preview);
    EXPECT_TRUE(session->preview.text().startsWith("Don"));
    session->documents.clear();
    session->readability.showPreview(session->documents, session->preview);
    EXPECT_EQ(session->preview.text(), "");
    // None of these cases reports anything through the host.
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
    // The report names the document by its full path and separates paragraphs with \r\n pairs.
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
    // Added in this order, the one readable document sits second, and the five reports must follow
    // list order without it.
    for (const QString& d : {noText, good, empty, notDjvu, damaged, missing}) {
        session->documents.add(d);
    }
    bool hourglassDuringCheck = false;
    // Records whether the hourglass was on when a report was shown; the last report decides the
    // value.
    host.onMessage = [&](const QString&) { hourglassDuringCheck = session->state.hourglass(); };
    session->readability.checkAll(session->documents);
    ASSERT_EQ(host.messages.size(), 5);
    const QStringList reported{noText, empty, notDjvu, damaged, missing};
    for (int i = 0; i < 5; ++i) {
        EXPECT_TRUE(host.messages[i].startsWith(reported[i] + " cannot be read.\r\n\r\n")) << i;
    }
    EXPECT_TRUE(hourglassDuringCheck);
    EXPECT_FALSE(session->state.hourglass());
    // Unreadable documents are reported but stay in the list, so all six remain.
    EXPECT_EQ(session->documents.count(), 6);
    EXPECT_TRUE(leftInTemp().isEmpty()) << leftInTemp().join(' ').toStdString();
}

TEST_F(TextChecksTest, ThePreviewButtonExplainsItself) {
    ExplainPreview(host);
    // This message mixes bare \r pairs with \r\n pairs, and the expected text must match it byte
    // for byte.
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
