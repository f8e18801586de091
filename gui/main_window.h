#pragma once

#include <QWidget>
#include <functional>
#include <memory>

#include "conversion/run_outcome.h"
#include "speech/pause_settings.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QSlider;

class QVBoxLayout;

namespace pv {

// What Help > About shows: the name, the version, what it does and where to find more.
QString AboutText();

class ConversionJob;
class ListFilling;
class DocumentListView;
class PauseWindow;
class ProgressBarView;
class Session;
class SpeechSlider;
class StepSlider;
class VoiceBox;

// The main window. It builds the controls and wires them to the session's objects; what a
// control does lives in those objects.
class MainWindow : public QWidget {
    Q_OBJECT
  public:
    explicit MainWindow(Session& session, QWidget* parent = nullptr);
    ~MainWindow() override;

    // The start-up sequence; false when the program must end before showing the window.
    bool load();

    // The window was closed while a run was under way: the run was asked to stop, and the
    // window closes once it has unwound.
    bool closingAfterRun() const { return closeAfterRun_; }

    // Buttons whose work lives elsewhere are wired by whoever owns that work.
    void onPushButton(const char* objectName, std::function<void()> handler);

  signals:
    // A run started with "Start Converting" has ended and the window has said how.
    void conversionFinished();
    // The list took what an add found and checked.
    void listFilled();

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    void buildControls();
    void buildLeftColumn(QVBoxLayout* left);
    void buildOutputOptions(QVBoxLayout* right);
    void buildSliders(QVBoxLayout* column);
    void buildTextOptions(QVBoxLayout* right);
    QGroupBox* buildVoiceGroup();
    void bindSession();
    // Add, Add Folder, Load Samples and Clear.
    void bindListButtons();
    void startConversion();
    void conversionEnded(const RunOutcome& outcome);
    // Stop or Escape during a run: it ends as on closing, but the window stays and says what
    // was made.
    void stopConversion();
    void bindSlider(StepSlider* slider, QLabel* label, SpeechSlider& model);
    void showOutputOptions();
    void showRunning(bool on);
    void showBusyCursor(bool on);
    void showTextOptions();
    QPushButton* button(const char* objectName, const QString& caption);
    QGroupBox* frame(const char* objectName, const QString& caption);

    Session& session_;
    PauseSettings pauses_;
    bool closeAfterRun_ = false;
    // The run under way, on a thread of its own, and the list it converts.
    std::unique_ptr<ConversionJob> job_;
    std::unique_ptr<ListFilling> filling_;  // the adds, off the window's thread
    QStringList runDocuments_;
    bool runJoined_ = false;
    QString resultsFolder_;  // where the last run's results are; "" before any
    int stoppedAt_ = 0;      // the document under way when Stop was pressed; 0: not stopped
    std::unique_ptr<PauseWindow> pauseWindow_;
    QCursor handCursor_;

    DocumentListView* documentList_ = nullptr;
    QPlainTextEdit* previewBox_ = nullptr;
    QLineEdit* outputFolderBox_ = nullptr;
    QWidget* outputFolderRow_ = nullptr;
    QRadioButton* options_[4] = {};
    StepSlider* volumeSlider_ = nullptr;
    StepSlider* rateSlider_ = nullptr;
    QLabel* volumeLabel_ = nullptr;
    QLabel* rateLabel_ = nullptr;
    VoiceBox* voiceBox_ = nullptr;
    VoiceBox* fallbackVoiceBox_ = nullptr;
    VoiceBox* englishVoiceBox_ = nullptr;
    QCheckBox* skipFurnitureBox_ = nullptr;
    QCheckBox* skipContentsBox_ = nullptr;
    QCheckBox* skipFinishedBox_ = nullptr;
    QCheckBox* evenLoudnessBox_ = nullptr;
    QCheckBox* readScansBox_ = nullptr;
    QCheckBox* keepFoldersBox_ = nullptr;
    ProgressBarView* progressBar_ = nullptr;
};

}  // namespace pv
