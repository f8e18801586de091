#pragma once

#include <QWidget>
#include <functional>
#include <memory>

#include "pipeline/conversion_run.h"
#include "voice/pause_settings.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QSlider;

namespace pv {

class DocumentListView;
class Form2;
class MainFormModel;
class SpeechSlider;

// The main window. It builds the controls and binds them to the model; what a control does
// lives in the model's classes.
class Form1 : public QWidget {
    Q_OBJECT
  public:
    explicit Form1(MainFormModel& model, QWidget* parent = nullptr);
    ~Form1() override;

    // The start-up sequence; false when the program must end before showing the window.
    bool Form_Load();

    // Buttons whose work lives elsewhere are wired by whoever owns that work.
    void onPushButton(const char* objectName, std::function<void()> handler);

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    void buildControls();
    void bindModel();
    void bindSlider(QSlider* slider, QLabel* label, SpeechSlider& model);
    void showOutputOptions();
    void showHourglass(bool on);
    QPushButton* button(const char* objectName, const QString& caption);
    QGroupBox* frame(const char* objectName, const QString& caption);

    MainFormModel& model_;
    ConversionRun run_;
    PauseSettings pauses_;
    std::unique_ptr<Form2> form2_;
    QCursor handCursor_;

    DocumentListView* listView1_ = nullptr;
    QPlainTextEdit* text2_ = nullptr;
    QLineEdit* text1_ = nullptr;
    QGroupBox* frame5_ = nullptr;
    QRadioButton* options_[4] = {};
    QSlider* slider1_ = nullptr;
    QSlider* slider2_ = nullptr;
    QLabel* lblVolume_ = nullptr;
    QLabel* lblSpeed_ = nullptr;
    QComboBox* combo1_ = nullptr;
    QProgressBar* progressBar1_ = nullptr;
};

}  // namespace pv
