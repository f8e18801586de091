// The main window during a run: what the list, Start, Stop and the bar do while it converts.
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>
#include <algorithm>

#include "gui/document_list_view.h"
#include "gui/main_window_fixture.h"
#include "gui/progress_bar_view.h"
#include "gui/run_status_label.h"
#include "library/sample_files.h"

namespace pv {
namespace {

class MainWindowRunTest : public test::MainWindowFixture {
  protected:
    // Documents `names` in "in/", each one page of `text`; the results go to "out/".
    QStringList documentsOf(const QStringList& names, const QString& text) {
        QStringList docs;
        for (const QString& name : names) {
            docs << makeDocument(QStringLiteral("in/") + name, {text});
            session->documents.add(docs.last());
        }
        child<QLineEdit>("outputFolderBox")->setText(makeFolder(QStringLiteral("out")));
        return docs;
    }
    QStringList results() const {
        return QDir(path(QStringLiteral("out"))).entryList(QDir::Files, QDir::Name);
    }
    // Drags the list's entry at `from` onto `to`, one entry at a time.
    void drag(int from, int to) {
        auto* list = child<DocumentListView>("documentList");
        const auto at = [list](int position) {
            return list->visualItemRect(list->topLevelItem(position - 1)).center();
        };
        const auto send = [list](QEvent::Type type, QPoint point, Qt::MouseButtons buttons) {
            const Qt::MouseButton button =
                type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
            QMouseEvent e(type, point, list->viewport()->mapToGlobal(point), button, buttons,
                          Qt::NoModifier);
            QApplication::sendEvent(list->viewport(), &e);
        };
        send(QEvent::MouseButtonPress, at(from), Qt::LeftButton);
        for (int p = from; p != to;) {
            p += to > from ? 1 : -1;
            send(QEvent::MouseMove, at(p), Qt::LeftButton);
        }
        send(QEvent::MouseButtonRelease, at(to), Qt::NoButton);
    }
    QString speakerFile() const {
        return QStringLiteral("speaker-%1-0.pcm").arg(QCoreApplication::applicationPid());
    }
};

// With "Keep the folder structure" on, documents added with a folder go to their folder's place
// below the output folder, so two books of one name both stay; one added alone goes to the
// output folder itself. The choice is stored.
TEST_F(MainWindowRunTest, KeepingTheFolderStructureMirrorsTheAddedFolders) {
    const QString text = QStringLiteral("A short page to speak.");
    makeDocument(QStringLiteral("library/a/book.djvu"), {text});
    makeDocument(QStringLiteral("library/b/c/book.djvu"), {text});
    const QString alone = makeDocument(QStringLiteral("elsewhere/alone.djvu"), {text});
    QCheckBox* keep = child<QCheckBox>("keepFoldersBox");
    EXPECT_EQ(keep->text(), "Keep the folder structure");
    EXPECT_FALSE(keep->isChecked()) << "off by default";
    EXPECT_TRUE(keep->focusPolicy() & Qt::TabFocus);
    keep->click();
    EXPECT_EQ(stored("Keep Folder Structure"), "True");
    host.textAnswers = {QStringLiteral("djvu")};
    host.folderAnswers = {path(QStringLiteral("library"))};
    ASSERT_TRUE(add("addFolderButton"));
    session->documents.add(alone);
    ASSERT_EQ(session->documents.count(), 3);
    const QString out = makeFolder(QStringLiteral("out"));
    child<QLineEdit>("outputFolderBox")->setText(out);
    ASSERT_TRUE(convert());
    for (const char* made : {"a/book.mp3", "b/c/book.mp3", "alone.mp3"}) {
        EXPECT_TRUE(QFileInfo(out + u'/' + QString::fromLatin1(made)).isFile()) << made;
    }
    EXPECT_EQ(results(), QStringList{"alone.mp3"});

    // Off, the same list goes into the output folder alone, the second book renamed.
    keep->click();
    EXPECT_EQ(stored("Keep Folder Structure"), "False");
    QDir(out).removeRecursively();
    makeFolder(QStringLiteral("out"));
    ASSERT_TRUE(convert());
    EXPECT_EQ(results().size(), 3) << results().join(' ').toStdString();
    EXPECT_FALSE(QFileInfo::exists(out + QStringLiteral("/a")));
}

TEST_F(MainWindowRunTest, ARunConvertsTheListAsItStoodAndTheListStaysPut) {
    const QStringList docs =
        documentsOf({"a.djvu", "b.djvu", "c.djvu"}, QStringLiteral("A short page to speak."));
    form->show();
    QPushButton* start = child<QPushButton>("startButton");
    bool edited = false;
    const auto editWhileConverting = [&] {
        if (edited || !session->state.converting()) {
            return;
        }
        edited = true;
        EXPECT_FALSE(start->isEnabled()) << "a second start cannot be pressed";
        EXPECT_TRUE(child<QPushButton>("stopButton")->isEnabled());
        for (const char* refused :
             {"addFilesButton", "addFolderButton", "samplesButton", "clearButton"}) {
            EXPECT_FALSE(child<QPushButton>(refused)->isEnabled()) << refused << " looks usable";
        }
        drag(3, 1);
        child<QPushButton>("clearButton")->click();
        session->documents.select(1);
        QTest::keyClick(child<DocumentListView>("documentList"), Qt::Key_Delete);
        session->documents.add(makeDocument(QStringLiteral("in/d.djvu"), {"Added late."}));
    };
    // The run is over while its "Done." box is open: Start may be pressed again, Stop not.
    bool doneShownIdle = false;
    host.onMessage = [&](const QString& text) {
        if (text.startsWith(QStringLiteral("Done."))) {
            doneShownIdle = !session->state.converting() && start->isEnabled() &&
                            !child<QPushButton>("stopButton")->isEnabled() &&
                            child<QPushButton>("clearButton")->isEnabled();
        }
    };
    ASSERT_TRUE(convert(editWhileConverting));
    ASSERT_TRUE(edited);
    EXPECT_TRUE(doneShownIdle) << "Start and Stop said the run was still on behind its box";
    EXPECT_EQ(session->documents.entries(), docs + QStringList{path("in/d.djvu")});
    EXPECT_EQ(results(), (QStringList{"a.mp3", "b.mp3", "c.mp3"}));
    EXPECT_TRUE(host.messages.last().startsWith("Done.")) << host.messages.last().toStdString();
    EXPECT_TRUE(start->isEnabled());
    EXPECT_FALSE(child<QPushButton>("stopButton")->isEnabled());
    drag(3, 1);
    EXPECT_EQ(session->documents.textAt(1), docs[2]) << "after the run the list moves again";
}

TEST_F(MainWindowRunTest, StopEndsTheRunKeepsWhatWasMadeAndSaysWhatWasNot) {
    QString page;
    for (int i = 0; i < 12; ++i) {
        page += QStringLiteral("This sentence keeps the engine busy for a while.\n");
    }
    documentsOf({"a.djvu"}, QStringLiteral("A short page."));
    for (const char* name : {"b.djvu", "c.djvu"}) {
        session->documents.add(
            makeDocument(QStringLiteral("in/") + QString::fromLatin1(name), {page, page}));
    }
    form->show();
    QApplication::setActiveWindow(form.get());
    bool stopped = false;
    ASSERT_TRUE(convert([&] {
        if (!stopped && session->progress.documentNumber() == 2 &&
            !workFile(speakerFile()).isEmpty()) {
            stopped = true;
            QTest::keyClick(form.get(), Qt::Key_Escape);
        }
    }));
    ASSERT_TRUE(stopped);
    EXPECT_FALSE(session->state.converting());
    EXPECT_TRUE(form->isVisible()) << "Stop ends the run, not the window";
    EXPECT_EQ(results(), QStringList{"a.mp3"});
    EXPECT_EQ(leftInTemp(), QStringList{});
    EXPECT_EQ(host.messages.last(), "Stopped.\r\n\r\nMP3 files made (kept):\r\n" +
                                        path("out/a.mp3") + "\r\n\r\nNot converted:\r\n" +
                                        path("in/b.djvu") + "\r\n" + path("in/c.djvu"));
}

// One bar for the whole run, never back to 0 between documents, and beside it a line that says
// which document, what the run does with it and the share, cut in its middle to fit, whole in its
// tooltip and accessible name.
TEST_F(MainWindowRunTest, TheBarShowsTheShareOfTheWholeRunAndTheLineBesideItSaysWhatGoesOn) {
    documentsOf({"one.djvu", "two.djvu"},
                QStringLiteral("Two documents, so the bar starts empty and fills once."));
    form->resize(form->minimumSizeHint());
    form->show();
    auto* bar = child<ProgressBarView>("progressBar");
    auto* status = child<RunStatusLabel>("runStatus");
    EXPECT_EQ(status->fullText(), "");
    QList<int> values;
    QObject::connect(&session->progress, &ProgressModel::shareChanged,
                     [&] { values << bar->value(); });
    int atStart = -1;
    QObject::connect(&session->progress, &ProgressModel::documentChanged, [&] {
        if (atStart < 0 && session->progress.documentNumber() == 1) {
            atStart = bar->value();
        }
    });
    QStringList said;
    bool fits = true;
    ASSERT_TRUE(convert([&] {
        const QString text = status->fullText();
        if (!text.isEmpty() && (said.isEmpty() || said.last() != text)) {
            said << text;
            fits = fits &&
                   status->fontMetrics().horizontalAdvance(status->text()) <=
                       status->contentsRect().width() &&
                   status->toolTip() == text && status->accessibleName() == text;
        }
    }));
    EXPECT_EQ(atStart, 0);
    ASSERT_GE(values.size(), 2);
    EXPECT_TRUE(std::is_sorted(values.begin(), values.end() - 1)) << "it only grows";
    EXPECT_EQ(values[values.size() - 2], bar->maximum()) << "full once all is spoken";
    EXPECT_EQ(bar->value(), 0) << "and empty after the run";

    EXPECT_TRUE(fits) << "the line was cut off or its tooltip differed";
    const auto firstAt = [&said](const QString& part) {
        for (int i = 0; i < said.size(); ++i) {
            if (said[i].contains(part)) {
                return i;
            }
        }
        return -1;
    };
    const QString one = QStringLiteral("Document 1 of 2: one.djvu");
    EXPECT_GE(firstAt(one + QString::fromUtf8(" — reading the text")), 0)
        << said.join(u'\n').toStdString();
    EXPECT_GT(firstAt(one + QString::fromUtf8(" — speaking")),
              firstAt(one + QString::fromUtf8(" — reading the text")));
    EXPECT_GT(firstAt(QStringLiteral("Document 2 of 2: two.djvu")),
              firstAt(one + QString::fromUtf8(" — writing the MP3 file")));
    EXPECT_EQ(status->fullText(), "") << "nothing to say after the run";
}

// Adding a folder walks it, reads each document's facts and checks it can be read on a thread of
// its own: the click returns at once with the busy cursor on, the dialogs and the message about a
// page without text still come, a second add meanwhile is refused, and the list takes the books.
TEST_F(MainWindowRunTest, AddingAFolderFindsAndChecksItsBooksOffTheWindowsThread) {
    const QString readable = makeDocument(QStringLiteral("lib/a.djvu"), {"A readable page."});
    const QString blank = makeDocument(QStringLiteral("lib/sub/blank.djvu"), {"-"});
    host.textAnswers = {QStringLiteral("djvu")};
    host.folderAnswers = {path(QStringLiteral("lib"))};
    bool filled = false;
    QObject::connect(form.get(), &MainWindow::listFilled, [&filled] { filled = true; });
    child<QPushButton>("addFolderButton")->click();
    EXPECT_FALSE(filled) << "the click waited for the walk and the checks";
    EXPECT_FALSE(child<QPushButton>("startButton")->isEnabled())
        << "a run would take the list without the books still being added";
    child<QPushButton>("samplesButton")->click();  // refused while the add works
    ASSERT_TRUE(QTest::qWaitFor([&filled] { return filled; }, 600000));
    EXPECT_FALSE(session->state.busy());
    EXPECT_TRUE(child<QPushButton>("startButton")->isEnabled());
    EXPECT_EQ(session->documents.entries(), (QStringList{readable, blank}));
    EXPECT_EQ(session->documents.foundUnder().value(blank), path(QStringLiteral("lib")));
    ASSERT_FALSE(host.messages.isEmpty());
    EXPECT_TRUE(host.messages.last().startsWith(blank + QStringLiteral(" cannot be read.")))
        << host.messages.last().toStdString();
    EXPECT_FALSE(host.messages.contains(OpenSampleFolderQuestion()));
}

}  // namespace
}  // namespace pv
