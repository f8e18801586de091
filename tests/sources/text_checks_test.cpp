/*
 * Tests the DjVu text checks against documents built in a scratch folder. It covers the name of
 * the text file, filling the preview when an entry is clicked, and judging one document readable
 * by the size of its text. It also covers checking every listed document in turn and the help
 * message of the preview button. The extraction tests also require the temporary folder to be
 * empty afterwards, so a file left behind fails them.
 */
#include "sources/text_checks.h"

#include <QDir>
#include <QFile>

#include "frame/main_form_model.h"
#include "support/scratch.h"
#include "support/scripted_host.h"

namespace pv {
namespace {

class TextChecksTest : public test::ScratchTest {
  protected:
    void SetUp() override {
        ScratchTest::SetUp();
        model = newModel(host);
    }
    // Lists only plain files in the model's temporary folder, so any text file left there shows up
    // in the failure message.
    QStringList leftInTemp() const { return QDir(model->paths.tempFolder).entryList(QDir::Files); }

    test::ScriptedHost host;
    std::unique_ptr<MainFormModel> model;
};

TEST_F(TextChecksTest, TheTextFileIsNamedAfterTheBaseName) {
    EXPECT_EQ(CheckTextFile("/t", "/Books/Atlas.djvu"), "/t/Atlas.txt");
    // The path is cut at its first dot before the folder part is dropped, so "/d/Vol.2/notes"
    // gives "Vol" rather than "notes".
    EXPECT_EQ(CheckTextFile("/t", "/d/Vol.2/notes"), "/t/Vol.txt");
}

TEST_F(TextChecksTest, PreviewShowsTheExtractedTextExactly) {
    // The name has a leading dash, "$(x)" and both kinds of quote, so it must pass through
    // unchanged. The expected preview keeps the non-ASCII character as backslash octal escapes and
    // ends each page with a form feed.
    const QString doc =
        makeDocument(QString::fromUtf8("-odd $(x) 'q\" caf\xc3\xa9.djvu"),
                     {QString::fromUtf8("Don\xe2\x80\x99t stop"), QStringLiteral("Page two")});
    model->documents.add(doc);
    model->documents.select(1);
    ListView1_Click(*model);
    EXPECT_EQ(model->preview.text(), "Don\\342\\200\\231t stop\n\n\fPage two\n\n\f");
    EXPECT_FALSE(model->form.hourglass());
    EXPECT_EQ(model->progress.text(), "Progress Bar");
    EXPECT_TRUE(leftInTemp().isEmpty()) << leftInTemp().join(' ').toStdString();

    // A vanished or non-regular file changes nothing; an empty list clears the box.
    QFile::remove(doc);
    ListView1_Click(*model);
    EXPECT_TRUE(model->preview.text().startsWith("Don"));
    model->documents.add(makeFolder(QStringLiteral("folder.djvu")));
    model->documents.select(2);
    ListView1_Click(*model);
    EXPECT_TRUE(model->preview.text().startsWith("Don"));
    model->documents.clear();
    ListView1_Click(*model);
    EXPECT_EQ(model->preview.text(), "");
    EXPECT_TRUE(host.messages.isEmpty());
}

TEST_F(TextChecksTest, TenBytesOfTextMakeADocumentReadable) {
    // djvutxt ends a one-page text with "\n\n\f": six letters give 9 bytes, seven give 10.
    const QString nine = makeDocument(QStringLiteral("nine.djvu"), {QStringLiteral("abcdef")});
    const QString ten = makeDocument(QStringLiteral("ten.djvu"), {QStringLiteral("abcdefg")});
    // Ten bytes pass silently, while nine raise exactly one message naming the path, so ten bytes
    // is the least text that counts as readable.
    CheckDjVuTextSizeAndMsgBox(*model, ten);
    EXPECT_TRUE(host.messages.isEmpty());
    CheckDjVuTextSizeAndMsgBox(*model, nine);
    EXPECT_EQ(
        host.messages,
        QStringList{nine + " cannot be read.\r\n\r\nOpen with DjVu viewer to see if file is "
                           "invalid or password protected or text is protected. Also, you can "
                           "try to download and install WinDjView or similar software which "
                           "will add the correct drivers."});
    EXPECT_TRUE(leftInTemp().isEmpty());
}

TEST_F(TextChecksTest, TheWholeListIsCheckedInOrderAndNothingIsRemoved) {
    const QString good =
        makeDocument(QStringLiteral("good.djvu"), {QStringLiteral("Readable text here.")});
    // A page holding a single dash gives too little text, so this well-formed document is reported
    // as unreadable.
    const QString noText = makeDocument(QStringLiteral("scan.djvu"), {QStringLiteral("-")});
    const QString empty = writeFile(QStringLiteral("empty.djvu"), "");
    const QString notDjvu = writeFile(QStringLiteral("notes.djvu"), "plain words, not a DjVu file");
    const QString damaged = path(QStringLiteral("damaged.djvu"));
    QFile::copy(good, damaged);
    // Keeping only the first half of a good document's copy gives a truncated file that still
    // carries the .djvu name.
    QFile::resize(damaged, QFileInfo(good).size() / 2);
    const QString missing = path(QStringLiteral("missing.djvu"));
    for (const QString& d : {noText, good, empty, notDjvu, damaged, missing}) {
        model->documents.add(d);
    }
    bool hourglassDuringCheck = false;
    // Records the hourglass state as each message arrives; the check must still show it when the
    // last message appears and clear it afterwards.
    host.onMessage = [&](const QString&) { hourglassDuringCheck = model->form.hourglass(); };
    CheckEntireListViewForReadableDjVusAndMsgBoxIfNotReadable(*model);
    ASSERT_EQ(host.messages.size(), 5);
    // Messages follow list order and skip only the readable document, and the list keeps all six
    // entries afterwards.
    const QStringList reported{noText, empty, notDjvu, damaged, missing};
    for (int i = 0; i < 5; ++i) {
        EXPECT_TRUE(host.messages[i].startsWith(reported[i] + " cannot be read.\r\n\r\n")) << i;
    }
    EXPECT_TRUE(hourglassDuringCheck);
    EXPECT_FALSE(model->form.hourglass());
    EXPECT_EQ(model->documents.count(), 6);
    EXPECT_TRUE(leftInTemp().isEmpty()) << leftInTemp().join(' ').toStdString();
}

TEST_F(TextChecksTest, ThePreviewButtonExplainsItself) {
    PushButton12_Click(*model);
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
