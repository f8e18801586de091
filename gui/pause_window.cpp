/*
 * A top-level window with one group for each pause row: a slider, a "?" button and a centred
 * label, each tied by row index to PauseSettings. Slider moves go to pauses_.change, and
 * PauseSettings::changed comes back to showRow, which sets the slider with its signals held. open
 * saves the main window's geometry and hides it. closeEvent shows it again and puts a filter on
 * its window handle, so the saved geometry is restored at its first expose.
 */
#include "gui/pause_window.h"

#include <QWindow>

#include <QCloseEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QVBoxLayout>

#include "core/contact.h"
#include "gui/accessible_names.h"
#include "gui/app_icon.h"
#include "speech/pause_settings.h"

namespace pv {

// With no parent this widget is its own window rather than a child drawn inside the main window,
// so it stays up while the main window is hidden.
PauseWindow::PauseWindow(PauseSettings& pauses, QWidget* mainWindow)
    : QWidget(nullptr), pauses_(pauses), mainWindow_(mainWindow) {
    setObjectName(QStringLiteral("pauseWindow"));
    setWindowTitle(QStringLiteral("Pause Between Options"));
    setWindowIcon(AppIcon());
    setMinimumWidth(380);
    auto* layout = new QVBoxLayout(this);
    // Four rows, matching the four-slot sliders_ and labels_ arrays; rows are read from
    // PauseSettings::kRows by index.
    for (int row = 0; row < 4; ++row) {
        const PauseRow& pause = PauseSettings::kRows[row];
        auto* group = new QGroupBox(QString::fromLatin1(pause.groupCaption));
        const QString name = QString::fromLatin1(pause.name);
        group->setObjectName(name + QStringLiteral("Group"));
        auto* groupLayout = new QVBoxLayout(group);
        auto* top = new QHBoxLayout;
        auto* slider = new QSlider(Qt::Horizontal);
        slider->setObjectName(name + QStringLiteral("Slider"));
        slider->setRange(0, kPauseMaximum);
        slider->setSingleStep(1);
        // A page step of 1 too, so a click on the track moves one notch, as an arrow key does.
        slider->setPageStep(1);
        slider->setTickPosition(QSlider::TicksBelow);
        slider->setAccessibleName(group->title());
        top->addWidget(slider, 1);
        auto* help = new QPushButton(QStringLiteral("?"));
        help->setObjectName(name + QStringLiteral("HelpButton"));
        help->setCursor(Qt::PointingHandCursor);
        help->setMaximumWidth(32);
        help->setAccessibleName(QStringLiteral("Explain ") + group->title());
        help->setAccessibleDescription(QStringLiteral("Tells what this pause does"));
        top->addWidget(help);
        groupLayout->addLayout(top);
        auto* bottom = new QHBoxLayout;
        bottom->addWidget(new QLabel(QStringLiteral("No pause")));
        auto* label = new QLabel;
        label->setObjectName(name + QStringLiteral("Label"));
        label->setAlignment(Qt::AlignCenter);
        bottom->addWidget(label, 1);
        bottom->addWidget(new QLabel(QStringLiteral("3")));
        groupLayout->addLayout(bottom);
        layout->addWidget(group);
        sliders_[row] = slider;
        labels_[row] = label;
        // row is captured by value, so each slider and help button keeps its own row index after
        // the loop ends.
        connect(slider, &QSlider::valueChanged, this,
                [this, row](int v) { pauses_.change(row, v); });
        connect(help, &QPushButton::clicked, this, [this, row] { pauses_.explain(row); });
    }
    auto* close = new QPushButton(QStringLiteral("&Close"));
    close->setObjectName(QStringLiteral("closeButton"));
    close->setCursor(Qt::PointingHandCursor);
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    layout->addWidget(close);
    connect(&pauses_, &PauseSettings::changed, this, &PauseWindow::showRow);
    NameInnerParts(this);
}

void PauseWindow::showRow(int row) {
    // Holding the slider's signals keeps this setValue from reaching pauses_.change, which would
    // emit changed and call showRow again.
    const QSignalBlocker quiet(sliders_[row]);
    sliders_[row]->setValue(pauses_.value(row));
    labels_[row]->setText(pauses_.label(row));
}

void PauseWindow::open() {
    if (mainWindow_ != nullptr) {
        // Saved before hiding so closeEvent has a place to put the window back; with a null main
        // window neither step runs.
        mainGeometry_ = mainWindow_->saveGeometry();
        mainWindow_->hide();
    }
    QWidget::show();
    pauses_.activate();  // as when the window becomes active
    activateWindow();
}

bool PauseWindow::eventFilter(QObject* watched, QEvent* e) {
    QWindow* shown = mainWindow_ != nullptr ? mainWindow_->windowHandle() : nullptr;
    // Only the first expose counts: the filter removes itself, so later exposes leave the main
    // window where the user puts it.
    if (watched == shown && e->type() == QEvent::Expose && shown->isExposed()) {
        shown->removeEventFilter(this);
        mainWindow_->restoreGeometry(mainGeometry_);
    }
    return QWidget::eventFilter(watched, e);
}

bool PauseWindow::event(QEvent* e) {
    if (e->type() == QEvent::WindowActivate) {
        pauses_.activate();
    }
    return QWidget::event(e);
}

void PauseWindow::closeEvent(QCloseEvent* e) {
    e->accept();
    if (mainWindow_ != nullptr) {
        mainWindow_->show();
        // A window manager places a window shown again as it likes, and takes a move only from
        // a window it has mapped: the main window goes back where it was once it is on screen.
        if (!mainGeometry_.isEmpty() && mainWindow_->windowHandle() != nullptr) {
            // Removed again in eventFilter once the window is on screen. With an empty saved
            // geometry, or no native window handle, no restore is attempted.
            mainWindow_->windowHandle()->installEventFilter(this);
        }
    }
}

void PauseWindow::keyPressEvent(QKeyEvent* e) {
    // Escape takes the same closeEvent path as Close and the close box; any other key gets
    // QWidget's default handling.
    if (e->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(e);
}

}  // namespace pv
