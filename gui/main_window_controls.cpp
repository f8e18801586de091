// The main window's controls, built once: the list and its buttons on the left, the options on
// the right.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "gui/document_list_view.h"
#include "gui/main_window.h"
#include "gui/options_area.h"
#include "gui/progress_bar_view.h"
#include "gui/run_status_label.h"
#include "gui/step_slider.h"
#include "gui/voice_box.h"
#include "session/session.h"

namespace pv {

namespace {

constexpr int kListMinimumWidth = 320;
constexpr int kTextBoxMinimumHeight = 48;  // two lines: the window must fit a small screen
constexpr int kPreviewMinimumHeight = 40;  // a little less: the list's rows matter more
constexpr int kVoiceNameLetters = 18;      // a long voice name is cut in the closed list
constexpr int kSmallVoiceNameLetters = 6;
const QString kListHint = QStringLiteral(
    "Drag and drop files here. Double-click item to remove it. Move | line to right and out of "
    "window to reveal full names.");

}  // namespace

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
    columns->addLayout(left, 3);
    buildLeftColumn(left);
    // Right column: the choices, in an area that scrolls when the window is small, so the list
    // keeps its rows and more choices fit later: where the results go, pauses, what is read, the
    // voice and how it sounds.
    auto* optionsPanel = new QWidget;
    optionsPanel->setObjectName(QStringLiteral("optionsPanel"));
    auto* right = new QVBoxLayout(optionsPanel);
    right->setContentsMargins(0, 0, 0, 0);
    buildOutputOptions(right);
    right->addWidget(button("pausesButton", QStringLiteral("Pause &Between Options")));
    buildTextOptions(right);
    right->addWidget(buildVoiceGroup());
    buildSliders(right);
    right->addStretch(1);
    columns->addWidget(new OptionsArea(optionsPanel), 2);
}

void MainWindow::buildLeftColumn(QVBoxLayout* left) {
    // Left column: the list, the preview, the voice, the buttons and the progress bar.
    documentList_ = new DocumentListView(session_.documents, session_.paths.programFolder);
    documentList_->setToolTip(kListHint);
    // The column follows the list's width; a longer name shows whole in its tooltip.
    documentList_->header()->setStretchLastSection(true);
    documentList_->setMinimumWidth(kListMinimumWidth);
    documentList_->setAccessibleName(QStringLiteral("DjVu documents to convert"));
    documentList_->setAccessibleDescription(kListHint);
    left->addWidget(documentList_, 1);

    QGroupBox* previewGroup =
        frame("previewGroup", QStringLiteral("Preview - Click On File Above"));
    auto* previewLayout = new QVBoxLayout(previewGroup);
    previewBox_ = new QPlainTextEdit;
    previewBox_->setObjectName(QStringLiteral("previewBox"));
    previewBox_->setReadOnly(true);
    previewBox_->setMinimumHeight(kPreviewMinimumHeight);
    previewBox_->setAccessibleName(QStringLiteral("Preview"));
    previewBox_->setAccessibleDescription(
        QStringLiteral("The beginning of the selected document's text"));
    previewLayout->addWidget(previewBox_);
    previewLayout->addWidget(
        button("previewHelpButton", QStringLiteral("&Why is this 'Preview' here?")));
    left->addWidget(previewGroup);

    // Two rows of buttons, the second with the run's own controls and its progress.
    auto* addRow = new QHBoxLayout;
    addRow->addWidget(button("addFilesButton", QStringLiteral("&Add DjVu File(s)")));
    addRow->addWidget(button("addFolderButton", QStringLiteral("Add All DjVu File(s) In &Folder")));
    addRow->addWidget(button("samplesButton", QStringLiteral("&Load Sample/Example Files")));
    left->addLayout(addRow);
    auto* runRow = new QHBoxLayout;
    runRow->addWidget(button("startButton", QStringLiteral("&Start Converting")));
    QPushButton* stop = button("stopButton", QStringLiteral("Sto&p"));
    stop->setEnabled(false);  // only while a run is under way
    stop->setToolTip(QStringLiteral("Ends the run (Esc); the MP3 files already made are kept."));
    runRow->addWidget(stop);
    runRow->addWidget(button("clearButton", QStringLiteral("&Clear List")));
    QPushButton* openFolder = button("openFolderButton", QStringLiteral("Open Folder"));
    openFolder->setEnabled(false);  // until a run made or found a result
    openFolder->setToolTip(QStringLiteral("Opens the folder of the MP3 files the run made."));
    runRow->addWidget(openFolder);
    progressBar_ = new ProgressBarView(session_.progress);
    progressBar_->setAccessibleName(QStringLiteral("Conversion progress"));
    runRow->addWidget(progressBar_, 1);
    QPushButton* advice = button("adviceButton", QStringLiteral("?"));
    advice->setMaximumWidth(32);
    advice->setAccessibleName(QStringLiteral("Advice on using the computer during a conversion"));
    advice->setAccessibleDescription(
        QStringLiteral("Explains what other work goes well alongside a conversion"));
    runRow->addWidget(advice);
    left->addLayout(runRow);
    // Under the buttons, as wide as the column: what the bar's own text leaves out, the document,
    // the phase and the time left.
    left->addWidget(new RunStatusLabel(session_.progress));
}

