/*
 * Builds the main window's widgets in code and wires them to the MainFormModel. Model signals
 * drive the sliders, options, folder box, voice list, progress bar and preview, while clicks go to
 * the model or to handlers that take it. Buttons are looked up again by object name, so
 * buildControls must run before bindModel and every onPushButton call. Updates coming from the
 * model block the widget's signals so they do not echo back into the model. Form_Load passes
 * window-setup callbacks to FormLoad, and closing the window asks the program to exit.
 */
#include "frame/form1.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "frame/contact.h"
#include "frame/main_form_model.h"
#include "frame/procedure.h"
#include "frame/startup.h"
#include "platform/event_pump.h"
#include "platform/file_probe.h"
#include "sources/document_adding.h"
#include "sources/document_list_view.h"
#include "sources/list_editing.h"
#include "sources/sample_files.h"
#include "sources/text_checks.h"
#include "voice/form2.h"

namespace pv {

namespace {
// 7000 twips / 1440 twips per inch * 96 = 466.7, rounded to 467 pixels.
constexpr int kListColumnWidth = 467;  // 7000 twips at 96 dots per inch
const QString kListHint = QStringLiteral(
    "Drag and drop files here. Double-click item to remove it. Move | line to right and out of "
    "window to reveal full names.");
}  // namespace

Form1::Form1(MainFormModel& model, QWidget* parent)
    : QWidget(parent),
      model_(model),
      run_(model),
      pauses_(model.store, model.host),
      handCursor_(Qt::PointingHandCursor) {
    setObjectName(QStringLiteral("Form1"));
    // Controls must exist first: bindModel and onPushButton find buttons by object name, and a
    // name not yet created gives findChild a null pointer.
    buildControls();
    bindModel();
    form2_ = std::make_unique<Form2>(pauses_, this);
    onPushButton("PushButton2", [this] { run_.PushButton2_Click(); });
    // Ctrl+Q closes the window, as desktop programs here do.
    auto* quit = new QAction(this);
    // QKeySequence::Quit follows the platform's standard binding.
    quit->setShortcut(QKeySequence::Quit);
    // Closing goes through closeEvent, which requests the program's exit.
    connect(quit, &QAction::triggered, this, &QWidget::close);
    addAction(quit);
    onPushButton("PushButton9", [this] {
        Procedure proc(model_.host, FormLocation("Form1", "PushButton9_Click"));
        // Opening the pause dialog runs as a step of a Procedure named after this click handler.
        proc.step([&] { form2_->open(); });
    });
}

Form1::~Form1() = default;

QPushButton* Form1::button(const char* objectName, const QString& caption) {
    // Created without a parent; adding it to a layout reparents it to the window.
    auto* b = new QPushButton(caption);
    b->setObjectName(QString::fromLatin1(objectName));
    QFont font = b->font();
    // Only the family changes, and the rest of the default button font is kept.
    font.setFamily(QStringLiteral("Arial"));
    b->setFont(font);
    // Each button keeps its own copy of the cursor, so Form_Load has to set a replacement on every
    // button again.
    b->setCursor(handCursor_);
    return b;
}

QGroupBox* Form1::frame(const char* objectName, const QString& caption) {
    auto* g = new QGroupBox(caption);
    g->setObjectName(QString::fromLatin1(objectName));
    g->setCursor(Qt::ArrowCursor);
    return g;
}

void Form1::buildControls() {
    auto* columns = new QHBoxLayout(this);
    auto* left = new QVBoxLayout;
    auto* right = new QVBoxLayout;
    columns->addLayout(left, 3);
    // Stretch 3 to 2 gives the left column three fifths of any spare width.
    columns->addLayout(right, 2);

    // Left column: the list, the preview, the buttons and the progress bar.
    listView1_ = new DocumentListView(model_, model_.paths.programFolder);
    listView1_->setToolTip(kListHint);
    listView1_->header()->setStretchLastSection(false);
    // 467 + 20 = 487 pixels at least.
    listView1_->setMinimumWidth(kListColumnWidth + 20);
    // The list and the preview share the left column's spare height 3 to 2.
    left->addWidget(listView1_, 3);

    QGroupBox* frame6 = frame("Frame6", QStringLiteral("Preview - Click On File Above"));
    auto* frame6Layout = new QVBoxLayout(frame6);
    text2_ = new QPlainTextEdit;
    text2_->setObjectName(QStringLiteral("Text2"));
    text2_->setReadOnly(true);
    frame6Layout->addWidget(text2_);
    frame6Layout->addWidget(button("PushButton12", QStringLiteral("Why is this 'Preview' here?")));
    left->addWidget(frame6, 2);

    auto* addRow = new QHBoxLayout;
    addRow->addWidget(button("PushButton1", QStringLiteral("Add DjVu File(s)")));
    addRow->addWidget(button("PushButton4", QStringLiteral("Add All DjVu File(s) In Folder")));
    left->addLayout(addRow);
    auto* actionRow = new QHBoxLayout;
    actionRow->addWidget(button("PushButton2", QStringLiteral("Start Converting")));
    actionRow->addWidget(button("PushButton3", QStringLiteral("Clear List")));
    actionRow->addWidget(button("PushButton5", QStringLiteral("Load Sample/Example Files")));
    left->addLayout(actionRow);
    auto* progressRow = new QHBoxLayout;
    progressBar1_ = new QProgressBar;
    progressBar1_->setObjectName(QStringLiteral("ProgressBar1"));
    progressBar1_->setRange(0, 100);
    progressBar1_->setTextVisible(true);
    progressBar1_->setAlignment(Qt::AlignCenter);
    progressRow->addWidget(progressBar1_, 1);
    QPushButton* advice = button("PushButton11", QStringLiteral("?"));
    advice->setMaximumWidth(32);
    progressRow->addWidget(advice);
    left->addLayout(progressRow);

    // Right column: output options, sliders, pauses, voice.
    QGroupBox* frame7 = frame("Frame7", QStringLiteral("Save Option"));
    auto* frame7Layout = new QVBoxLayout(frame7);
    // options_ is filled out of order to match the model: index i is OutputOptions::Option i + 1
    // and object name Option(i+1), so index 2 is "save to this folder" and index 3 is "beside the
    // original".
    options_[2] = new QRadioButton(QStringLiteral("Save results to this folder:"));
    frame5_ = frame("Frame5", QString());
    // A flat, captionless box for the folder field and its browse button, so the pair can be
    // enabled or disabled together.
    frame5_->setFlat(true);
    auto* frame5Layout = new QHBoxLayout(frame5_);
    text1_ = new QLineEdit;
    text1_->setObjectName(QStringLiteral("Text1"));
    frame5Layout->addWidget(text1_, 1);
    QPushButton* browse = button("PushButton7", QStringLiteral("..."));
    browse->setMaximumWidth(40);
    frame5Layout->addWidget(browse);
    options_[3] = new QRadioButton(QStringLiteral("Save results in folder of original file"));
    frame7Layout->addWidget(options_[2]);
    frame7Layout->addWidget(frame5_);
    frame7Layout->addWidget(options_[3]);
    right->addWidget(frame7);

    QGroupBox* frame3 = frame("Frame3", QStringLiteral("Conversion Options"));
    auto* frame3Layout = new QVBoxLayout(frame3);
    options_[1] = new QRadioButton(QStringLiteral("Convert all DjVus to one MP3 file"));
    options_[0] = new QRadioButton(QStringLiteral("Convert each DjVu to one MP3 file"));
    frame3Layout->addWidget(options_[1]);
    frame3Layout->addWidget(options_[0]);
    right->addWidget(frame3);
    // Runs only after all four options_ entries are created.
    for (int i = 0; i < 4; ++i) {
        options_[i]->setObjectName(QStringLiteral("Option%1").arg(i + 1));
        options_[i]->setAutoExclusive(false);  // the model keeps each pair exclusive
    }

    // slider and label are taken by reference so the lambda sets the member pointers.
    auto sliderGroup = [&](const char* name, const QString& caption, const char* sliderName,
                           QSlider*& slider, const char* labelName, QLabel*& label,
                           const QString& leftText, const QString& rightText) {
        QGroupBox* g = frame(name, caption);
        auto* layout = new QVBoxLayout(g);
        slider = new QSlider(Qt::Horizontal);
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
        right->addWidget(g);
    };
    sliderGroup("Frame1", QStringLiteral("Volume Control"), "Slider1", slider1_, "lblVolume",
                lblVolume_, QStringLiteral("Min."), QStringLiteral("Max."));
    sliderGroup("Frame4", QStringLiteral("Speed of Speech"), "Slider2", slider2_, "lblSpeed",
                lblSpeed_, QStringLiteral("Slow"), QStringLiteral("Fast"));
    // Ranges are set before bindSlider sets the value; otherwise the value would be clamped to
    // QSlider's default range of 0 to 99.
    slider1_->setRange(kVolumeSlider.minimum, kVolumeSlider.maximum);
    slider2_->setRange(kRateSlider.minimum, kRateSlider.maximum);

    right->addWidget(button("PushButton9", QStringLiteral("Pause Between Options")));

    QGroupBox* frame2 = frame("Frame2", QStringLiteral("Voice Used"));
    auto* frame2Layout = new QHBoxLayout(frame2);
    combo1_ = new QComboBox;
    combo1_->setObjectName(QStringLiteral("Combo1"));
    frame2Layout->addWidget(combo1_, 1);
    frame2Layout->addWidget(button("PushButton8", QStringLiteral("Refresh List")));
    frame2Layout->addWidget(button("PushButton6", QStringLiteral("Add Voices")));
    frame2Layout->addWidget(button("PushButton10", QStringLiteral("Add Lang")));
    right->addWidget(frame2);
    right->addStretch(1);
}

void Form1::onPushButton(const char* objectName, std::function<void()> handler) {
    auto* b = findChild<QPushButton*>(QString::fromLatin1(objectName));
    // With this as the context object, the connection ends when the form is destroyed.
    connect(b, &QPushButton::clicked, this, [handler = std::move(handler)] { handler(); });
}

void Form1::bindSlider(QSlider* slider, QLabel* label, SpeechSlider& model) {
    // Moving the slider reports the new value to the model.
    connect(slider, &QSlider::valueChanged, this, [&model](int v) { model.change(v); });
    connect(&model, &SpeechSlider::valueChanged, slider, [slider](int v) {
        // Blocking keeps the model's own update from calling change again.
        const QSignalBlocker quiet(slider);
        slider->setValue(v);
    });
    connect(&model, &SpeechSlider::labelChanged, label, &QLabel::setText);
    // The starting value is set quietly, so the model is not told its own value.
    const QSignalBlocker quiet(slider);
    slider->setValue(model.value());
}

void Form1::bindModel() {
    MainFormModel& m = model_;
    bindSlider(slider1_, lblVolume_, m.volume);
    bindSlider(slider2_, lblSpeed_, m.rate);

    for (int i = 0; i < 4; ++i) {
        const auto option = static_cast<OutputOptions::Option>(i + 1);
        // options_[2] sends Option 3, following the index mapping set in buildControls.
        connect(options_[i], &QRadioButton::clicked, this,
                [this, option] { model_.output.click(option); });
    }
    connect(text1_, &QLineEdit::textChanged, this,
            [this](const QString& t) { model_.output.setOutputFolder(t); });
    connect(&m.output, &OutputOptions::changed, this, &Form1::showOutputOptions);
    onPushButton("PushButton7", [this] { model_.output.browseForOutputFolder(); });
    onPushButton("PushButton11", [this] { model_.output.showMultitaskingAdvice(); });

    connect(&m.voices, &VoiceList::changed, this, [this] {
        // Without blocking, clear and addItems would fire currentIndexChanged and select passing
        // indexes in the model.
        const QSignalBlocker quiet(combo1_);
        combo1_->clear();
        combo1_->addItems(model_.voices.items());
        combo1_->setCurrentIndex(model_.voices.index());
    });
    connect(combo1_, &QComboBox::currentIndexChanged, this,
            [this](int index) { model_.voices.select(index); });
    onPushButton("PushButton8", [this] { model_.voices.refresh(); });
    onPushButton("PushButton6", [this] { model_.voices.addVoices(); });
    onPushButton("PushButton10", [this] { model_.voices.addLanguages(); });

    connect(&m.progress, &ProgressModel::textChanged, this, [this](const QString& t) {
        // Each "%" is doubled so the model's text is not read as the bar's placeholders, such as
        // %p.
        progressBar1_->setFormat(QString(t).replace(u'%', QStringLiteral("%%")));
    });
    connect(&m.progress, &ProgressModel::valueChanged, this,
            [this](double v) { progressBar1_->setValue(static_cast<int>(v)); });
    progressBar1_->setFormat(m.progress.text());
    progressBar1_->setValue(0);

    connect(&m.preview, &TextBoxModel::textChanged, text2_, &QPlainTextEdit::setPlainText);
    onPushButton("PushButton1", [this] { PushButton1_Click(model_); });
    onPushButton("PushButton3", [this] { PushButton3_Click(model_); });
    onPushButton("PushButton4", [this] { PushButton4_Click(model_); });
    onPushButton("PushButton5", [this] { PushButton5_Click(model_); });
    onPushButton("PushButton12", [this] { PushButton12_Click(model_); });
    connect(&m.form, &FormState::hourglassChanged, this, &Form1::showHourglass);
    // The first sync, before any change signal has fired.
    showOutputOptions();
}

void Form1::showOutputOptions() {
    const OutputOptions& out = model_.output;
    for (int i = 0; i < 4; ++i) {
        const QSignalBlocker quiet(options_[i]);
        options_[i]->setChecked(out.selected(static_cast<OutputOptions::Option>(i + 1)));
    }
    // The text is rewritten only when it differs, because setText would move the cursor of a field
    // being typed in.
    if (text1_->text() != out.outputFolder()) {
        const QSignalBlocker quiet(text1_);
        text1_->setText(out.outputFolder());
    }
    // The folder field and its browse button are enabled or disabled together.
    frame5_->setEnabled(out.folderBoxEnabled());
}

void Form1::showHourglass(bool on) {
    // An override cursor stays whatever the pointer passes over, until the work ends.
    if (on) {
        // Override cursors stack, so every true must be matched by one false, which pops one
        // level.
        QApplication::setOverrideCursor(Qt::WaitCursor);
    } else {
        QApplication::restoreOverrideCursor();
    }
}

bool Form1::Form_Load() {
    WindowSetup window;
    // FormLoad decides when these callbacks run, and its result is the return value.
    window.loadHandCursor = [this] {
        const QString file = model_.paths.programFolder + QStringLiteral("/HAND-M.CUR");
        // Without the file, or with an image that cannot be read, the pointing hand stays.
        if (!PathExists(file)) {
            return;
        }
        const QPixmap image(file);
        if (!image.isNull()) {
            handCursor_ = QCursor(image);
            // Existing buttons hold copies of the old cursor, so each one is updated.
            for (QPushButton* b : findChildren<QPushButton*>()) {
                b->setCursor(handCursor_);
            }
        }
    };
    window.setCaptionAndTitle = [this] {
        setWindowTitle(QString::fromLatin1(kApplicationTitle));
        QApplication::setApplicationDisplayName(QString::fromLatin1(kApplicationTitle));
    };
    window.addListColumn = [this] {
        listView1_->setHeaderLabels({QStringLiteral("DjVu File(s)")});
        // The same 467 pixels that the list's minimum width is based on.
        listView1_->setColumnWidth(0, kListColumnWidth);
    };
    return FormLoad(model_, window);
}

void Form1::closeEvent(QCloseEvent* event) {
    // Every setting is already stored and the tools are the system's: nothing to clean up.
    event->accept();
    RequestExit(0);
}

}  // namespace pv
