/*
 * Tests the document-list handlers on a model built over a scripted host. A double click removes
 * only the selected entry, and does nothing when no entry is selected or while the hourglass is
 * shown. The clear button empties the list without any message or error and without touching the
 * preview text.
 */
#include "sources/list_editing.h"

#include "frame/main_form_model.h"
#include "support/scratch.h"
#include "support/scripted_host.h"

namespace pv {
namespace {

class ListEditingTest : public test::ScratchTest {
  protected:
    void SetUp() override {
        ScratchTest::SetUp();
        model = newModel(host);
    }
    test::ScriptedHost host;
    std::unique_ptr<MainFormModel> model;
};

TEST_F(ListEditingTest, DoubleClickRemovesExactlyTheSelectedEntry) {
    for (const char* p : {"/a", "/b", "/c"}) {
        model->documents.add(QString::fromLatin1(p));
    }
    ListView1_DblClick(*model);  // nothing selected
    EXPECT_EQ(model->documents.count(), 3);
    // Selecting 2 removes "/b" and leaves "/a" and "/c", so selection numbers count from 1.
    model->documents.select(2);
    model->form.setHourglass(true);
    ListView1_DblClick(*model);
    EXPECT_EQ(model->documents.count(), 3) << "refused while a tool runs";
    model->form.setHourglass(false);
    model->preview.setText(QStringLiteral("kept"));
    ListView1_DblClick(*model);
    EXPECT_EQ(model->documents.entries(), (QStringList{"/a", "/c"}));
    EXPECT_EQ(model->preview.text(), "kept");
}

TEST_F(ListEditingTest, ClearListEmptiesWithoutAQuestion) {
    PushButton3_Click(*model);  // already empty
    model->documents.add(QStringLiteral("/a"));
    model->preview.setText(QStringLiteral("kept"));
    PushButton3_Click(*model);
    EXPECT_EQ(model->documents.count(), 0);
    EXPECT_EQ(model->preview.text(), "kept");
    EXPECT_TRUE(host.messages.isEmpty());
    EXPECT_TRUE(host.errors.isEmpty());
}

}  // namespace
}  // namespace pv