void MainWindow::buildOutputOptions(QVBoxLayout* right) {
    QGroupBox* saveGroup = frame("saveGroup", QStringLiteral("Save Option"));
    auto* saveLayout = new QVBoxLayout(saveGroup);
    options_[2] = new QRadioButton(QStringLiteral("Save results &to this folder:"));
    outputFolderRow_ = new QWidget;
    outputFolderRow_->setObjectName(QStringLiteral("outputFolderRow"));
    outputFolderRow_->setAccessibleName(QStringLiteral("Output folder"));
    auto* outputFolderLayout = new QHBoxLayout(outputFolderRow_);
    outputFolderLayout->setContentsMargins(0, 0, 0, 0);
    outputFolderBox_ = new QLineEdit;
    outputFolderBox_->setObjectName(QStringLiteral("outputFolderBox"));
    outputFolderLayout->addWidget(outputFolderBox_, 1);
    QPushButton* browse = button("browseButton", QStringLiteral("..."));
    browse->setMaximumWidth(40);
    browse->setAccessibleName(QStringLiteral("Choose the output folder"));
    browse->setAccessibleDescription(QStringLiteral("Opens a folder chooser for the folder above"));
    outputFolderBox_->setAccessibleName(QStringLiteral("Output folder"));
    outputFolderLayout->addWidget(browse);
    options_[3] = new QRadioButton(QStringLiteral("Save results &in folder of original file"));
    saveLayout->addWidget(options_[2]);
    saveLayout->addWidget(outputFolderRow_);
    // Every access key is taken: this box is reached with Tab.
    keepFoldersBox_ = new QCheckBox(QStringLiteral("Keep the folder structure"));
    keepFoldersBox_->setObjectName(QStringLiteral("keepFoldersBox"));
    keepFoldersBox_->setToolTip(QStringLiteral(
        "Documents added with a folder go to the same sub-folders below the output folder, so "
        "two books of one name never meet."));
    saveLayout->addWidget(keepFoldersBox_);
    saveLayout->addWidget(options_[3]);
    right->addWidget(saveGroup);

    QGroupBox* conversionGroup = frame("conversionGroup", QStringLiteral("Conversion Options"));
    auto* conversionLayout = new QVBoxLayout(conversionGroup);
    options_[1] = new QRadioButton(QStringLiteral("Convert all DjVus to one MP&3 file"));
    options_[0] = new QRadioButton(QStringLiteral("Convert each D&jVu to one MP3 file"));
    conversionLayout->addWidget(options_[1]);
    conversionLayout->addWidget(options_[0]);
    right->addWidget(conversionGroup);
    // In the order of OutputOptions::Option. Each pair is an exclusive group of its own: its two
    // buttons share a frame.
    const char* optionNames[] = {"eachDocumentOption", "allInOneOption", "toFolderOption",
                                 "besideOriginalOption"};
    for (int i = 0; i < 4; ++i) {
        options_[i]->setObjectName(QString::fromLatin1(optionNames[i]));
    }
}

void MainWindow::buildSliders(QVBoxLayout* column) {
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
    // One under the other in the column of choices, which scrolls on a small screen.
    auto* sliders = new QVBoxLayout;
    column->addLayout(sliders);
    sliders->addWidget(sliderGroup("volumeGroup", QStringLiteral("Volu&me Control"), "volumeSlider",
                                   volumeSlider_, "volumeLabel", volumeLabel_,
                                   QStringLiteral("Min."), QStringLiteral("Max.")));
    sliders->addWidget(sliderGroup("speedGroup", QStringLiteral("Spee&d of Speech"), "rateSlider",
                                   rateSlider_, "rateLabel", rateLabel_, QStringLiteral("Slow"),
                                   QStringLiteral("Fast")));
    volumeSlider_->setRange(kVolumeSlider.setting.minimum, kVolumeSlider.setting.maximum);
    rateSlider_->setRange(kRateSlider.setting.minimum, kRateSlider.setting.maximum);
    volumeSlider_->setAccessibleName(QStringLiteral("Volume"));
    rateSlider_->setAccessibleName(QStringLiteral("Speed of speech"));
}

