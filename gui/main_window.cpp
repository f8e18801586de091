/*
 * Builds the main window's controls, wires them both ways to the session's objects, and runs a
 * conversion from start through stop to its end. A control writes into a session object through
 * its handler, and the object's changed signal calls a show method that sets the controls under
 * QSignalBlocker, so the echo is not written back. Adds go through a ListFilling object off the
 * window's thread, and a run is a ConversionJob held in job_ until its finished signal. Closing
 * during a run only asks it to stop; conversionEnded closes the window again once the run has
 * unwound.
 */
#include "gui/main_window.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QThread>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "audio/even_loudness.h"
#include "conversion/stopped_message.h"
#include "core/contact.h"
#include "core/file_probe.h"
#include "core/path_utils.h"
#include "core/procedure.h"
#include "core/version.h"
#include "gui/accessible_names.h"
#include "gui/app_icon.h"
#include "gui/document_list_view.h"
#include "library/document_adding.h"
#include "library/list_editing.h"
#include "library/list_filling.h"
#include "library/sample_files.h"
#include "session/session.h"
#include "session/start_up.h"

#include "gui/pause_window.h"
#include "gui/progress_bar_view.h"
#include "gui/step_slider.h"
#include "gui/voice_box.h"

namespace pv {

MainWindow::MainWindow(Session& session, QWidget* parent)
    : QWidget(parent),
      session_(session),
      pauses_(session.store, session.host),
      handCursor_(Qt::PointingHandCursor) {
    setObjectName(QStringLiteral("mainWindow"));
    buildControls();
    bindSession();
    NameInnerParts(this);
    // The pause window is a child of this one and is made only after the controls exist and are
    // wired.
    pauseWindow_ = std::make_unique<PauseWindow>(pauses_, this);
    // onPushButton finds buttons by object name, so these calls work only once the controls carry
    // those names.
    onPushButton("startButton", [this] { startConversion(); });
    onPushButton("stopButton", [this] { stopConversion(); });
    onPushButton("openFolderButton", [this] { session_.host.openUrl(resultsFolder_); });
    // Escape calls stopConversion, which returns at once when no run is under way, so outside a
    // run the key does nothing.
    auto* stop = new QAction(this);
    stop->setShortcut(Qt::Key_Escape);
    connect(stop, &QAction::triggered, this, &MainWindow::stopConversion);
    addAction(stop);
    // Ctrl+Q closes the window, as desktop programs here do.
    auto* quit = new QAction(this);
    quit->setShortcut(QKeySequence::Quit);
    connect(quit, &QAction::triggered, this, &QWidget::close);
    addAction(quit);
    onPushButton("pausesButton", [this] {
        Procedure proc(session_.host, ReportLocation::OpenPauseWindow);
        proc.step([&] { pauseWindow_->open(); });
    });
}

MainWindow::~MainWindow() {
    // What still works (a run, a preview) ends as the window goes; it no longer shows here.
    session_.state.disconnect(this);
    // showBusyCursor(true) pushed an application-wide wait cursor; without this restore it would
    // outlast the window.
    if (session_.state.busy()) {
        QApplication::restoreOverrideCursor();
    }
}

QPushButton* MainWindow::button(const char* objectName, const QString& caption) {
    auto* b = new QPushButton(caption);
    b->setObjectName(QString::fromLatin1(objectName));
    // handCursor_ may be replaced in load, which then sets the new cursor on every button again.
    b->setCursor(handCursor_);
    return b;
}

QGroupBox* MainWindow::frame(const char* objectName, const QString& caption) {
    auto* g = new QGroupBox(caption);
    g->setObjectName(QString::fromLatin1(objectName));
    g->setCursor(Qt::ArrowCursor);
    return g;
}

QString AboutText() {
    return QString::fromLatin1(kApplicationTitle) + u' ' + QString::fromLatin1(kVersion) +
           QStringLiteral(
               "\r\n\r\nTurns DjVu books into spoken-word MP3 audiobooks with the "
               "eSpeak NG and Flite speech engines.\r\n\r\n") +
           QString::fromLatin1(kMakerWebSite);
}

void MainWindow::onPushButton(const char* objectName, std::function<void()> handler) {
    // If no child button has that name, findChild gives null and Qt refuses the connection with a
    // warning, so the handler never runs.
    auto* b = findChild<QPushButton*>(QString::fromLatin1(objectName));
    connect(b, &QPushButton::clicked, this, [handler = std::move(handler)] { handler(); });
}

void MainWindow::bindSlider(StepSlider* slider, QLabel* label, SpeechSlider& model) {
    // One refusal a press during a run, however long the button stays down.
    slider->setPressRefusal([this, &model] {
        if (!session_.state.converting()) {
            return false;
        }
        model.refuseChange();
        return true;
    });
    // The model is captured by reference and must outlive these connections; it lives in the
    // session, which the window only refers to.
    connect(slider, &QSlider::valueChanged, this, [&model](int v) { model.change(v); });
    connect(&model, &SpeechSlider::valueChanged, slider, [slider](int v) {
        // Without the blocker, setting the slider would emit valueChanged and call model.change
        // with the value it just reported.
        const QSignalBlocker quiet(slider);
        slider->setValue(v);
    });
    connect(&model, &SpeechSlider::labelChanged, label, &QLabel::setText);
    // Shows the stored value at start without passing it back into the model as a change.
    const QSignalBlocker quiet(slider);
    slider->setValue(model.value());
}

void MainWindow::bindSession() {
    Session& m = session_;
    bindSlider(volumeSlider_, volumeLabel_, m.volume);
    bindSlider(rateSlider_, rateLabel_, m.rate);

    for (int i = 0; i < 4; ++i) {
        // Radio button i stands for option i + 1, so options_[0] is option 1 and options_[3] is
        // option 4; showOutputOptions uses the same mapping, and the two must change together.
        const auto option = static_cast<OutputOptions::Option>(i + 1);
        connect(options_[i], &QRadioButton::clicked, this,
                [this, option] { session_.output.click(option); });
    }
    connect(outputFolderBox_, &QLineEdit::textChanged, this,
            [this](const QString& t) { session_.output.setOutputFolder(t); });
    connect(keepFoldersBox_, &QCheckBox::toggled, this,
            [this](bool on) { session_.output.setKeepFolderStructure(on); });
    connect(&m.output, &OutputOptions::changed, this, &MainWindow::showOutputOptions);
    onPushButton("browseButton", [this] { session_.output.browseForOutputFolder(); });
    onPushButton("adviceButton", [this] { session_.output.showMultitaskingAdvice(); });

    connect(&m.voices, &VoiceList::changed, this, [this] {
        // Clearing and refilling would otherwise emit currentIndexChanged and write index -1 or 0
        // into the session's choice.
        const QSignalBlocker quiet(voiceBox_);
        voiceBox_->clear();
        voiceBox_->addItems(session_.voices.items());
        voiceBox_->setCurrentIndex(session_.voices.index());
        voiceBox_->showChoice();
        // The fallback and English boxes are filled from VoiceInfo display names, not from the
        // items list the main box takes.
        const auto fill = [](VoiceBox* box, const QList<VoiceInfo>& voices, int index) {
            const QSignalBlocker quiet(box);
            box->clear();
            for (const VoiceInfo& voice : voices) {
                box->addItem(voice.displayName);
            }
            box->setCurrentIndex(index);
            box->showChoice();
        };
        fill(fallbackVoiceBox_, session_.voices.voices(), session_.voices.fallbackIndex());
        fill(englishVoiceBox_, session_.voices.englishVoices(),
             session_.voices.preferredEnglishIndex());
    });
    connect(voiceBox_, &QComboBox::currentIndexChanged, this,
            [this](int index) { session_.voices.select(index); });
    connect(fallbackVoiceBox_, &QComboBox::currentIndexChanged, this,
            [this](int index) { session_.voices.selectFallback(index); });
    connect(englishVoiceBox_, &QComboBox::currentIndexChanged, this,
            [this](int index) { session_.voices.selectPreferredEnglish(index); });
    onPushButton("refreshVoicesButton", [this] { session_.voices.refresh(); });
    onPushButton("addVoicesButton", [this] { session_.voices.addVoices(); });
    onPushButton("addLanguagesButton", [this] { session_.voices.addLanguages(); });

    connect(&m.state, &RunState::convertingChanged, this, &MainWindow::showRunning);

    connect(&m.preview, &PreviewText::textChanged, previewBox_, &QPlainTextEdit::setPlainText);
    bindListButtons();
    Session& s = session_;
    onPushButton("previewHelpButton", [&s] { ExplainPreview(s.host); });
    ConnectListView(*documentList_, s, *filling_);
    connect(&m.state, &RunState::busyChanged, this, &MainWindow::showBusyCursor);
    connect(skipFurnitureBox_, &QCheckBox::toggled, this,
            [this](bool on) { session_.text.setSkipPageFurniture(on); });
    connect(skipContentsBox_, &QCheckBox::toggled, this,
            [this](bool on) { session_.text.setSkipContents(on); });
    connect(skipFinishedBox_, &QCheckBox::toggled, this,
            [this](bool on) { session_.text.setSkipFinished(on); });
    connect(evenLoudnessBox_, &QCheckBox::toggled, this,
            [this](bool on) { session_.text.setEvenLoudness(on); });
    // Only two modes are written from here; showTextOptions checks the box for any mode but Never.
    connect(readScansBox_, &QCheckBox::toggled, this, [this](bool on) {
        session_.text.setScanMode(on ? ScanMode::PagesWithoutText : ScanMode::Never);
    });
    onPushButton("volumeHelpButton", [this] { session_.host.message(VolumeHelpText()); });
    connect(&m.text, &TextOptions::changed, this, &MainWindow::showTextOptions);
    // Shows the stored settings once, before any changed signal has come.
    showTextOptions();
    showOutputOptions();
}

void MainWindow::bindListButtons() {
    Session& s = session_;
    // The adds find and check their documents on a thread of their own; the list takes them at
    // the end.
    filling_ = std::make_unique<ListFilling>(s.documents, s.host, s.state);
    connect(filling_.get(), &ListFilling::finished, this, &MainWindow::listFilled);
    // A run takes the list as it stands: not while documents are still being added to it.
    connect(filling_.get(), &ListFilling::busyChanged, this, [this](bool on) {
        findChild<QPushButton*>(QStringLiteral("startButton"))
            ->setEnabled(!on && !session_.state.converting());
    });
    onPushButton("addFilesButton", [this, &s] {
        filling_->start(
            [&s](DocumentList& copy, Host& host, RunState& state, const StopRequest& stop) {
                AddChosenFiles(copy, host, state, s.readability, &stop);
            });
    });
    // Clear runs at once on the window's thread rather than through filling_.
    onPushButton("clearButton", [&s] { ClearList(s.documents, s.host, s.state); });
    onPushButton("addFolderButton", [this, &s] {
        filling_->start(
            [&s](DocumentList& copy, Host& host, RunState& state, const StopRequest& stop) {
                AddFolderFiles(copy, host, s.store, state, s.readability, &stop);
            });
    });
    onPushButton("samplesButton", [this, &s] {
        filling_->start(
            [&s](DocumentList& copy, Host& host, RunState& state, const StopRequest& stop) {
                LoadSamplesAndCheck(copy, host, s.store, s.paths.programFolder, state,
                                    s.readability, &stop);
            });
    });
}

void MainWindow::showOutputOptions() {
    const OutputOptions& out = session_.output;
    for (int i = 0; i < 4; ++i) {
        // Stored settings may leave a pair with neither chosen, which an exclusive pair refuses.
        const QSignalBlocker quiet(options_[i]);
        // An exclusive button cannot be unchecked by setChecked(false), so exclusivity is lifted
        // while the stored state is set.
        options_[i]->setAutoExclusive(false);
        options_[i]->setChecked(out.selected(static_cast<OutputOptions::Option>(i + 1)));
        options_[i]->setAutoExclusive(true);
    }
    // setText on an unchanged box would move the cursor to the end while the user types; comparing
    // first leaves it where it is.
    if (outputFolderBox_->text() != out.outputFolder()) {
        const QSignalBlocker quiet(outputFolderBox_);
        outputFolderBox_->setText(out.outputFolder());
    }
    // The folder row and the keep-structure box are enabled by the same rule, so both grey out
    // together.
    outputFolderRow_->setEnabled(out.folderBoxEnabled());
    const QSignalBlocker quiet(keepFoldersBox_);
    keepFoldersBox_->setChecked(out.keepFolderStructure());
    keepFoldersBox_->setEnabled(out.folderBoxEnabled());
}

void MainWindow::showTextOptions() {
    const TextShaping& shaping = session_.text.shaping();
    // With all five blocked, setting the boxes does not emit toggled and call the setters that led
    // here.
    const QSignalBlocker quietFurniture(skipFurnitureBox_);
    const QSignalBlocker quietContents(skipContentsBox_);
    const QSignalBlocker quietFinished(skipFinishedBox_);
    const QSignalBlocker quietLoudness(evenLoudnessBox_);
    const QSignalBlocker quietScans(readScansBox_);
    skipFurnitureBox_->setChecked(shaping.skipPageFurniture);
    skipContentsBox_->setChecked(shaping.skipContents);
    skipFinishedBox_->setChecked(session_.text.skipFinished());
    evenLoudnessBox_->setChecked(session_.text.evenLoudness());
    readScansBox_->setChecked(session_.text.scanMode() != ScanMode::Never);
}

void MainWindow::showRunning(bool on) {
    // A second start cannot be pressed during a run; Stop only then. The run converts the list
    // as it stood, so what would change the list looks as refused as it is.
    findChild<QPushButton*>(QStringLiteral("startButton"))->setEnabled(!on);
    findChild<QPushButton*>(QStringLiteral("stopButton"))->setEnabled(on);
    // Clear is greyed with the adds because the run converts a list snapshot taken when it
    // started.
    for (const char* name : {"addFilesButton", "addFolderButton", "samplesButton", "clearButton"}) {
        findChild<QPushButton*>(QString::fromLatin1(name))->setEnabled(!on);
    }
}

void MainWindow::showBusyCursor(bool on) {
    // An override cursor stays whatever the pointer passes over, until the work ends.
    if (on) {
        // Override cursors stack, so every true must be paired with one false; the destructor
        // restores once more if still busy.
        QApplication::setOverrideCursor(Qt::WaitCursor);
    } else {
        QApplication::restoreOverrideCursor();
    }
}

bool MainWindow::load() {
    // Each hook is handed to StartUp, which decides whether and in what order they run.
    WindowSetup window;
    window.loadHandCursor = [this] {
        const QString file = session_.paths.programFolder + QStringLiteral("/HAND-M.CUR");
        // Without the file, or when the image does not load, the buttons keep the standard
        // pointing hand.
        if (!PathExists(file)) {
            return;
        }
        const QPixmap image(file);
        if (!image.isNull()) {
            handCursor_ = QCursor(image);
            // Buttons made earlier hold the old cursor, so the new one is set on each of them
            // here.
            for (QPushButton* b : findChildren<QPushButton*>()) {
                b->setCursor(handCursor_);
            }
        }
    };
    window.setCaptionAndTitle = [this] {
        setWindowTitle(QString::fromLatin1(kApplicationTitle));
        setWindowIcon(AppIcon());
        QApplication::setApplicationDisplayName(QString::fromLatin1(kApplicationTitle));
    };
    window.addListColumn = [this] {
        documentList_->setHeaderLabels({QStringLiteral("DjVu File(s)")});
    };
    return StartUp(session_, window);
}

void MainWindow::startConversion() {
    if (job_ || session_.state.converting() || filling_->busy()) {
        return;  // the button is disabled meanwhile
    }
    // A stop left over from the previous run would otherwise end this one at its first wait.
    session_.stop.clear();
    stoppedAt_ = 0;
    // The list and the join choice are kept as they stood at the start; the stopped message works
    // from them, not from the list as edited since.
    runDocuments_ = session_.documents.entries();
    runJoined_ = session_.output.selected(OutputOptions::AllInOne);
    job_ = session_.newConversionJob();
    // Connecting before start means a run that ends quickly still reaches conversionEnded.
    connect(job_.get(), &ConversionJob::finished, this, &MainWindow::conversionEnded);
    // A long run goes on with nobody at the keyboard.
    session_.host.keepAwake(true, QStringLiteral("Converting DjVu books to audio"));
    job_->start();
}

void MainWindow::conversionEnded(const RunOutcome& outcome) {
    // The job sent this on its way out; it is let go once the signal has returned.
    job_.release()->deleteLater();
    session_.host.keepAwake(false, QString());
    // outcome.ran is false when nothing was run, and then no notification is sent.
    if (!isActiveWindow() && outcome.ran) {
        // Whoever went to another window hears that it ended, and how.
        session_.host.notify(QString::fromLatin1(kApplicationTitle), RunEndedNote(outcome));
    }
    // Produced files come first, so their folder wins; with none produced, e.g. only
    // "/books/a.mp3" already done, the folder is "/books". A run with no results keeps the
    // previous folder.
    const QStringList results = outcome.produced + outcome.alreadyDone;
    if (!results.isEmpty()) {
        resultsFolder_ = FolderPart(results.first());
    }
    findChild<QPushButton*>(QStringLiteral("openFolderButton"))
        ->setEnabled(!resultsFolder_.isEmpty());
    if (closeAfterRun_) {
        emit conversionFinished();
        // job_ is empty now, so closeEvent accepts this close.
        close();  // the window was closed during the run
        return;
    }
    // stoppedAt_ is above zero only after stopConversion, so a run that ended on its own shows no
    // stopped message here.
    if (outcome.stopped && stoppedAt_ > 0) {
        session_.host.messageThen(
            StoppedMessage(outcome,
                           UnfinishedDocuments(runDocuments_, stoppedAt_, runJoined_, outcome)),
            [] {});
    }
    emit conversionFinished();
}

void MainWindow::stopConversion() {
    // A second Stop or Escape while the first is still unwinding changes nothing, keeping the
    // first document number.
    if (!job_ || !job_->running() || session_.stop.requested()) {
        return;
    }
    // The floor of 1 keeps 0 meaning "not stopped": a progress document number of 0 becomes 1.
    stoppedAt_ = std::max(1, session_.progress.documentNumber());
    session_.stop.request();
}

void MainWindow::closeEvent(QCloseEvent* event) {
    // Every setting is already stored. A run under way is asked to stop at its next wait; it
    // ends its tools and removes its working files, then the window closes.
    if (job_) {
        closeAfterRun_ = true;
        session_.stop.request();
        // Ignoring keeps the window open; conversionEnded calls close again when the run has
        // ended.
        event->ignore();
        return;
    }
    event->accept();
    // Ends the program's loop; with none running (a window driven from outside) there is nothing
    // to end, and a request left behind would end the next loop that starts.
    if (QThread::currentThread()->loopLevel() > 0) {
        QCoreApplication::exit(0);
    }
}

}  // namespace pv
