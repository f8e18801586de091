/*
 * A progress bar fed by ProgressModel: each text or share change sets the value in thousandths and
 * rebuilds the full text with the time left. fitText cuts that text to the bar's width, and runs
 * again on each show and resize.
 */
#include "gui/progress_bar_view.h"

#include <QStyle>
#include <algorithm>
#include <cmath>

#include "conversion/progress_line.h"
#include "core/progress_model.h"

namespace pv {

namespace {
constexpr int kSteps = 1000;  // finer than a percent: a long run still moves the bar
}  // namespace

ProgressBarView::ProgressBarView(const ProgressModel& progress) : progress_(progress) {
    setObjectName(QStringLiteral("progressBar"));
    setRange(0, kSteps);
    setTextVisible(true);
    setAlignment(Qt::AlignCenter);
    connect(&progress_, &ProgressModel::textChanged, this, &ProgressBarView::showProgress);
    connect(&progress_, &ProgressModel::shareChanged, this, &ProgressBarView::showProgress);
    showProgress();
}

void ProgressBarView::showProgress() {
    // The share scaled to 0..kSteps and rounded: a share of 0.4567 gives 457.
    setValue(static_cast<int>(std::lround(progress_.share() * kSteps)));
    fullText_ = progress_.text();
    const QString left = TimeLeftText(progress_.secondsLeft());
    if (!left.isEmpty()) {
        fullText_ += QStringLiteral("  ") + left;
    }
    setToolTip(fullText_);
    fitText();
}

void ProgressBarView::fitText() {
    if (!isVisible()) {
        // No width to fit yet: the text is cut once the bar is shown.
        setFormat(QString(fullText_).replace(u'%', QStringLiteral("%%")));
        return;
    }
    // For a 300-pixel bar with a frame width of 2 and an average character of 7, the margin is 11
    // and the text gets 278 pixels, never fewer than 0.
    const int margin =
        2 * style()->pixelMetric(QStyle::PM_DefaultFrameWidth) + fontMetrics().averageCharWidth();
    const QString shown =
        fontMetrics().elidedText(fullText_, Qt::ElideRight, std::max(0, width() - 2 * margin));
    // QProgressBar's format reads % as the start of a placeholder; doubling each % makes it show
    // as written.
    setFormat(QString(shown).replace(u'%', QStringLiteral("%%")));
}

void ProgressBarView::showEvent(QShowEvent* event) {
    QProgressBar::showEvent(event);
    fitText();
}

void ProgressBarView::resizeEvent(QResizeEvent* event) {
    QProgressBar::resizeEvent(event);
    fitText();
}

}  // namespace pv
