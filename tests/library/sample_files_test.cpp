/*
 * Tests the byte scrambler that hides the sample list in settings, and the sample-file functions
 * built on it. StoreSampleList records the files of the Samples folder. LoadSampleFiles adds
 * recorded files that still exist and offers to open the folder. LoadSamplesAndCheck does the same
 * and also runs a readability check on the list.
 */
#include "library/sample_files.h"

#include <QFile>

#include "core/settings_keys.h"
#include "library/scrambler.h"
#include "support/library_test.h"
#include "support/scripted_host.h"

namespace pv {
namespace {

TEST(Scrambler, ShiftsByTheKeyAndWrapsAt256To1) {
    // 'm' is 109: 147 + 109 = 256 wraps to 1, and back.
    EXPECT_EQ(ScrambleBytes(QByteArray(1, char(147)), "marigold"), QByteArray(1, char(1)));
    EXPECT_EQ(UnscrambleBytes(QByteArray(1, char(1)), "marigold"), QByteArray(1, char(147)));
    EXPECT_EQ(ScrambleBytes("aa", "marigold"), QByteArray("\xce\xc2"));
    // A path list, the empty string and a multibyte path must round-trip. The scrambled text has
    // one character per UTF-8 byte of the input.
    for (const QString& text :
         {QStringLiteral("/opt/app/Samples/a.djvu|/opt/app/Samples/b.djvu"), QString(),
          QString::fromUtf8("/home/z\xc3\xb6\xe4\xb8\xad/\xf0\x9f\x93\x96 book|x")}) {
        const QString scrambled = ScrambleText(text);
        EXPECT_EQ(scrambled.size(), text.toUtf8().size());
        EXPECT_EQ(UnscrambleText(scrambled), text);
    }
    QByteArray every;
    for (int c = 1; c < 256; ++c) {
        every += char(c);
    }
    const QByteArray scrambled = ScrambleBytes(every, "marigold");
    // Every nonzero byte round-trips and none becomes zero, since the sum wraps to 1 rather than
    // 0.
    EXPECT_FALSE(scrambled.contains('\0'));
    EXPECT_EQ(UnscrambleBytes(scrambled, "marigold"), every);
}

class SampleFilesTest : public test::LibraryTest {
  protected:
    void SetUp() override {
        LibraryTest::SetUp();
        app = makeFolder(QStringLiteral("app"));
        a = writeFile(QStringLiteral("app/Samples/a.djvu"), "a");
        b = writeFile(QStringLiteral("app/Samples/b.djvu"), "b");
        // The session's program folder is app, so samples are looked for in app/Samples.
        session = std::make_unique<test::LibraryParts>(
            host, test::LibraryParts::Paths{app, tempFolder()});
    }
    test::ScriptedHost host;
    std::unique_ptr<test::LibraryParts> session;
    QString app, a, b;
};

TEST_F(SampleFilesTest, RecordsTheSampleFolderScrambled) {
    // The record is the sample paths joined by "|" and stored scrambled under kSnapshot.
    StoreSampleList(store(), app);
    EXPECT_EQ(UnscrambleText(store().read(keys::kSnapshot, "")), a + "|" + b);
    // The stored value must differ from the plain text.
    EXPECT_NE(store().read(keys::kSnapshot, ""), a + "|" + b);
}

TEST_F(SampleFilesTest, LoadingAddsEachExistingSampleOnceAndOffersTheFolder) {
    StoreSampleList(store(), app);
    // later.djvu is missing from the record and b is deleted, so a is the only sample that can be
    // added.
    writeFile(QStringLiteral("app/Samples/later.djvu"), "c");  // after the first start
    QFile::remove(b);
    session->documents.add(a.toUpper());  // another case is another path
    // The first load's answer is yes, which opens the folder; the second is no.
    host.yesNoAnswers = {true, false};
    LoadSamplesAndCheck(session->documents, host, store(), session->paths.programFolder,
                        session->state, session->readability);
    LoadSamplesAndCheck(session->documents, host, store(), session->paths.programFolder,
                        session->state, session->readability);
    // The uppercase entry stays separate, and a is added once across the two loads.
    EXPECT_EQ(session->documents.entries(), (QStringList{a.toUpper(), a}));
    EXPECT_EQ(host.messages.filter("Would you like this software to open the folder").size(), 2);
    EXPECT_EQ(host.openedUrls, QStringList{app + "/Samples/"});
    // Two entries fail the check on each of the two loads.
    EXPECT_EQ(host.messages.filter(" cannot be read.").size(), 4) << "the check ran both times";
}

TEST_F(SampleFilesTest, WithoutARecordedListNothingIsAddedButTheQuestionStands) {
    // No record was stored, so nothing is added.
    LoadSampleFiles(session->documents, host, store(), session->paths.programFolder);
    EXPECT_EQ(session->documents.count(), 0);
    EXPECT_EQ(
        host.messages,
        QStringList{"Would you like this software to open the folder where these sample "
                    "files are stored (so that you can view them before working with them)?"});
}

}  // namespace
}  // namespace pv
