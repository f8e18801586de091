/*
 * Checks the main window control by control: captions, icons, defaults read back from stored
 * settings, choices written back through `stored`, refusals while a run is on, access keys,
 * accessible names, closing and layout at a small screen, plus one whole conversion. Each TEST_F
 * gets its own fixture SetUp, so every test starts with a new scratch session, a fresh scripted
 * host and a loaded window. Controls are found by object name through `child<>`, which records a
 * failure, without stopping the test, when one is missing. Tests that measure sizes or move focus
 * call show() first, because widths, viewports and focus only settle on a visible window.
 */
#include "gui/main_window.h"

#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSettings>
#include <QSlider>
#include <QTreeWidget>

#include <QCheckBox>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QFontInfo>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>

#include "core/settings_keys.h"
#include "core/settings_store.h"
#include "core/version.h"
#include "gui/accessible_tree.h"
#include "gui/main_window_fixture.h"
#include "session/session.h"
#include "support/scratch.h"
#include "support/scripted_host.h"

namespace pv {
namespace {

// Adds nothing to the fixture; the alias only gives these tests their own suite name.
class MainWindowTest : public test::MainWindowFixture {};

TEST_F(MainWindowTest, HasEveryControlWithItsCaption) {
    EXPECT_EQ(form->windowTitle(), "Pagevoice");
    const QList<QSize> iconSizes = form->windowIcon().availableSizes();
    // Each size must be offered by the icon, and asking for a pixmap at that size must return
    // exactly that size, not a smaller one.
    for (const int size : {16, 32, 48, 256}) {
        EXPECT_TRUE(iconSizes.contains(QSize(size, size))) << size;
        EXPECT_EQ(form->windowIcon().pixmap(size, size).size(), QSize(size, size)) << size;
    }
    const std::pair<const char*, const char*> buttons[] = {
        {"addFilesButton", "Add DjVu File(s)"},
        {"startButton", "Start Converting"},
        {"clearButton", "Clear List"},
        {"addFolderButton", "Add All DjVu File(s) In Folder"},
        {"samplesButton", "Load Sample/Example Files"},
        {"addVoicesButton", "Add Voices"},
        {"browseButton", "..."},
        {"refreshVoicesButton", "Refresh List"},
        {"pausesButton", "Pause Between Options"},
        {"addLanguagesButton", "Add Lang"},
        {"adviceButton", "?"},
        {"previewHelpButton", "Why is this 'Preview' here?"},
    };
    // The captions as they stand, with an underlined access key where it is marked "&".
    const auto shown = [](QString text) { return text.remove(u'&'); };
    // Every listed button must show its caption once the '&' markers are stripped, and must carry
    // the pointing-hand cursor.
    for (const auto& [name, caption] : buttons) {
        QPushButton* b = child<QPushButton>(name);
        EXPECT_EQ(shown(b->text()), caption);
        EXPECT_EQ(b->cursor().shape(), Qt::PointingHandCursor) << name;
    }
    const std::pair<const char*, const char*> frames[] = {
        {"volumeGroup", "Volume Control"},
        {"voiceGroup", "Voice Used"},
        {"conversionGroup", "Conversion Options"},
        {"speedGroup", "Speed of Speech"},
        {"previewGroup", "Preview - Click On File Above"},
        {"saveGroup", "Save Option"},
    };
    // Frames keep the plain arrow cursor, unlike the buttons above.
    for (const auto& [name, caption] : frames) {
        QGroupBox* g = child<QGroupBox>(name);
        EXPECT_EQ(shown(g->title()), caption);
        EXPECT_EQ(g->cursor().shape(), Qt::ArrowCursor);
    }
    const std::pair<const char*, const char*> options[] = {
        {"eachDocumentOption", "Convert each DjVu to one MP3 file"},
        {"allInOneOption", "Convert all DjVus to one MP3 file"},
        {"toFolderOption", "Save results to this folder:"},
        {"besideOriginalOption", "Save results in folder of original file"},
    };
    for (const auto& [name, caption] : options) {
        EXPECT_EQ(shown(child<QRadioButton>(name)->text()), caption);
    }
    QTreeWidget* list = child<QTreeWidget>("documentList");
    EXPECT_EQ(list->columnCount(), 1);
    EXPECT_EQ(list->headerItem()->text(0), "DjVu File(s)");
    // Shown so the list's viewport has its real width; before that the column comparison below
    // would measure an unsized widget.
    form->show();
    EXPECT_EQ(list->columnWidth(0), list->viewport()->width()) << "the column follows the list";
    EXPECT_FALSE(list->horizontalScrollBar()->isVisible());
    EXPECT_EQ(list->toolTip(),
              "Drag and drop files here. Double-click item to remove it. Move | line to right and "
              "out of window to reveal full names.");
    // While idle the bar's format is the plain caption "Progress Bar"; run text reaches it
    // elsewhere.
    EXPECT_EQ(child<QProgressBar>("progressBar")->format(), "Progress Bar");
    EXPECT_TRUE(child<QComboBox>("voiceBox")->count() > 0);
    // Called only for its check: the EXPECT inside child<> fails if the output box is missing.
    child<QLineEdit>("outputFolderBox");
}

TEST_F(MainWindowTest, TheVoiceBoxesOfferAutomaticAndItsTwoFallbacks) {
    QComboBox* voice = child<QComboBox>("voiceBox");
    QComboBox* fallback = child<QComboBox>("fallbackVoiceBox");
    QComboBox* english = child<QComboBox>("englishVoiceBox");
    EXPECT_EQ(voice->itemText(0), "Automatic (the language of each document)");
    EXPECT_EQ(voice->currentIndex(), 0);
    // The fallback box has one entry fewer than the voice box: it does not offer the "Automatic"
    // first entry.
    EXPECT_EQ(fallback->count(), voice->count() - 1);
    EXPECT_EQ(fallback->currentText(), "eSpeak NG English (Great Britain)");
    EXPECT_EQ(english->currentText(), "Flite rms (English, US)");
    for (int i = 0; i < english->count(); ++i) {
        EXPECT_TRUE(english->itemText(i).contains(u"English"))
            << english->itemText(i).toStdString();
    }
    fallback->setCurrentIndex(fallback->findText("eSpeak NG German"));
    english->setCurrentIndex(english->findText("Flite slt (English, US)"));
    voice->setCurrentIndex(voice->findText("eSpeak NG Russian"));
    // What gets stored is an engine:voice key, not the caption chosen, e.g. "eSpeak NG German" is
    // stored as "espeak-ng:gmw/de".
    EXPECT_EQ(stored(keys::kFallbackVoice), "espeak-ng:gmw/de");
    EXPECT_EQ(stored(keys::kPreferredEnglishVoice), "flite:slt");
    EXPECT_EQ(stored(keys::kVoice), "espeak-ng:zle/ru");
}

TEST_F(MainWindowTest, ControlsShowTheRestoredStateAndDriveTheModel) {
    QSlider* volume = child<QSlider>("volumeSlider");
    QSlider* rate = child<QSlider>("rateSlider");
    // Restored defaults: volume 20 on a 0 to 100 scale with steps of 1 and 5, rate 0 on -10 to 10.
    EXPECT_EQ(volume->value(), 20);
    EXPECT_EQ(volume->minimum(), 0);
    EXPECT_EQ(volume->maximum(), 100);
    EXPECT_EQ(rate->minimum(), -10);
    EXPECT_EQ(rate->maximum(), 10);
    EXPECT_EQ(volume->singleStep(), 1);
    EXPECT_EQ(volume->pageStep(), 5);
    EXPECT_EQ(child<QLabel>("volumeLabel")->text(), "Volume Level = 20");
    EXPECT_EQ(child<QLabel>("rateLabel")->text(), "Speech Rate = 0");
    EXPECT_TRUE(child<QRadioButton>("eachDocumentOption")->isChecked());
    EXPECT_TRUE(child<QRadioButton>("toFolderOption")->isChecked());
    EXPECT_TRUE(child<QWidget>("outputFolderRow")->isEnabled());
    EXPECT_EQ(child<QLineEdit>("outputFolderBox")->text(), path(QStringLiteral("home/Desktop/")));

    rate->setValue(-4);
    EXPECT_EQ(child<QLabel>("rateLabel")->text(), "Speech Rate = -4");
    EXPECT_EQ(stored("Speech Rate"), "-4");

    child<QRadioButton>("besideOriginalOption")->click();
    EXPECT_FALSE(child<QRadioButton>("toFolderOption")->isChecked());
    EXPECT_FALSE(child<QWidget>("outputFolderRow")->isEnabled());
    // A checked auto-exclusive radio button stays checked when clicked again.
    child<QRadioButton>("besideOriginalOption")
        ->click();  // clicking the selected one keeps it selected
    EXPECT_TRUE(child<QRadioButton>("besideOriginalOption")->isChecked());

    // While converting, a volume change is refused: the slider is put back to 20 and the host is
    // told why.
    session->state.setConverting(true);
    volume->setValue(90);
    EXPECT_EQ(volume->value(), 20);
    EXPECT_EQ(host.messages.last(), "You can not adjust because file is being saved now.");
    // Back to idle so the output folder edit below is taken.
    session->state.setConverting(false);

    child<QLineEdit>("outputFolderBox")->setText(QStringLiteral("/srv/audio/"));
    EXPECT_EQ(stored("Output Folder"), "/srv/audio/");
}

// A press on a slider's track starts the slider's own repeat timer; the refusal must come once,
// not once per repeat.
TEST_F(MainWindowTest, APressOnASlidersTrackDuringARunIsRefusedOnce) {
    form->show();
    QSlider* volume = child<QSlider>("volumeSlider");
    volume->resize(300, volume->sizeHint().height());
    const int before = volume->value();
    session->state.setConverting(true);
    // Far right on the track, away from the handle; the button stays down, as it does when a
    // refusal box takes the release.
    const QPoint track(volume->width() - 3, volume->height() / 2);
    // Only the press is sent here; the release waits until after the pause, as when a refusal box
    // swallows it.
    QMouseEvent press(QEvent::MouseButtonPress, track, volume->mapToGlobal(track), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(volume, &press);
    // Long past the point where a held press on the track starts repeating.
    QEventLoop wait;
    // A local loop that runs events and timers for 1.5 s, then quits.
    QTimer::singleShot(1500, &wait, &QEventLoop::quit);
    wait.exec();
    EXPECT_EQ(host.messages.count("You can not adjust because file is being saved now."), 1)
        << host.messages.join('|').toStdString();
    // Neither the slider nor the session's volume moved.
    EXPECT_EQ(volume->value(), before);
    EXPECT_EQ(session->volume.value(), before);
    QMouseEvent release(QEvent::MouseButtonRelease, track, volume->mapToGlobal(track),
                        Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    // Releasing and going idle ends the repeat before the next test.
    QApplication::sendEvent(volume, &release);
    session->state.setConverting(false);
}

TEST_F(MainWindowTest, TheTextOptionBoxesShowAndStoreTheirChoice) {
    QCheckBox* furniture = child<QCheckBox>("skipFurnitureBox");
    QCheckBox* contents = child<QCheckBox>("skipContentsBox");
    QCheckBox* finished = child<QCheckBox>("skipFinishedBox");
    EXPECT_EQ(furniture->text().remove(u'&'), "Skip page headers, footers and numbers");
    EXPECT_TRUE(furniture->isChecked()) << "on by default";
    EXPECT_FALSE(contents->isChecked()) << "off by default";
    EXPECT_FALSE(finished->isChecked()) << "off by default";
    // Each click flips one box; each flip is stored as "True" or "False" and also reaches the
    // session's text options.
    furniture->click();
    contents->click();
    finished->click();
    EXPECT_EQ(stored("Skip Page Furniture"), "False");
    EXPECT_EQ(stored("Skip Contents Pages"), "True");
    EXPECT_EQ(stored("Skip Finished Documents"), "True");
    EXPECT_FALSE(session->text.shaping().skipPageFurniture);
    EXPECT_TRUE(session->text.shaping().skipContents);
    EXPECT_TRUE(session->text.skipFinished());

    // The next start shows what was stored.
    MainWindow again(*session);
    // A second window over the same session shows what the first one stored; it is destroyed at
    // the end of the test.
    ASSERT_TRUE(again.load());
    EXPECT_FALSE(again.findChild<QCheckBox*>("skipFurnitureBox")->isChecked());
    EXPECT_TRUE(again.findChild<QCheckBox*>("skipContentsBox")->isChecked());
    EXPECT_TRUE(again.findChild<QCheckBox*>("skipFinishedBox")->isChecked());
}

// The box is the stored "Read Scanned Pages" choice: checked reads pages without text, unchecked
// never does; the command line's choice of the same setting shows in it.
TEST_F(MainWindowTest, TheScannedPagesBoxIsTheStoredChoice) {
    QCheckBox* scans = child<QCheckBox>("readScansBox");
    EXPECT_EQ(scans->text(), "Read scanned pages (OCR)");
    EXPECT_TRUE(scans->isChecked()) << "on by default";
    EXPECT_TRUE(scans->focusPolicy() & Qt::TabFocus);
    scans->click();
    // Unchecked is stored as "never", checked as "pages without text".
    EXPECT_EQ(stored("Read Scanned Pages"), "never");
    EXPECT_EQ(session->text.scanMode(), ScanMode::Never);
    MainWindow again(*session);
    ASSERT_TRUE(again.load());
    EXPECT_FALSE(again.findChild<QCheckBox*>("readScansBox")->isChecked());
    // The second window follows a change made through the first, since both show the same session.
    scans->click();
    EXPECT_EQ(stored("Read Scanned Pages"), "pages without text");
    EXPECT_TRUE(again.findChild<QCheckBox*>("readScansBox")->isChecked());
    // Recognising every page (the command line's "always") is still reading scans.
    session->text.setScanMode(ScanMode::EveryPage);
    EXPECT_TRUE(scans->isChecked());
    EXPECT_EQ(stored("Read Scanned Pages"), "pages without text");
}

TEST_F(MainWindowTest, EvenLoudnessIsOnByDefaultAndTheVolumesQuestionMarkExplainsIt) {
    QCheckBox* even = child<QCheckBox>("evenLoudnessBox");
    EXPECT_EQ(even->text().remove(u'&'), "Even Loudness");
    EXPECT_TRUE(even->isChecked()) << "on by default";
    child<QPushButton>("volumeHelpButton")->click();
    ASSERT_FALSE(host.messages.isEmpty());
    // The explanation names the target loudness and the quieter step.
    EXPECT_TRUE(host.messages.last().contains(QStringLiteral("-19 LUFS")));
    EXPECT_TRUE(host.messages.last().contains(QStringLiteral("6 dB quieter")));
    even->click();
    EXPECT_EQ(stored("Even Loudness"), "False");
    EXPECT_FALSE(session->text.evenLoudness());
    MainWindow again(*session);
    ASSERT_TRUE(again.load());
    EXPECT_FALSE(again.findChild<QCheckBox*>("evenLoudnessBox")->isChecked());
}

TEST_F(MainWindowTest, TheBusyCursorStaysWhateverThePointerPasses) {
    session->state.setBusy(true);
    // Busy sets an application-wide override cursor; idle leaves no override at all, not a
    // different one.
    ASSERT_NE(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    session->state.setBusy(false);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(MainWindowTest, TheAdviceAndVoiceButtonsGoThroughTheHost) {
    child<QPushButton>("adviceButton")->click();
    EXPECT_TRUE(host.messages.last().startsWith("Most desktop software"));
    // The host answers its yes/no questions from this list in order; with one yes and one no, a
    // single link is opened.
    host.yesNoAnswers = {true, false};
    child<QPushButton>("addVoicesButton")->click();
    child<QPushButton>("addLanguagesButton")->click();
    EXPECT_EQ(host.openedUrls, QStringList{"https://duckduckgo.com/?q=espeak%20ng%20voices"});
    child<QPushButton>("refreshVoicesButton")->click();
    EXPECT_TRUE(host.messages.last().startsWith("Done.\r\rList has been refreshed"));
}

}  // namespace
}  // namespace pv

namespace pv {
namespace {

// A whole run over one real document, from the list to an MP3 file in the output folder.
TEST_F(MainWindowTest, StartConvertingTurnsTheListIntoMp3FilesWithProgressOnTheBar) {
    const QString doc = path(QStringLiteral("in/story.djvu"));
    QDir().mkpath(path(QStringLiteral("in")));
    // MakeDjvu writes only the file, so its folder is made first.
    test::MakeDjvu(doc, {QStringLiteral("Once upon a time, a window spoke.")});
    session->documents.add(doc);
    child<QLineEdit>("outputFolderBox")->setText(makeFolder(QStringLiteral("out")));
    QStringList shown;
    QProgressBar* bar = child<QProgressBar>("progressBar");
    // The bar's tooltip holds the run's text (its format stays "Progress Bar"), so each change is
    // recorded from there.
    QObject::connect(&session->progress, &ProgressModel::textChanged,
                     [&] { shown << bar->toolTip(); });
    QPushButton* openFolder = child<QPushButton>("openFolderButton");
    // Disabled until a run has made something.
    EXPECT_FALSE(openFolder->isEnabled()) << "no results yet";
    ASSERT_TRUE(convert());
    // "Open Folder" shows where the results went.
    ASSERT_TRUE(openFolder->isEnabled());
    openFolder->click();
    // The folder, with its trailing slash, is what the host was asked to open.
    EXPECT_EQ(host.openedUrls, QStringList{path(QStringLiteral("out/"))});
    // The machine was kept awake for the run alone, and a window not in front says it ended.
    EXPECT_EQ(host.awake, (QList<bool>{true, false}));
    EXPECT_EQ(host.notifications, QStringList{"Pagevoice: Done: 1 MP3 file made."});
    EXPECT_TRUE(QFile::exists(path(QStringLiteral("out/story.mp3"))));
    EXPECT_TRUE(shown.contains("Processing: story.djvu"));
    EXPECT_EQ(bar->format(), "Progress Bar");
    // The closing message lists each file with the language found, the voice used and its chapter
    // count.
    EXPECT_EQ(host.messages.last(),
              "Done.\r\n\r\nMP3 files made:\r\n" + path(QStringLiteral("out/story.mp3")) +
                  QString::fromUtf8(" — language not recognised, eSpeak NG English (Great "
                                    "Britain) (the fallback voice), no chapters"));
}

// The pause window is found among top-level windows by its object name; while it is open the main
// window is hidden.
TEST_F(MainWindowTest, ThePauseWindowHidesTheMainWindowUntilItCloses) {
    form->show();
    child<QPushButton>("pausesButton")->click();
    QWidget* form2 = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->objectName() == "pauseWindow") {
            form2 = w;
        }
    }
    ASSERT_NE(form2, nullptr);
    EXPECT_TRUE(form2->isVisible());
    EXPECT_FALSE(form->isVisible());
    form2->close();
    EXPECT_TRUE(form->isVisible());
}

TEST_F(MainWindowTest, ClosingTheIdleWindowEndsTheProgram) {
    form->show();
    // Posted at 0 ms so the close happens inside the loop started below.
    QTimer::singleShot(0, form.get(), [this] { form->close(); });
    // Only a window that never ends the loop lets this one fire.
    QTimer::singleShot(60000, [] { QCoreApplication::exit(99); });
    // exec returns 0 only if closing the window ended the loop; the timer's 99 means it never did.
    EXPECT_EQ(QCoreApplication::exec(), 0);
    EXPECT_FALSE(form->isVisible());
    // The last window's close also queued a quit for a loop; the next test's loops are not it.
    QCoreApplication::removePostedEvents(qApp, QEvent::Quit);
}

TEST_F(MainWindowTest, ClosingDuringARunStopsItThenTheWindowCloses) {
    QString page;
    for (int i = 0; i < 12; ++i) {
        page += QStringLiteral("This sentence keeps the engine busy for a while.\n");
    }
    // Four long pages keep the run going long enough for the close to land mid-run.
    const QString doc = makeDocument(QStringLiteral("in/long.djvu"), {page, page, page, page});
    session->documents.add(doc);
    const QString out = makeFolder(QStringLiteral("out"));
    child<QLineEdit>("outputFolderBox")->setText(out);
    form->show();
    bool closed = false;
    // Closed while the speaker program speaks the first group.
    const QString speaking =
        QStringLiteral("speaker-%1-0.pcm").arg(QCoreApplication::applicationPid());
    ASSERT_TRUE(convert([&] {
        // The speaker's work file has content once speaking has begun, so the close comes mid-run.
        if (!closed && !workFile(speaking).isEmpty()) {
            closed = true;
            // The close event is refused and the window stays; the run is stopped first.
            EXPECT_FALSE(form->close()) << "the window stays until the run has unwound";
            EXPECT_TRUE(form->isVisible());
        }
    }));
    ASSERT_TRUE(closed);
    // After the run unwound, the window closed itself and remembers it was closing.
    EXPECT_TRUE(form->closingAfterRun());
    EXPECT_FALSE(form->isVisible());
    EXPECT_FALSE(session->state.converting());
    // No partial MP3 is left, the temp folder is empty and no "Done." was shown.
    EXPECT_FALSE(QFile::exists(out + QStringLiteral("/long.mp3")));
    EXPECT_EQ(leftInTemp(), QStringList{});
    EXPECT_FALSE(host.messages.contains("Done."));
}

// A button without a key of its own is reached with Tab; no two share a key.
TEST_F(MainWindowTest, EveryButtonAndChoiceHasItsOwnAccessKeyOrATabStop) {
    QHash<QChar, QString> keys;
    const auto check = [&](const QString& name, const QString& text, bool tabStop) {
        // Short captions such as "?" and "..." are skipped.
        if (text.size() <= 3) {
            return;  // "?" and "..." sit beside what they serve
        }
        const qsizetype amp = text.indexOf(u'&');
        if (amp < 0) {
            EXPECT_TRUE(tabStop) << name.toStdString() << " has no access key and no Tab stop";
            return;
        }
        // The key is the letter after the first '&', lowercased; e.g. "&Start" gives 's', and a
        // second 's' fails with both names.
        const QChar key = text[amp + 1].toLower();
        EXPECT_FALSE(keys.contains(key))
            << name.toStdString() << " and " << keys.value(key).toStdString() << " share Alt+"
            << QString(key).toStdString();
        keys.insert(key, name);
    };
    for (QAbstractButton* b : form->findChildren<QAbstractButton*>()) {
        // Only visible buttons with text; a button with no '&' must at least be reachable by Tab.
        if (b->isVisibleTo(form.get()) && !b->text().isEmpty()) {
            check(b->objectName(), b->text(), (b->focusPolicy() & Qt::TabFocus) != 0);
        }
    }
    for (QMenu* menu : form->findChildren<QMenu*>()) {
        // Menus have no Tab stop here, so a menu title without '&' fails.
        check(menu->objectName(), menu->title(), false);
    }
    // Frames and labels that carry a key share the same letters.
    for (QGroupBox* g : form->findChildren<QGroupBox*>()) {
        if (g->title().contains(u'&')) {
            check(g->objectName(), g->title(), false);
        }
    }
    for (QLabel* l : form->findChildren<QLabel*>()) {
        if (l->text().contains(u'&')) {
            // Labels are reported by their text.
            check(l->text(), l->text(), false);
        }
    }
    // At least 15 distinct keys must have been collected.
    EXPECT_GE(keys.size(), 15);
}

TEST_F(MainWindowTest, DeleteRemovesTheSelectedEntryExceptDuringARun) {
    for (const char* name : {"a.djvu", "b.djvu", "c.djvu"}) {
        session->documents.add(path(QString::fromLatin1(name)));
    }
    QTreeWidget* list = child<QTreeWidget>("documentList");
    const auto press = [list](Qt::Key key) {
        QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(list, &down);
    };
    // Entries are counted from 1: select(2) marks "b.djvu", which Delete removes.
    session->documents.select(2);
    press(Qt::Key_Delete);
    EXPECT_EQ(session->documents.entries(), (QStringList{path("a.djvu"), path("c.djvu")}));

    session->documents.select(1);
    // While busy, Delete is ignored even with an entry selected.
    session->state.setBusy(true);
    press(Qt::Key_Delete);
    EXPECT_EQ(session->documents.count(), 2) << "a tool is running: nothing goes";
    session->state.setBusy(false);
    // Backspace removes like Delete; entry 1, "a.djvu", is still selected, leaving only "c.djvu".
    press(Qt::Key_Backspace);
    EXPECT_EQ(session->documents.entries(), QStringList{path("c.djvu")});
    press(Qt::Key_Down);
    EXPECT_EQ(session->documents.count(), 1) << "other keys move, they do not remove";
}

TEST_F(MainWindowTest, EveryControlHasANameAndTheOptionsAreTwoExclusiveGroups) {
    form->show();
    // test::PoorlyNamed must find nothing in the shown window.
    EXPECT_EQ(test::PoorlyNamed(form.get()), QStringList());

    // Announced as radio buttons, each pair a group of its own.
    const std::pair<const char*, const char*> pairs[] = {
        {"eachDocumentOption", "allInOneOption"}, {"toFolderOption", "besideOriginalOption"}};
    for (const auto& [first, second] : pairs) {
        QRadioButton* a = child<QRadioButton>(first);
        QRadioButton* b = child<QRadioButton>(second);
        EXPECT_EQ(QAccessible::queryAccessibleInterface(a)->role(), QAccessible::RadioButton);
        EXPECT_TRUE(a->autoExclusive() && b->autoExclusive());
        // Auto-exclusivity groups siblings, so each pair must share a parent.
        EXPECT_EQ(a->parentWidget(), b->parentWidget()) << first;
        a->click();
        EXPECT_TRUE(a->isChecked());
        EXPECT_FALSE(b->isChecked());
        b->click();
        EXPECT_FALSE(a->isChecked()) << first;
        EXPECT_TRUE(b->isChecked()) << second;
    }
    // The two pairs sit under different parents, so choosing in one never clears the other.
    EXPECT_NE(child<QRadioButton>("eachDocumentOption")->parentWidget(),
              child<QRadioButton>("toFolderOption")->parentWidget());
    // A pair stored with neither chosen shows neither, as before.
    session->output.setSelected(OutputOptions::BesideOriginal, false);
    EXPECT_FALSE(child<QRadioButton>("besideOriginalOption")->isChecked());
    EXPECT_FALSE(child<QRadioButton>("toFolderOption")->isChecked());
}

TEST_F(MainWindowTest, AccessKeysReachTheSlidersAndTheVoiceLists) {
    form->show();
    // Alt shortcuts are only delivered to the active window.
    QApplication::setActiveWindow(form.get());
    // A frame's or a label's key moves to the control it names.
    const std::pair<Qt::Key, const char*> reached[] = {{Qt::Key_M, "volumeSlider"},
                                                       {Qt::Key_D, "rateSlider"},
                                                       {Qt::Key_O, "voiceBox"},
                                                       {Qt::Key_K, "fallbackVoiceBox"},
                                                       {Qt::Key_E, "englishVoiceBox"}};
    for (const auto& [key, name] : reached) {
        // Each Alt+letter, set on a frame or label, must leave focus on the control it names.
        QTest::keyClick(form.get(), key, Qt::AltModifier);
        ASSERT_NE(QApplication::focusWidget(), nullptr) << name;
        EXPECT_EQ(QApplication::focusWidget()->objectName(), name);
    }
}

TEST_F(MainWindowTest, HelpAboutShowsTheVersion) {
    QAction* about = form->findChild<QAction*>("aboutAction");
    ASSERT_NE(about, nullptr);
    about->trigger();
    ASSERT_FALSE(host.messages.isEmpty());
    EXPECT_TRUE(host.messages.last().startsWith("Pagevoice " + QString::fromLatin1(kVersion)))
        << host.messages.last().toStdString();
    // kVersion must be three dot-separated numbers, e.g. "1.2.3".
    EXPECT_TRUE(QString::fromLatin1(kVersion).contains(QRegularExpression("^\\d+\\.\\d+\\.\\d+$")));
}

TEST_F(MainWindowTest, FitsA1280By800ScreenAt150PercentAndShowsLongProgressInATooltip) {
    // The test's own font, so the relation holds whatever fonts the machine has.
    const QFont font(QStringLiteral("DejaVu Sans"), 10);
    // Fails when the font is absent, since another family would change every size measured below.
    ASSERT_EQ(QFontInfo(font).family(), "DejaVu Sans") << "the install script installs it";
    form->setFont(font);
    QApplication::processEvents();  // the layouts take the font
    // 1280 × 800 device pixels at 150 % are 853 × 533 logical ones; leave room for a panel and
    // the title bar.
    const QSize least = form->minimumSizeHint().expandedTo(form->minimumSize());
    // 1280 * 2 / 3 is 853 in integer division.
    EXPECT_LE(least.width(), 1280 * 2 / 3) << least.width();
    // 800 minus 48 for a panel and 40 for a title bar leaves 712, and 712 * 2 / 3 is 474.
    EXPECT_LE(least.height(), (800 - 48 - 40) * 2 / 3) << least.height();

    // At that size nothing is cut: every control lies inside the window, or whole inside the
    // column of choices, which scrolls up and down but never sideways; none is narrower than its
    // caption needs.
    for (int i = 1; i <= 6; ++i) {
        // Six entries, so the five-row check below has rows to measure; the files need not exist.
        session->documents.add(QStringLiteral("/books/volume %1.djvu").arg(i));
    }
    form->show();
    form->resize(least);
    QApplication::processEvents();
    auto* options = child<QScrollArea>("optionsArea");
    QWidget* panel = options->widget();
    EXPECT_TRUE(
        form->rect().contains(QRect(options->mapTo(form.get(), QPoint(0, 0)), options->size())));
    EXPECT_LE(panel->width(), options->viewport()->width()) << "the choices scroll sideways";
    for (QWidget* w : form->findChildren<QWidget*>()) {
        if (!w->isVisible() || w->isWindow() || qobject_cast<QAbstractButton*>(w) == nullptr) {
            continue;
        }
        // Buttons in the scrolling options panel are measured against the panel, all others
        // against the window.
        QWidget* within = panel->isAncestorOf(w) ? panel : static_cast<QWidget*>(form.get());
        EXPECT_TRUE(within->rect().contains(QRect(w->mapTo(within, QPoint(0, 0)), w->size())))
            << w->objectName().toStdString();
        // A button may be capped by its maximum width, so the smaller of that and its minimum hint
        // is the floor.
        EXPECT_GE(w->width(), std::min(w->minimumSizeHint().width(), w->maximumWidth()))
            << w->objectName().toStdString();
    }
    // The list keeps five rows in sight.
    auto* list = child<QTreeWidget>("documentList");
    // Five rows, each as tall as the first entry's row.
    EXPECT_GE(list->viewport()->height(), 5 * list->visualItemRect(list->topLevelItem(0)).height());
    // Each voice name is whole in its box, or cut with "…" and whole in its accessible name.
    for (const char* name : {"voiceBox", "fallbackVoiceBox", "englishVoiceBox"}) {
        auto* box = child<QComboBox>(name);
        for (int i = 0; i < box->count(); ++i) {
            box->setCurrentIndex(i);
            // The whole voice name is always in the accessible name and starts the tooltip, even
            // when the box shows it cut.
            EXPECT_TRUE(box->accessibleName().endsWith(box->currentText())) << name;
            EXPECT_TRUE(box->toolTip().startsWith(box->currentText())) << name;
        }
    }

    QProgressBar* bar = child<QProgressBar>("progressBar");
    const QString long_ =
        "Processing file 12 of 240.. Please do not click on anything.. 4, Please wait.. 1100";
    form->setFont(QFont(QStringLiteral("DejaVu Sans"), 10));
    form->show();
    // Resized to its minimum before the text is set, so the bar has its narrowest width.
    form->resize(form->minimumSizeHint());
    QApplication::processEvents();
    session->progress.setText(long_);
    EXPECT_EQ(bar->toolTip(), long_);
    // The text fits within the bar, cut with "…" when it must be.
    const QString shown = QString(bar->format()).replace(QStringLiteral("%%"), QStringLiteral("%"));
    EXPECT_LE(bar->fontMetrics().horizontalAdvance(shown), bar->width());
    // Either the whole text fits or it ends with an ellipsis.
    EXPECT_TRUE(shown == long_ || shown.endsWith(QChar(u'…'))) << shown.toStdString();
    // The tooltip follows each new text, including the idle caption.
    session->progress.setText(QStringLiteral("Progress Bar"));
    EXPECT_EQ(bar->toolTip(), "Progress Bar");
}

}  // namespace
}  // namespace pv
