/*
 * Builds the main window's widgets and ties each one to a model held by the Session. A widget's
 * user signal calls the model, and the model's change signal writes back into the widget under a
 * QSignalBlocker, so the write does not call the model again. The constructor must build the
 * controls before binding them, because binding finds buttons by object name with findChild.
 * load() hands StartUp three window callbacks, and startConversion() runs a conversion, then
 * closes the window if closeEvent put off a close during the run.
 */
#include "ui/main_window.h"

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
#include <QTreeWidget>
#include <QVBoxLayout>

#include "base/contact.h"
#include "base/procedure.h"
#include "base/version.h"
#include "documents/document_adding.h"
#include "documents/list_editing.h"
#include "documents/sample_files.h"
#include "platform/file_probe.h"
#include "session/session.h"
#include "session/start_up.h"
#include "ui/app_icon.h"
#include "ui/document_list_view.h"

#include "ui/pause_window.h"
#include "ui/step_slider.h"

namespace pv {

namespace {
// 7000 twips ÷ 1440 twips per inch × 96 = 466.67, rounded to 467 pixels; load() gives the list's
// single column this width.
constexpr int kListColumnWidth = 467;  // 7000 twips at 96 dots per inch
constexpr int kListMinimumWidth = 320;
// Used as the main voice box's minimum contents length; the two fallback boxes get half of it, 9
// letters.
constexpr int kVoiceNameLetters = 18;  // a long voice name is cut in the closed list
const QString kListHint = QStringLiteral(
    "Drag and drop files here. Double-click item to remove it. Move | line to right and out of "
    "window to reveal full names.");
}  // namespace

// Order matters: buildControls creates the named buttons that bindSession and the onPushButton
// calls below look up, so neither may run before it.
MainWindow::MainWindow(Session& session, QWidget* parent)
    : QWidget(parent),
      session_(session),
      pauses_(session.store, session.host),
      handCursor_(Qt::PointingHandCursor) {
    setObjectName(QStringLiteral("mainWindow"));
    buildControls();
    bindSession();
    pauseWindow_ = std::make_unique<PauseWindow>(pauses_, this);
    // The start and pauses buttons are wired here rather than in bindSession, because their
    // handlers use window members (the run and the pause window).
    onPushButton("startButton", [this] { startConversion(); });
    // Ctrl+Q closes the window, as desktop programs here do.
    auto* quit = new QAction(this);
    quit->setShortcut(QKeySequence::Quit);
    connect(quit, &QAction::triggered, this, &QWidget::close);
    addAction(quit);
    // Opening the pause window runs as a step of a Procedure bound to the host and the
    // OpenPauseWindow report location.
    onPushButton("pausesButton", [this] {
        Procedure proc(session_.host, ReportLocation::OpenPauseWindow);
        proc.step([&] { pauseWindow_->open(); });
    });
}

MainWindow::~MainWindow() = default;

// The object name is what onPushButton later finds the button by. The cursor given here is the one
// handCursor_ holds at build time; load() replaces it on every button if the custom cursor file
// loads.
QPushButton* MainWindow::button(const char* objectName, const QString& caption) {
    auto* b = new QPushButton(caption);
    b->setObjectName(QString::fromLatin1(objectName));
    QFont font = b->font();
    font.setFamily(QStringLiteral("Arial"));
    b->setFont(font);
    b->setCursor(handCursor_);
    return b;
}

// Group boxes get the arrow cursor explicitly, so the pointing hand stays limited to buttons.
QGroupBox* MainWindow::frame(const char* objectName, const QString& caption) {
    auto* g = new QGroupBox(caption);
    g->setObjectName(QString::fromLatin1(objectName));
    g->setCursor(Qt::ArrowCursor);
    return g;
}

// Title, a space, the version, then a description framed by blank lines with CR LF breaks, then
// the maker's web site; shown by the Help menu's About action.
QString AboutText() {
    return QString::fromLatin1(kApplicationTitle) + u' ' + QString::fromLatin1(kVersion) +
           QStringLiteral(
               "\r\n\r\nTurns DjVu books into spoken-word MP3 audiobooks with the "
               "eSpeak NG and Flite speech engines.\r\n\r\n") +
           QString::fromLatin1(kMakerWebSite);
}

// Lays the window out as two columns with a menu bar. Widgets that bindSession uses are kept in
// members; buttons are only named and found later by name.
void MainWindow::buildControls() {
    auto* columns = new QHBoxLayout(this);
    auto* menus = new QMenuBar;
    menus->setObjectName(QStringLiteral("menuBar"));
    QMenu* help = menus->addMenu(QStringLiteral("&Help"));
    QAction* about = help->addAction(QStringLiteral("&About Pagevoice"));
    about->setObjectName(QStringLiteral("aboutAction"));
    connect(about, &QAction::triggered, this, [this] { session_.host.message(AboutText()); });
    columns->setMenuBar(menus);
    auto* left = new QVBoxLayout;
    auto* right = new QVBoxLayout;
    // The stretch factors 3 and 2 give the left column three fifths of any extra width.
    columns->addLayout(left, 3);
    columns->addLayout(right, 2);

    // Left column: the list, the preview, the voice, the buttons and the progress bar.
    documentList_ = new DocumentListView(session_.documents, session_.paths.programFolder);
    documentList_->setToolTip(kListHint);
    documentList_->header()->setStretchLastSection(false);
    // Narrower than its column on a small screen: the list scrolls sideways.
    documentList_->setMinimumWidth(kListMinimumWidth);
    // In the left column the list takes stretch 3 and the preview group 2, so spare height is
    // shared 3:2 between them.
    left->addWidget(documentList_, 3);

    QGroupBox* previewGroup =
        frame("previewGroup", QStringLiteral("Preview - Click On File Above"));
    auto* previewLayout = new QVBoxLayout(previewGroup);
    previewBox_ = new QPlainTextEdit;
    previewBox_->setObjectName(QStringLiteral("previewBox"));
    previewBox_->setReadOnly(true);
    previewLayout->addWidget(previewBox_);
    previewLayout->addWidget(
        button("previewHelpButton", QStringLiteral("&Why is this 'Preview' here?")));
    left->addWidget(previewGroup, 2);

    auto* addRow = new QHBoxLayout;
    addRow->addWidget(button("addFilesButton", QStringLiteral("&Add DjVu File(s)")));
    addRow->addWidget(button("addFolderButton", QStringLiteral("Add All DjVu File(s) In &Folder")));
    left->addLayout(addRow);
    auto* actionRow = new QHBoxLayout;
    actionRow->addWidget(button("startButton", QStringLiteral("&Start Converting")));
    actionRow->addWidget(button("clearButton", QStringLiteral("&Clear List")));
    actionRow->addWidget(button("samplesButton", QStringLiteral("&Load Sample/Example Files")));
    left->addLayout(actionRow);
    auto* progressRow = new QHBoxLayout;
    progressBar_ = new QProgressBar;
    progressBar_->setObjectName(QStringLiteral("progressBar"));
    // The model reports a double; bindSession truncates it to an int inside this 0..100 range.
    progressBar_->setRange(0, 100);
    progressBar_->setTextVisible(true);
    progressBar_->setAlignment(Qt::AlignCenter);
    progressRow->addWidget(progressBar_, 1);
    QPushButton* advice = button("adviceButton", QStringLiteral("?"));
    advice->setMaximumWidth(32);
    progressRow->addWidget(advice);
    left->addLayout(progressRow);

    // Right column: output options, sliders, pauses, what is read.
    QGroupBox* saveGroup = frame("saveGroup", QStringLiteral("Save Option"));
    auto* saveLayout = new QVBoxLayout(saveGroup);
    // options_[i] stands for OutputOptions::Option i + 1, so the indexes follow the enum, not the
    // order the buttons are created and shown in.
    options_[2] = new QRadioButton(QStringLiteral("Save results &to this folder:"));
    // An untitled flat group box holds the folder field and the browse button, so
    // showOutputOptions can enable or disable both with one call.
    outputFolderRow_ = frame("outputFolderRow", QString());
    outputFolderRow_->setFlat(true);
    auto* outputFolderLayout = new QHBoxLayout(outputFolderRow_);
    outputFolderBox_ = new QLineEdit;
    outputFolderBox_->setObjectName(QStringLiteral("outputFolderBox"));
    outputFolderLayout->addWidget(outputFolderBox_, 1);
    QPushButton* browse = button("browseButton", QStringLiteral("..."));
    browse->setMaximumWidth(40);
    outputFolderLayout->addWidget(browse);
    options_[3] = new QRadioButton(QStringLiteral("Save results &in folder of original file"));
    saveLayout->addWidget(options_[2]);
    saveLayout->addWidget(outputFolderRow_);
    saveLayout->addWidget(options_[3]);
    right->addWidget(saveGroup);

    QGroupBox* conversionGroup = frame("conversionGroup", QStringLiteral("Conversion Options"));
    auto* conversionLayout = new QVBoxLayout(conversionGroup);
    options_[1] = new QRadioButton(QStringLiteral("Convert all DjVus to &one MP3 file"));
    options_[0] = new QRadioButton(QStringLiteral("Convert &each DjVu to one MP3 file"));
    conversionLayout->addWidget(options_[1]);
    conversionLayout->addWidget(options_[0]);
    right->addWidget(conversionGroup);
    // In the order of OutputOptions::Option.
    const char* optionNames[] = {"eachDocumentOption", "allInOneOption", "toFolderOption",
                                 "besideOriginalOption"};
    for (int i = 0; i < 4; ++i) {
        options_[i]->setObjectName(QString::fromLatin1(optionNames[i]));
        options_[i]->setAutoExclusive(false);  // OutputOptions keeps each pair exclusive
    }

    // Builds one titled slider box: the slider, then a row with the left caption, a centred value
    // label and a right-aligned caption. The new slider and label are written back through the
    // reference parameters into the window's members.
    auto sliderGroup = [&](const char* name, const QString& caption, const char* sliderName,
                           StepSlider*& slider, const char* labelName, QLabel*& label,
                           const QString& leftText, const QString& rightText) {
        QGroupBox* g = frame(name, caption);
        auto* layout = new QVBoxLayout(g);
        slider = new StepSlider(Qt::Horizontal);
        slider->setObjectName(QString::fromLatin1(sliderName));
        slider->setSingleStep(kSliderSmallStep);
        slider->setPageStep(kSliderLargeStep);
        layout->addWidget(slider);
        auto* row = new QHBoxLayout;
        row->addWidget(new QLabel(leftText));
        label = new QLabel;
        label->setObjectName(QString::fromLatin1(labelName));
        label->setAlignment(Qt::AlignCenter);
        row->addWidget(label, 1);
        auto* end = new QLabel(rightText);
        end->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        row->addWidget(end);
        layout->addLayout(row);
        return g;
    };
    // The two sliders side by side, so that the window fits a small screen.
    auto* sliders = new QHBoxLayout;
    right->addLayout(sliders);
    sliders->addWidget(sliderGroup("volumeGroup", QStringLiteral("Volume Control"), "volumeSlider",
                                   volumeSlider_, "volumeLabel", volumeLabel_,
                                   QStringLiteral("Min."), QStringLiteral("Max.")));
    sliders->addWidget(sliderGroup("speedGroup", QStringLiteral("Speed of Speech"), "rateSlider",
                                   rateSlider_, "rateLabel", rateLabel_, QStringLiteral("Slow"),
                                   QStringLiteral("Fast")));
    // Ranges are set only after sliderGroup has created the sliders; bindSlider later sets each
    // slider's starting value from its model.
    volumeSlider_->setRange(kVolumeSlider.minimum, kVolumeSlider.maximum);
    rateSlider_->setRange(kRateSlider.minimum, kRateSlider.maximum);

    right->addWidget(button("pausesButton", QStringLiteral("&Pause Between Options")));
    skipFurnitureBox_ = new QCheckBox(QStringLiteral("Skip page headers, footers and n&umbers"));
    skipFurnitureBox_->setObjectName(QStringLiteral("skipFurnitureBox"));
    skipContentsBox_ = new QCheckBox(QStringLiteral("Skip contents and i&ndex pages"));
    skipContentsBox_->setObjectName(QStringLiteral("skipContentsBox"));
    skipFinishedBox_ = new QCheckBox(QStringLiteral("Skip &documents already converted"));
    skipFinishedBox_->setObjectName(QStringLiteral("skipFinishedBox"));
    skipFinishedBox_->setToolTip(
        QStringLiteral("Leave alone each MP3 file an earlier run finished from the same document "
                       "with the same voice, speed, volume, pauses and text options."));
    right->addWidget(skipFurnitureBox_);
    right->addWidget(skipContentsBox_);
    right->addWidget(skipFinishedBox_);

    QGroupBox* voiceGroup = frame("voiceGroup", QStringLiteral("Voice Used"));
    auto* voiceLayout = new QVBoxLayout(voiceGroup);
    voiceBox_ = new QComboBox;
    voiceBox_->setObjectName(QStringLiteral("voiceBox"));
    // With this policy the closed box is sized for kVoiceNameLetters characters rather than its
    // longest item.
    voiceBox_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    voiceBox_->setMinimumContentsLength(kVoiceNameLetters);
    voiceLayout->addWidget(voiceBox_);
    // The two voices Automatic falls back on, each with its label.
    auto* fallbacks = new QFormLayout;
    // Each fallback box gets a label whose & mnemonic moves focus to the box through setBuddy, and
    // half the main box's width.
    const auto smallVoiceBox = [&](const char* name, const QString& label) {
        auto* box = new QComboBox;
        box->setObjectName(QString::fromLatin1(name));
        box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        box->setMinimumContentsLength(kVoiceNameLetters / 2);
        auto* caption = new QLabel(label);
        caption->setBuddy(box);
        fallbacks->addRow(caption, box);
        return box;
    };
    fallbackVoiceBox_ = smallVoiceBox("fallbackVoiceBox", QStringLiteral("&Fallback Voice"));
    fallbackVoiceBox_->setToolTip(QStringLiteral(
        "Under Automatic: the voice of a document whose language is not recognised or has no "
        "voice."));
    englishVoiceBox_ = smallVoiceBox("englishVoiceBox", QStringLiteral("Preferred &English Voice"));
    englishVoiceBox_->setToolTip(
        QStringLiteral("Under Automatic: the voice of English documents."));
    voiceLayout->addLayout(fallbacks);
    auto* voiceButtons = new QHBoxLayout;
    voiceButtons->addWidget(button("refreshVoicesButton", QStringLiteral("&Refresh List")));
    voiceButtons->addWidget(button("addVoicesButton", QStringLiteral("Add &Voices")));
    voiceButtons->addWidget(button("addLanguagesButton", QStringLiteral("Add Lan&g")));
    voiceLayout->addLayout(voiceButtons);
    // Under the preview: the right column has no room left on a small screen.
    left->insertWidget(2, voiceGroup);
    // The stretch pushes the right column's controls to the top when the window is taller than
    // they need.
    right->addStretch(1);
}

// Finds the button among the window's children by the object name given to button(), so it only
// works after buildControls. The handler is moved into the connected lambda.
void MainWindow::onPushButton(const char* objectName, std::function<void()> handler) {
    auto* b = findChild<QPushButton*>(QString::fromLatin1(objectName));
    connect(b, &QPushButton::clicked, this, [handler = std::move(handler)] { handler(); });
}

// Two-way binding: a slider move calls model.change, and the model's valueChanged sets the slider
// with its signals blocked, so the echo does not call change again. The press-refusal callback
// returns false when no conversion runs; during a run it calls refuseChange on the model and
// returns true.
void MainWindow::bindSlider(StepSlider* slider, QLabel* label, SpeechSlider& model) {
    // One refusal a press during a run, however long the button stays down.
    slider->setPressRefusal([this, &model] {
        if (!session_.state.converting()) {
            return false;
        }
        model.refuseChange();
        return true;
    });
    connect(slider, &QSlider::valueChanged, this, [&model](int v) { model.change(v); });
    connect(&model, &SpeechSlider::valueChanged, slider, [slider](int v) {
        const QSignalBlocker quiet(slider);
        slider->setValue(v);
    });
    connect(&model, &SpeechSlider::labelChanged, label, &QLabel::setText);
    // The starting value is set with signals blocked, so model.change is not called with the
    // model's own value.
    const QSignalBlocker quiet(slider);
    slider->setValue(model.value());
}

// Connects every model to its widgets, then calls showTextOptions and showOutputOptions once so
// the boxes start from the stored state, not their defaults.
void MainWindow::bindSession() {
    Session& m = session_;
    bindSlider(volumeSlider_, volumeLabel_, m.volume);
    bindSlider(rateSlider_, rateLabel_, m.rate);

    for (int i = 0; i < 4; ++i) {
        // Option values start at 1, so options_[0] ("each document") is Option 1 and options_[3]
        // ("beside original") is Option 4.
        const auto option = static_cast<OutputOptions::Option>(i + 1);
        // A click goes to the model instead of checking the button directly; the model's changed
        // signal then redraws all four buttons through showOutputOptions.
        connect(options_[i], &QRadioButton::clicked, this,
                [this, option] { session_.output.click(option); });
    }
    connect(outputFolderBox_, &QLineEdit::textChanged, this,
            [this](const QString& t) { session_.output.setOutputFolder(t); });
    connect(&m.output, &OutputOptions::changed, this, &MainWindow::showOutputOptions);
    onPushButton("browseButton", [this] { session_.output.browseForOutputFolder(); });
    onPushButton("adviceButton", [this] { session_.output.showMultitaskingAdvice(); });

    // Rebuilds the three voice boxes from the model with their signals blocked. Without that,
    // clear() would report index -1 and the first added item index 0, calling select(-1) and then
    // select(0) before the model's own index is restored.
    connect(&m.voices, &VoiceList::changed, this, [this] {
        const QSignalBlocker quiet(voiceBox_);
        voiceBox_->clear();
        voiceBox_->addItems(session_.voices.items());
        voiceBox_->setCurrentIndex(session_.voices.index());
        // The fallback box lists all voices and the English box only the English ones, so each
        // box's index is in its own list's numbering.
        const auto fill = [](QComboBox* box, const QList<VoiceInfo>& voices, int index) {
            const QSignalBlocker quiet(box);
            box->clear();
            for (const VoiceInfo& voice : voices) {
                box->addItem(voice.displayName);
            }
            box->setCurrentIndex(index);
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

    // The bar may be too narrow for its text: the tooltip always holds all of it.
    connect(&m.progress, &ProgressModel::textChanged, this, [this](const QString& t) {
        // A percent sign in the text is doubled before it becomes the bar's format, where % starts
        // placeholders such as %p; the tooltip gets the text unchanged.
        progressBar_->setFormat(QString(t).replace(u'%', QStringLiteral("%%")));
        progressBar_->setToolTip(t);
    });
    // The cast truncates, so 99.9 shows as 99.
    connect(&m.progress, &ProgressModel::valueChanged, this,
            [this](double v) { progressBar_->setValue(static_cast<int>(v)); });
    progressBar_->setFormat(m.progress.text());
    progressBar_->setToolTip(m.progress.text());
    progressBar_->setValue(0);

    connect(&m.preview, &PreviewText::textChanged, previewBox_, &QPlainTextEdit::setPlainText);
    Session& s = session_;
    // s refers to the session itself, so these lambdas capture the session rather than the window.
    onPushButton("addFilesButton", [&s] { AddChosenFiles(s.documents, s.host, s.readability); });
    onPushButton("clearButton", [&s] { ClearList(s.documents, s.host); });
    onPushButton("addFolderButton",
                 [&s] { AddFolderFiles(s.documents, s.host, s.store, s.state, s.readability); });
    onPushButton("samplesButton", [&s] {
        LoadSamplesAndCheck(s.documents, s.host, s.store, s.paths.programFolder, s.readability);
    });
    onPushButton("previewHelpButton", [&s] { ExplainPreview(s.host); });
    ConnectListView(*documentList_, s);
    connect(&m.state, &RunState::hourglassChanged, this, &MainWindow::showHourglass);
    // Each checkbox sets its option in the text model; the model's changed signal then calls
    // showTextOptions, which rewrites all three boxes with their signals blocked.
    connect(skipFurnitureBox_, &QCheckBox::toggled, this,
            [this](bool on) { session_.text.setSkipPageFurniture(on); });
    connect(skipContentsBox_, &QCheckBox::toggled, this,
            [this](bool on) { session_.text.setSkipContents(on); });
    connect(skipFinishedBox_, &QCheckBox::toggled, this,
            [this](bool on) { session_.text.setSkipFinished(on); });
    connect(&m.text, &TextOptions::changed, this, &MainWindow::showTextOptions);
    showTextOptions();
    showOutputOptions();
}

// Each radio button is set from the model with its signals blocked, so setting a button is not
// taken for a user's choice.
void MainWindow::showOutputOptions() {
    const OutputOptions& out = session_.output;
    for (int i = 0; i < 4; ++i) {
        const QSignalBlocker quiet(options_[i]);
        options_[i]->setChecked(out.selected(static_cast<OutputOptions::Option>(i + 1)));
    }
    // The text is replaced only when it differs. While the user types, the model already holds the
    // typed text, so the field and its cursor are left alone.
    if (outputFolderBox_->text() != out.outputFolder()) {
        const QSignalBlocker quiet(outputFolderBox_);
        outputFolderBox_->setText(out.outputFolder());
    }
    // Disabling the row disables its children too, the folder field and the browse button.
    outputFolderRow_->setEnabled(out.folderBoxEnabled());
}

// The two skip options come from the model's shaping settings; skipFinished is read from the text
// options themselves.
void MainWindow::showTextOptions() {
    const TextShaping& shaping = session_.text.shaping();
    const QSignalBlocker quietFurniture(skipFurnitureBox_);
    const QSignalBlocker quietContents(skipContentsBox_);
    const QSignalBlocker quietFinished(skipFinishedBox_);
    skipFurnitureBox_->setChecked(shaping.skipPageFurniture);
    skipContentsBox_->setChecked(shaping.skipContents);
    skipFinishedBox_->setChecked(session_.text.skipFinished());
}

// Qt keeps override cursors on a stack, so each call with true must be matched by one with false,
// or the hourglass stays.
void MainWindow::showHourglass(bool on) {
    // An override cursor stays whatever the pointer passes over, until the work ends.
    if (on) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
    } else {
        QApplication::restoreOverrideCursor();
    }
}

// Gives StartUp three callbacks and returns its result. If HAND-M.CUR is absent or does not load
// as an image, the buttons keep Qt's pointing hand.
bool MainWindow::load() {
    WindowSetup window;
    window.loadHandCursor = [this] {
        const QString file = session_.paths.programFolder + QStringLiteral("/HAND-M.CUR");
        if (!PathExists(file)) {
            return;
        }
        const QPixmap image(file);
        if (!image.isNull()) {
            handCursor_ = QCursor(image);
            // Every existing button is updated, because button() copied the old cursor when each
            // one was made.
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
        documentList_->setColumnWidth(0, kListColumnWidth);
    };
    return StartUp(session_, window);
}

// Clears the stop flag first, so a stop asked for earlier does not end the new run as soon as it
// starts. closeAfterRun_ is checked once start() returns; closeEvent sets it while a run is under
// way.
void MainWindow::startConversion() {
    session_.stop.clear();
    session_.newConversionRun().start();
    if (closeAfterRun_) {
        close();  // the window was closed during the run
    }
}

// While converting(), the close is ignored, the flag is set and a stop is requested.
// startConversion then calls close() again after the run, and this second call reaches accept.
void MainWindow::closeEvent(QCloseEvent* event) {
    // Every setting is already stored. A run under way is asked to stop at its next wait; it
    // ends its tools and removes its working files, then the window closes.
    if (session_.state.converting()) {
        closeAfterRun_ = true;
        session_.stop.request();
        event->ignore();
        return;
    }
    event->accept();
    // Ends the application's event loop with exit code 0 once the window is accepted as closed.
    QCoreApplication::exit(0);
}

}  // namespace pv
