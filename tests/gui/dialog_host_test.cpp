/*
 * Tests that DialogHost opens its file and folder pickers at the size UsefulDialogSize gives for
 * the owner: larger than Qt's default, yet within the screen, and with files in the detail view.
 */
#include "gui/dialog_host.h"

#include <QApplication>
#include <QFileDialog>
#include <QScreen>
#include <QTimer>

#include "support/scratch.h"

namespace pv {
namespace {

class DialogHostTest : public test::ScratchTest {};

TEST_F(DialogHostTest, PickersOpenLargeEnoughForTheirColumns) {
    QWidget owner;
    DialogHost host(QStringLiteral("Pagevoice"));
    host.setOwner(&owner);
    const QSize expected = UsefulDialogSize(&owner);
    // Larger than Qt's own 624 × 412, within the screen (800 × 600 here).
    const QSize screen = owner.screen()->availableSize();
    EXPECT_GT(expected.width(), 624);
    EXPECT_GT(expected.height(), 412);
    EXPECT_LE(expected.width(), screen.width());
    EXPECT_LE(expected.height(), screen.height());

    // Looks at the picker once it is open, then cancels it.
    QSize seen;
    bool detail = false;
    // A picker runs a modal loop, so the check is queued on a zero timer that fires inside that
    // loop and rejects the dialog, letting the pick call return empty.
    const auto lookThenCancel = [&] {
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            seen = dialog->size();
            detail = dialog->viewMode() == QFileDialog::Detail;
            dialog->reject();
        });
    };
    lookThenCancel();
    EXPECT_TRUE(
        host.pickFiles(QStringLiteral("Add"), QStringLiteral("DjVu Files (*.djvu)")).isEmpty());
    EXPECT_EQ(seen, expected);
    EXPECT_TRUE(detail);

    // Cleared so that the file picker's recorded size cannot pass for the folder picker's.
    seen = {};
    lookThenCancel();
    EXPECT_TRUE(host.pickFolder(QStringLiteral("Folder"), root()).isEmpty());
    EXPECT_EQ(seen, expected);
}

}  // namespace
}  // namespace pv
