/*
 * Tests RemoveSelectedEntry and ClearList, which edit the document list and check the session
 * state first. Each refuses while the state is busy or converting. Each test builds a fresh
 * library session on a scripted host that records any message or error shown.
 */
#include "library/list_editing.h"

#include "support/library_test.h"
#include "support/scripted_host.h"

namespace pv {
namespace {

class ListEditingTest : public test::LibraryTest {
  protected:
    void SetUp() override {
        LibraryTest::SetUp();
        // A new session per test keeps entries and state from carrying over between tests.
        session = newLibrary(host);
    }
    test::ScriptedHost host;
    std::unique_ptr<test::LibraryParts> session;
};

TEST_F(ListEditingTest, DoubleClickRemovesExactlyTheSelectedEntry) {
    for (const char* p : {"/a", "/b", "/c"}) {
        session->documents.add(QString::fromLatin1(p));
    }
    // With no selection nothing is removed.
    RemoveSelectedEntry(session->documents, session->state);  // nothing selected
    EXPECT_EQ(session->documents.count(), 3);
    session->documents.select(2);
    session->state.setBusy(true);
    RemoveSelectedEntry(session->documents, session->state);
    EXPECT_EQ(session->documents.count(), 3) << "refused while a tool runs";
    session->state.setBusy(false);
    session->preview.setText(QStringLiteral("kept"));
    // Removing the selected entry 2 changes only the list; the preview text is left as it was.
    RemoveSelectedEntry(session->documents, session->state);
    EXPECT_EQ(session->documents.entries(), (QStringList{"/a", "/c"}));
    EXPECT_EQ(session->preview.text(), "kept");
}

TEST_F(ListEditingTest, ClearListEmptiesWithoutAQuestion) {
    // Clearing an already empty list does nothing.
    ClearList(session->documents, host, session->state);  // already empty
    session->documents.add(QStringLiteral("/a"));
    session->preview.setText(QStringLiteral("kept"));
    ClearList(session->documents, host, session->state);
    EXPECT_EQ(session->documents.count(), 0);
    EXPECT_EQ(session->preview.text(), "kept");
    // Clearing asks no question and reports no error.
    EXPECT_TRUE(host.messages.isEmpty());
    EXPECT_TRUE(host.errors.isEmpty());
}

TEST_F(ListEditingTest, ARunRefusesRemovalAndClearing) {
    for (const char* p : {"/a", "/b"}) {
        session->documents.add(QString::fromLatin1(p));
    }
    session->documents.select(1);
    session->state.setConverting(true);
    RemoveSelectedEntry(session->documents, session->state);
    // Converting blocks both edits, just as busy blocks removal.
    ClearList(session->documents, host, session->state);
    EXPECT_EQ(session->documents.entries(), (QStringList{"/a", "/b"}));
    session->state.setConverting(false);
    // Once converting is off, clearing goes through.
    ClearList(session->documents, host, session->state);
    EXPECT_EQ(session->documents.count(), 0);
}

}  // namespace
}  // namespace pv
