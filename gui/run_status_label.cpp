/*
 * A label showing RunStatusText(progress_), cut in its middle to fit its width. It recomputes on
 * document, run, share and phase signals, and on a one-second timer, so the text keeps changing
 * even when the model sends nothing.
 */
#include "gui/run_status_label.h"

#include "conversion/progress_line.h"
#include "core/progress_model.h"

namespace pv {

namespace {
constexpr int kRetellMs = 1000;
}  // namespace

RunStatusLabel::RunStatusLabel(const ProgressModel& progress) : progress_(progress) {
    setObjectName(QStringLiteral("runStatus"));
    setTextFormat(Qt::PlainText);
    // As wide as the layout gives it, never wider because of a long name.
    setMinimumWidth(0);
    // The Ignored horizontal policy lets the layout set the width whatever the text's size hint,
    // so a long name cannot widen the window.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    for (const auto signal :
         {&ProgressModel::documentChanged, &ProgressModel::runStarted, &ProgressModel::runEnded}) {
        connect(&progress_, signal, this, &RunStatusLabel::showProgress);
    }
    connect(&progress_, &ProgressModel::shareChanged, this, &RunStatusLabel::showProgress);
    connect(&progress_, &ProgressModel::phaseChanged, this, &RunStatusLabel::showProgress);
    connect(&clock_, &QTimer::timeout, this, &RunStatusLabel::showProgress);
    clock_.start(kRetellMs);
    setAccessibleName(QStringLiteral("No conversion under way"));
    showProgress();
}

void RunStatusLabel::showProgress() {
    const QString text = RunStatusText(progress_);
    // An unchanged text returns here, so the timer's tick resets no tooltip, accessible name or
    // label text when nothing moved.
    if (text == fullText_) {
        return;
    }
    fullText_ = text;
    setToolTip(fullText_);
    setAccessibleName(fullText_.isEmpty() ? QStringLiteral("No conversion under way") : fullText_);
    fitText();
}

void RunStatusLabel::fitText() {
    // contentsRect leaves out the frame and margins; std::max keeps elidedText from being given a
    // negative width.
    setText(
        fontMetrics().elidedText(fullText_, Qt::ElideMiddle, std::max(0, contentsRect().width())));
}

void RunStatusLabel::resizeEvent(QResizeEvent* event) {
    QLabel::resizeEvent(event);
    fitText();
}

}  // namespace pv