void MainWindow::buildTextOptions(QVBoxLayout* right) {
    skipFurnitureBox_ = new QCheckBox(QStringLiteral("Skip page headers, footers and n&umbers"));
    skipFurnitureBox_->setObjectName(QStringLiteral("skipFurnitureBox"));
    skipContentsBox_ = new QCheckBox(QStringLiteral("Skip contents and inde&x pages"));
    skipContentsBox_->setObjectName(QStringLiteral("skipContentsBox"));
    skipFinishedBox_ = new QCheckBox(QStringLiteral("Skip documents alread&y converted"));
    skipFinishedBox_->setObjectName(QStringLiteral("skipFinishedBox"));
    skipFinishedBox_->setToolTip(
        QStringLiteral("Leave alone each MP3 file an earlier run finished from the same document "
                       "with the same voice, speed, volume, pauses and text options."));
    // Every access key is taken: this box is reached with Tab.
    readScansBox_ = new QCheckBox(QStringLiteral("Read scanned pages (OCR)"));
    readScansBox_->setObjectName(QStringLiteral("readScansBox"));
    readScansBox_->setToolTip(
        QStringLiteral("Read pages that have no text layer by text recognition (OCR), a few "
                       "seconds a page. Unchecked, such pages are left out."));
    right->addWidget(skipFurnitureBox_);
    right->addWidget(skipContentsBox_);
    right->addWidget(skipFinishedBox_);
    right->addWidget(readScansBox_);
    // Whether the volume sets the engine's level or moves an even loudness; the "?" says which.
    auto* loudnessRow = new QHBoxLayout;
    evenLoudnessBox_ = new QCheckBox(QStringLiteral("Eve&n Loudness"));
    evenLoudnessBox_->setObjectName(QStringLiteral("evenLoudnessBox"));
    loudnessRow->addWidget(evenLoudnessBox_, 1);
    QPushButton* volumeHelp = button("volumeHelpButton", QStringLiteral("?"));
    volumeHelp->setMaximumWidth(32);
    volumeHelp->setAccessibleName(QStringLiteral("What the volume does"));
    volumeHelp->setAccessibleDescription(
        QStringLiteral("Explains how the volume and Even Loudness set the result's level"));
    loudnessRow->addWidget(volumeHelp);
    right->addLayout(loudnessRow);
}

QGroupBox* MainWindow::buildVoiceGroup() {
    // The voice, its buttons under it, then the two voices Automatic falls back on, each with its
    // caption: narrow enough for the column of choices.
    QGroupBox* voiceGroup = frame("voiceGroup", QStringLiteral("V&oice Used"));
    auto* voiceLayout = new QGridLayout(voiceGroup);
    voiceBox_ = new VoiceBox("voiceBox", QStringLiteral("Voice used"));
    voiceBox_->setMinimumContentsLength(kVoiceNameLetters);
    voiceLayout->addWidget(voiceBox_, 0, 0, 1, 2);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(button("refreshVoicesButton", QStringLiteral("&Refresh List")));
    buttons->addWidget(button("addVoicesButton", QStringLiteral("Add &Voices")));
    buttons->addWidget(button("addLanguagesButton", QStringLiteral("Add Lan&g")));
    voiceLayout->addLayout(buttons, 1, 0, 1, 2);
    const auto smallVoiceBox = [&](int row, const char* name, const QString& label,
                                   const QString& about) {
        auto* box = new VoiceBox(name, QString(label).remove(u'&'), about);
        box->setMinimumContentsLength(kSmallVoiceNameLetters);
        auto* caption = new QLabel(label);
        caption->setBuddy(box);
        voiceLayout->addWidget(caption, row, 0);
        voiceLayout->addWidget(box, row, 1);
        return box;
    };
    fallbackVoiceBox_ = smallVoiceBox(
        2, "fallbackVoiceBox", QStringLiteral("Fallbac&k Voice"),
        QStringLiteral("Under Automatic: the voice of a document whose language is not "
                       "recognised or has no voice."));
    englishVoiceBox_ =
        smallVoiceBox(3, "englishVoiceBox", QStringLiteral("Preferred &English Voice"),
                      QStringLiteral("Under Automatic: the voice of English documents."));
    voiceLayout->setColumnStretch(1, 1);
    return voiceGroup;
}

}  // namespace pv
