/*
 * Tests the main window built over a MainFormModel. Every control must exist under its object name
 * with its caption, the restored settings must show in the controls, and control changes must
 * reach the model, the settings store and the scripted host. SetUp builds the model first and the
 * form over it, then requires Form_Load to succeed before any test touches a control. Later tests
 * drive whole actions through buttons: converting the list to MP3 files, opening the pause window
 * and closing the program.
 */
#include "frame/form1.h"

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QSlider>
#include <QTreeWidget>

#include <QDir>
#include <QFile>

#include "frame/main_form_model.h"
#include "frame/settings_store.h"
#include "platform/event_pump.h"
#include "support/scratch.h"
#include "support/scripted_host.h"

namespace pv {
namespace {

class Form1Test : public test::ScratchTest {
  protected:
    void SetUp() override {
        ScratchTest::SetUp();
        // The form is built over the model, and member order destroys the form before the model
        // and the model before the host.
        model = newModel(host);
        form = std::make_unique<Form1>(*model);
        ASSERT_TRUE(form->Form_Load());
    }
    template <class W>
    W* child(const char* name) {
        // Reports a missing control by name as a non-fatal failure and returns null in that case.
        W* w = form->findChild<W*>(QString::fromLatin1(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }

    test::ScriptedHost host;
    std::unique_ptr<MainFormModel> model;
    std::unique_ptr<Form1> form;
};

TEST_F(Form1Test, HasEveryControlWithItsCaption) {
    EXPECT_EQ(form->windowTitle(), "Pagevoice");
    const std::pair<const char*, const char*> buttons[] = {
        {"PushButton1", "Add DjVu File(s)"},
        {"PushButton2", "Start Converting"},
        {"PushButton3", "Clear List"},
        {"PushButton4", "Add All DjVu File(s) In Folder"},
        {"PushButton5", "Load Sample/Example Files"},
        {"PushButton6", "Add Voices"},
        {"PushButton7", "..."},
        {"PushButton8", "Refresh List"},
        {"PushButton9", "Pause Between Options"},
        {"PushButton10", "Add Lang"},
        {"PushButton11", "?"},
        {"PushButton12", "Why is this 'Preview' here?"},
    };
    for (const auto& [name, caption] : buttons) {
        QPushButton* b = child<QPushButton>(name);
        EXPECT_EQ(b->text(), caption);
        EXPECT_EQ(b->font().family(), "Arial");
        EXPECT_EQ(b->cursor().shape(), Qt::PointingHandCursor) << name;
    }
    const std::pair<const char*, const char*> frames[] = {
        {"Frame1", "Volume Control"},
        {"Frame2", "Voice Used"},
        {"Frame3", "Conversion Options"},
        {"Frame4", "Speed of Speech"},
        {"Frame5", ""},
        {"Frame6", "Preview - Click On File Above"},
        {"Frame7", "Save Option"},
    };
    for (const auto& [name, caption] : frames) {
        QGroupBox* g = child<QGroupBox>(name);
        EXPECT_EQ(g->title(), caption);
        // Group boxes keep the arrow cursor, unlike the buttons.
        EXPECT_EQ(g->cursor().shape(), Qt::ArrowCursor);
    }
    const std::pair<const char*, const char*> options[] = {
        {"Option1", "Convert each DjVu to one MP3 file"},
        {"Option2", "Convert all DjVus to one MP3 file"},
        {"Option3", "Save results to this folder:"},
        {"Option4", "Save results in folder of original file"},
    };
    for (const auto& [name, caption] : options) {
        EXPECT_EQ(child<QRadioButton>(name)->text(), caption);
    }
    QTreeWidget* list = child<QTreeWidget>("ListView1");
    EXPECT_EQ(list->columnCount(), 1);
    EXPECT_EQ(list->headerItem()->text(0), "DjVu File(s)");
    EXPECT_EQ(list->columnWidth(0), 467);
    EXPECT_EQ(list->toolTip(),
              "Drag and drop files here. Double-click item to remove it. Move | line to right and "
              "out of window to reveal full names.");
    EXPECT_EQ(child<QProgressBar>("ProgressBar1")->format(), "Progress Bar");
    EXPECT_TRUE(child<QComboBox>("Combo1")->count() > 0);
    // Only asserts that the folder field exists; its text is checked with the restored state.
    child<QLineEdit>("Text1");
}

TEST_F(Form1Test, ControlsShowTheRestoredStateAndDriveTheModel) {
    QSlider* volume = child<QSlider>("Slider1");
    QSlider* rate = child<QSlider>("Slider2");
    // These are the values a fresh settings store restores: volume 20, rate 0, one MP3 per
    // document, and saving to the chosen folder under the scratch home's Desktop.
    EXPECT_EQ(volume->value(), 20);
    EXPECT_EQ(volume->minimum(), 0);
    EXPECT_EQ(volume->maximum(), 100);
    EXPECT_EQ(rate->minimum(), -10);
    EXPECT_EQ(rate->maximum(), 10);
    EXPECT_EQ(volume->singleStep(), 1);
    EXPECT_EQ(volume->pageStep(), 5);
    EXPECT_EQ(child<QLabel>("lblVolume")->text(), "Volume Level = 20");
    EXPECT_EQ(child<QLabel>("lblSpeed")->text(), "Speech Rate = 0");
    EXPECT_TRUE(child<QRadioButton>("Option1")->isChecked());
    EXPECT_TRUE(child<QRadioButton>("Option3")->isChecked());
    EXPECT_TRUE(child<QGroupBox>("Frame5")->isEnabled());
    EXPECT_EQ(child<QLineEdit>("Text1")->text(), path(QStringLiteral("home/Desktop/")));

    // A slider move updates its label at once and writes the value as text into the settings
    // store.
    rate->setValue(-4);
    EXPECT_EQ(child<QLabel>("lblSpeed")->text(), "Speech Rate = -4");
    EXPECT_EQ(store().read("Speech Rate", 0), "-4");

    // Choosing the original file's folder unchecks Option3 and disables Frame5.
    child<QRadioButton>("Option4")->click();
    EXPECT_FALSE(child<QRadioButton>("Option3")->isChecked());
    EXPECT_FALSE(child<QGroupBox>("Frame5")->isEnabled());
    child<QRadioButton>("Option4")->click();  // clicking the selected one keeps it selected
    EXPECT_TRUE(child<QRadioButton>("Option4")->isChecked());

    // While saving is in progress, a volume change is undone back to 20 and explained through the
    // host.
    model->form.setSavingInProgress(true);
    volume->setValue(90);
    EXPECT_EQ(volume->value(), 20);
    EXPECT_EQ(host.messages.last(), "You can not adjust because file is being saved now.");
    model->form.setSavingInProgress(false);

    // Edits to the folder field are stored as typed.
    child<QLineEdit>("Text1")->setText(QStringLiteral("/srv/audio/"));
    EXPECT_EQ(store().read("Output Folder", ""), "/srv/audio/");
}

TEST_F(Form1Test, TheHourglassStaysWhateverThePointerPasses) {
    // The hourglass is an application-wide override cursor, so it holds over every widget the
    // pointer crosses; turning it off removes the override entirely.
    model->form.setHourglass(true);
    ASSERT_NE(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    model->form.setHourglass(false);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(Form1Test, TheAdviceAndVoiceButtonsGoThroughTheHost) {
    child<QPushButton>("PushButton11")->click();
    EXPECT_TRUE(host.messages.last().startsWith("Most Windows software"));
    // The queued answers are used in order by the questions the buttons ask, and exactly one web
    // address is expected to be opened.
    host.yesNoAnswers = {true, false};
    child<QPushButton>("PushButton6")->click();
    child<QPushButton>("PushButton10")->click();
    EXPECT_EQ(host.openedUrls, QStringList{"https://duckduckgo.com/?q=espeak%20ng%20voices"});
    // The refresh ends with a message starting with "Done.".
    child<QPushButton>("PushButton8")->click();
    EXPECT_TRUE(host.messages.last().startsWith("Done.\r\rList has been refreshed"));
}

}  // namespace
}  // namespace pv

namespace pv {
namespace {

TEST_F(Form1Test, StartConvertingTurnsTheListIntoMp3FilesWithProgressOnTheBar) {
    const QString doc = path(QStringLiteral("in/story.djvu"));
    QDir().mkpath(path(QStringLiteral("in")));
    test::MakeDjvu(doc, {QStringLiteral("Once upon a time, a window spoke.")});
    model->documents.add(doc);
    child<QLineEdit>("Text1")->setText(makeFolder(QStringLiteral("out")));
    QStringList shown;
    QProgressBar* bar = child<QProgressBar>("ProgressBar1");
    // Each change of the progress text records the bar's format, so the passing "Processing:"
    // caption can still be seen after the conversion returns.
    QObject::connect(&model->progress, &ProgressModel::textChanged,
                     [&] { shown << bar->format(); });
    // The click runs the whole conversion before it returns: the MP3 lands in the output folder
    // named after the document, the bar goes back to its caption and "Done." is shown.
    child<QPushButton>("PushButton2")->click();
    EXPECT_TRUE(QFile::exists(path(QStringLiteral("out/story.mp3"))));
    EXPECT_TRUE(shown.contains("Processing: story.djvu"));
    EXPECT_EQ(bar->format(), "Progress Bar");
    EXPECT_EQ(host.messages.last(), "Done.");
}

TEST_F(Form1Test, ThePauseWindowHidesTheMainWindowUntilItCloses) {
    form->show();
    // The pause window is then found among the top-level widgets by its object name.
    child<QPushButton>("PushButton9")->click();
    QWidget* form2 = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->objectName() == "Form2") {
            form2 = w;
        }
    }
    ASSERT_NE(form2, nullptr);
    EXPECT_TRUE(form2->isVisible());
    EXPECT_FALSE(form->isVisible());
    // Closing the pause window shows the main window again.
    form2->close();
    EXPECT_TRUE(form->isVisible());
}

TEST_F(Form1Test, ClosingTheMainWindowEndsTheProgram) {
    form->show();
    EXPECT_FALSE(ExitRequested());
    form->close();
    EXPECT_TRUE(ExitRequested());
    // Any further pump would end this process, as it ends the program.
}

}  // namespace
}  // namespace pv
