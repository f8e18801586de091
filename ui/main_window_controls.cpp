// The main window's controls, built once: the list and its buttons on the left, the options on
// the right.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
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

#include "session/session.h"
#include "ui/document_list_view.h"
#include "ui/main_window.h"
#include "ui/progress_bar_view.h"
#include "ui/step_slider.h"

namespace pv {

namespace {

// Minimum width in pixels of the document list; the list's last column stretches to fill any width
// beyond it.
constexpr int kListMinimumWidth = 320;
// The main voice box reserves room for this many characters, and each of the two fallback boxes
// reserves half of it, which is 9 by integer division.
constexpr int kVoiceNameLetters = 18;  // a long voice name is cut in the closed list
const QString kListHint = QStringLiteral(
    "Drag and drop files here. Double-click item to remove it. Move | line to right and out of "
    "window to reveal full names.");

}  // namespace

// Builds every control on this window: a menu bar, then two columns with stretch 3 and 2, so the
// left column gets three fifths of any spare width. The order of the calls matters, because the
// voice group is inserted into the left column by index once buildLeftColumn has filled it.
void MainWindow::buildControls() {
    // Passing this installs the layout on the window itself; each widget or layout added below is
    // placed through this root.
    auto* columns = new QHBoxLayout(this);
    auto* menus = new QMenuBar;
    menus->setObjectName(QStringLiteral("menuBar"));
    QMenu* help = menus->addMenu(QStringLiteral("&Help"));
    QAction* about = help->addAction(QStringLiteral("&About Pagevoice"));
    about->setObjectName(QStringLiteral("aboutAction"));
    // The About item shows AboutText through the session's host; using this as the connection
    // context ends the connection when the window goes.
    connect(about, &QAction::triggered, this, [this] { session_.host.message(AboutText()); });
    // setMenuBar places the menu bar above both columns, outside their stretch shares.
    columns->setMenuBar(menus);
    auto* left = new QVBoxLayout;
    auto* right = new QVBoxLayout;
    columns->addLayout(left, 3);
    columns->addLayout(right, 2);
    buildLeftColumn(left);
    // Right column: output options, sliders, pauses, what is read.
    buildOutputOptions(right);
    buildSliders(right);
    // The pauses button sits between the sliders and the text options only because of where this
    // call falls among the right-column builders.
    right->addWidget(button("pausesButton", QStringLiteral("Pause &Between Options")));
    buildTextOptions(right);
    // Under the preview: the right column has no room left on a small screen.
    left->insertWidget(2, buildVoiceGroup());
    // The stretch takes the spare height, so the right column's groups stay packed at the top.
    right->addStretch(1);
}

void MainWindow::buildLeftColumn(QVBoxLayout* left) {
    // Left column: the list, the preview, the voice, the buttons and the progress bar.
    documentList_ = new DocumentListView(session_.documents, session_.paths.programFolder);
    documentList_->setToolTip(kListHint);
    // The column follows the list's width; a longer name shows whole in its tooltip.
    documentList_->header()->setStretchLastSection(true);
    documentList_->setMinimumWidth(kListMinimumWidth);
    // Stretch 3 here against 2 for the preview gives the list three fifths of the spare height;
    // the button and progress rows have stretch 0 and keep their natural height.
    left->addWidget(documentList_, 3);

    QGroupBox* previewGroup =
        frame("previewGroup", QStringLiteral("Preview - Click On File Above"));
    auto* previewLayout = new QVBoxLayout(previewGroup);
    previewBox_ = new QPlainTextEdit;
    previewBox_->setObjectName(QStringLiteral("previewBox"));
    // The preview only displays text, so editing is turned off.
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
    QPushButton* stop = button("stopButton", QStringLiteral("Sto&p"));
    stop->setEnabled(false);  // only while a run is under way
    stop->setToolTip(QStringLiteral("Ends the run (Esc); the MP3 files already made are kept."));
    actionRow->addWidget(stop);
    actionRow->addWidget(button("clearButton", QStringLiteral("&Clear List")));
    actionRow->addWidget(button("samplesButton", QStringLiteral("&Load Sample/Example Files")));
    left->addLayout(actionRow);
    auto* progressRow = new QHBoxLayout;
    // The progress bar has stretch 1, so it takes the row's width while the advice button is
    // capped at 32 pixels.
    progressBar_ = new ProgressBarView(session_.progress);
    progressRow->addWidget(progressBar_, 1);
    QPushButton* advice = button("adviceButton", QStringLiteral("?"));
    advice->setMaximumWidth(32);
    // The button's visible text is only "?", so the accessible name and description carry its
    // meaning for screen readers.
    advice->setAccessibleName(QStringLiteral("Advice on using the computer during a conversion"));
    advice->setAccessibleDescription(
        QStringLiteral("Explains what other work goes well alongside a conversion"));
    progressRow->addWidget(advice);
    left->addLayout(progressRow);
}

// Fills the options_ array with four radio buttons indexed as OutputOptions::Option: 0 each
// document, 1 all in one, 2 to a folder, 3 beside the original. They are created in visual order
// rather than index order, and the naming loop at the end needs all four slots filled.
void MainWindow::buildOutputOptions(QVBoxLayout* right) {
    QGroupBox* saveGroup = frame("saveGroup", QStringLiteral("Save Option"));
    auto* saveLayout = new QVBoxLayout(saveGroup);
    options_[2] = new QRadioButton(QStringLiteral("Save results &to this folder:"));
    // A flat group box with an empty title, so the folder box and its browse button form a row
    // without a captioned frame.
    outputFolderRow_ = frame("outputFolderRow", QString());
    outputFolderRow_->setFlat(true);
    auto* outputFolderLayout = new QHBoxLayout(outputFolderRow_);
    outputFolderBox_ = new QLineEdit;
    outputFolderBox_->setObjectName(QStringLiteral("outputFolderBox"));
    // Stretch 1 lets the folder box take the row's width, while the browse button is capped at 40
    // pixels.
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
    saveLayout->addWidget(options_[3]);
    right->addWidget(saveGroup);

    QGroupBox* conversionGroup = frame("conversionGroup", QStringLiteral("Conversion Options"));
    auto* conversionLayout = new QVBoxLayout(conversionGroup);
    // Index 1 is created and added before index 0 so that the one-MP3 choice appears first in the
    // group.
    options_[1] = new QRadioButton(QStringLiteral("Convert all DjVus to &one MP3 file"));
    options_[0] = new QRadioButton(QStringLiteral("Convert &each DjVu to one MP3 file"));
    conversionLayout->addWidget(options_[1]);
    conversionLayout->addWidget(options_[0]);
    right->addWidget(conversionGroup);
    // In the order of OutputOptions::Option.
    const char* optionNames[] = {"eachDocumentOption", "allInOneOption", "toFolderOption",
                                 "besideOriginalOption"};
    // The loop bound 4 matches both optionNames and the four options_ slots set above.
    for (int i = 0; i < 4; ++i) {
        options_[i]->setObjectName(QString::fromLatin1(optionNames[i]));
        options_[i]->setAutoExclusive(false);  // OutputOptions keeps each pair exclusive
    }
}

void MainWindow::buildSliders(QVBoxLayout* right) {
    // Builds one captioned group holding a horizontal StepSlider above a row of three labels: a
    // fixed left text, a centred value label that stretches, and a right-aligned right text. The
    // new slider and value label are written back through the reference parameters, so after both
    // calls below volumeSlider_, volumeLabel_, rateSlider_ and rateLabel_ are all set. The value
    // label starts empty.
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
        // Stretch 1 with centred alignment keeps the value text midway between the two end labels.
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
    // Ranges are set here rather than in the lambda because the two sliders take their bounds from
    // different settings, kVolumeSlider and kRateSlider.
    volumeSlider_->setRange(kVolumeSlider.setting.minimum, kVolumeSlider.setting.maximum);
    rateSlider_->setRange(kRateSlider.setting.minimum, kRateSlider.setting.maximum);
}

// The three check boxes go straight into the right column with no group box of their own, below
// the pauses button added just before this call.
void MainWindow::buildTextOptions(QVBoxLayout* right) {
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
}

// Returns the group without placing it; buildControls inserts it into the left column.
QGroupBox* MainWindow::buildVoiceGroup() {
    QGroupBox* voiceGroup = frame("voiceGroup", QStringLiteral("Voice Used"));
    auto* voiceLayout = new QVBoxLayout(voiceGroup);
    voiceBox_ = new QComboBox;
    voiceBox_->setObjectName(QStringLiteral("voiceBox"));
    // With this policy the box's width comes from the minimum contents length rather than from its
    // longest entry, so a long voice name cannot widen the window.
    voiceBox_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    voiceBox_->setMinimumContentsLength(kVoiceNameLetters);
    voiceLayout->addWidget(voiceBox_);
    // The two voices Automatic falls back on, each with its label.
    auto* fallbacks = new QFormLayout;
    // Creates a combo box with half the main box's width, together with a caption label, and adds
    // the pair as one row of the fallbacks form.
    const auto smallVoiceBox = [&](const char* name, const QString& label) {
        auto* box = new QComboBox;
        box->setObjectName(QString::fromLatin1(name));
        box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        box->setMinimumContentsLength(kVoiceNameLetters / 2);
        auto* caption = new QLabel(label);
        // The buddy link lets the caption's & mnemonic, Alt+F or Alt+E, move the focus to the box.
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
    return voiceGroup;
}

}  // namespace pv
