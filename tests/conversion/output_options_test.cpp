/*
 * Tests OutputOptions, which keeps the output buttons and folder in the settings store and reaches
 * the user through the host. A click selects one button of a pair and writes both keys of that
 * pair as "True" and "False". Each edit of the folder text is stored at once. Browsing asks the
 * host for a folder and remembers where it last started.
 */
#include "conversion/output_options.h"

#include <QSettings>

#include "core/settings_keys.h"
#include "core/settings_store.h"
#include "support/scratch.h"
#include "support/scripted_host.h"

namespace pv {
namespace {

class OutputOptionsTest : public test::ScratchTest {
  protected:
    test::ScriptedHost host;
};

TEST_F(OutputOptionsTest, AClickSelectsTheButtonAndStoresItsPair) {
    OutputOptions out(store(), host);
    out.click(OutputOptions::AllInOne);
    EXPECT_TRUE(out.selected(OutputOptions::AllInOne));
    EXPECT_FALSE(out.selected(OutputOptions::EachDocument));
    EXPECT_EQ(stored(keys::kEachDocument), "False");
    EXPECT_EQ(stored(keys::kAllInOne), "True");
    // A click writes only its own pair, so the other pair's key still has no stored value.
    EXPECT_EQ(stored(keys::kToFolder), "<none>");

    out.click(OutputOptions::BesideOriginal);
    // Choosing beside the original disables the folder box; choosing a folder enables it again.
    EXPECT_FALSE(out.folderBoxEnabled());
    EXPECT_EQ(stored(keys::kToFolder), "False");
    EXPECT_EQ(stored(keys::kBesideOriginal), "True");
    out.click(OutputOptions::ToFolder);
    EXPECT_TRUE(out.folderBoxEnabled());
    EXPECT_EQ(stored(keys::kToFolder), "True");
}

TEST_F(OutputOptionsTest, EveryEditOfTheFolderIsStored) {
    OutputOptions out(store(), host);
    QStringList seen;
    for (const QString& t : {QStringLiteral("/"), QStringLiteral("/h"), QStringLiteral("/ho")}) {
        out.setOutputFolder(t);
        seen << stored(keys::kOutputFolder);
    }
    EXPECT_EQ(seen, (QStringList{"/", "/h", "/ho"}));
}

TEST_F(OutputOptionsTest, BrowsingAddsOneSlashAndRemembersWhereItStarts) {
    OutputOptions out(store(), host);
    out.setOutputFolder(QStringLiteral("/typed/"));

    // With no scripted answers the picker acts as cancelled. It starts at "", leaves the typed
    // folder alone and remembers no start.
    out.browseForOutputFolder();  // cancelled
    EXPECT_EQ(host.folderPickerStarts, QStringList{""});
    EXPECT_EQ(host.folderPickerTitles, QStringList{"Please select folder:"});
    EXPECT_EQ(out.outputFolder(), "/typed/");
    EXPECT_EQ(stored(keys::kLastFolderDot), "<none>");

    // The next two browses take these answers in turn.
    host.folderAnswers = {QStringLiteral("/home/me/Audio"), QStringLiteral("/")};
    out.browseForOutputFolder();
    // One separator is added to the chosen folder. The remembered start keeps the folder without
    // it.
    EXPECT_EQ(out.outputFolder(), "/home/me/Audio/");
    EXPECT_EQ(stored(keys::kOutputFolder), "/home/me/Audio/");
    EXPECT_EQ(stored(keys::kLastFolderDot), "/home/me/Audio");

    out.setOutputFolder(QStringLiteral("/typed/since/"));
    out.browseForOutputFolder();
    // The picker starts at the last chosen folder, not at the text typed since.
    EXPECT_EQ(host.folderPickerStarts.last(), "/home/me/Audio");
    EXPECT_EQ(out.outputFolder(), "/") << "a root already ends with the separator";
}

TEST_F(OutputOptionsTest, TheAdviceNamesTheMakersSite) {
    OutputOptions out(store(), host);
    out.showMultitaskingAdvice();
    ASSERT_EQ(host.messages.size(), 1);
    // The paragraphs are separated by CRLF pairs, and the text must match exactly.
    EXPECT_EQ(host.messages[0],
              "Most desktop software and most software on https://pagevoice.example.org allow you "
              "to multitask (do other things) while it is running.\r\n\r\nThis software is an "
              "exception. This software uses a lot of resources. Please allow the software to run "
              "without multitasking so that it does not crash.\r\n\r\nPlease walk away from the "
              "computer and do something else if you are tempted to multitask.");
}

}  // namespace
}  // namespace pv
