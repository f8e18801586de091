/*
 * Holds a run's progress as properties that emit change signals only when a value actually
 * changes, and derives a time-left figure from the share done and the run clock. follow mirrors
 * one model into another across threads. Each source signal is caught on the source's thread, its
 * values are copied, and the setter is queued onto this model's thread. The time left shown never
 * rises, because FallingTimeLeft counts down from the last figure shown and accepts only lower
 * estimates.
 */
#include "core/progress_model.h"

#include <algorithm>
#include <cmath>

namespace pv {

namespace {
constexpr double kLeastShare = 0.01;
constexpr qint64 kLeastElapsedMs = 3000;
}  // namespace

void ProgressModel::setText(const QString& text) {
    if (text != text_) {
        text_ = text;
        emit textChanged(text_);
    }
}

void ProgressModel::setValue(double value) {
    if (value != value_) {
        value_ = value;
        emit valueChanged(value_);
    }
}

void ProgressModel::setShare(double share) {
    // The value is clamped before comparing, so e.g. 1.2 after 1.0 emits nothing.
    share = std::clamp(share, 0.0, 1.0);
    if (share != share_) {
        share_ = share;
        emit shareChanged(share_);
    }
}

void ProgressModel::setPhase(const QString& phase) {
    if (phase != phase_) {
        phase_ = phase;
        emit phaseChanged(phase_);
    }
}

void ProgressModel::startRun() {
    // Starting the clock makes secondsLeft valid; falling_ is reset so the previous run's
    // countdown does not carry over.
    clock_.start();
    falling_.reset();
    setDocument(0, 0, QString());
    emit runStarted();
}

void ProgressModel::endRun() {
    // An invalid clock makes secondsLeft return -1 until the next startRun.
    clock_.invalidate();
    setPhase(QString());
    setDocument(0, 0, QString());
    emit runEnded();
}

void ProgressModel::follow(const ProgressModel& source) {
    // Each change is read where it is made and handed over as a value, never read across threads.
    const auto pass = [this](auto change) {
        // Queued to this, so the setter runs in the thread this model lives in.
        QMetaObject::invokeMethod(this, std::move(change), Qt::QueuedConnection);
    };
    // Direct connections run the catching lambdas on the emitting thread, where the source's
    // values can be read; passing &source as context drops each connection when the source is
    // destroyed.
    const auto direct = Qt::DirectConnection;
    connect(
        &source, &ProgressModel::textChanged, &source,
        [this, pass](const QString& text) { pass([this, text] { setText(text); }); }, direct);
    connect(
        &source, &ProgressModel::valueChanged, &source,
        [this, pass](double value) { pass([this, value] { setValue(value); }); }, direct);
    connect(
        &source, &ProgressModel::shareChanged, &source,
        [this, pass](double share) { pass([this, share] { setShare(share); }); }, direct);
    connect(
        &source, &ProgressModel::documentChanged, &source,
        [this, pass, &source] {
            // documentChanged carries no arguments, so the three fields are read from the source
            // here, on the source's own thread.
            pass([this, number = source.documentNumber(), count = source.documentCount(),
                  name = source.documentName()] { setDocument(number, count, name); });
        },
        direct);
    connect(
        &source, &ProgressModel::phaseChanged, &source,
        [this, pass](const QString& phase) { pass([this, phase] { setPhase(phase); }); }, direct);
    connect(
        &source, &ProgressModel::runStarted, &source,
        [this, pass] { pass([this] { startRun(); }); }, direct);
    connect(
        &source, &ProgressModel::runEnded, &source, [this, pass] { pass([this] { endRun(); }); },
        direct);
}

void ProgressModel::setDocument(int number, int count, const QString& name) {
    if (number != documentNumber_ || count != documentCount_ || name != documentName_) {
        documentNumber_ = number;
        documentCount_ = count;
        documentName_ = name;
        emit documentChanged();
    }
}

qint64 ProgressModel::secondsLeft() const {
    if (!clock_.isValid()) {
        return -1;
    }
    const qint64 now = clock_.elapsed();
    // Each call feeds falling_, so repeated reads advance its countdown even though the method is
    // const.
    return falling_.next(EstimatedSecondsLeft(share_, now), now);
}

qint64 FallingTimeLeft::next(qint64 estimate, qint64 nowMs) {
    // Until a valid estimate has arrived, -1 passes straight through and nothing is stored.
    if (shown_ < 0) {
        if (estimate >= 0) {
            shown_ = estimate;
            shownAtMs_ = nowMs;
        }
        return estimate;
    }
    // Counts the stored figure down by whole elapsed seconds, never below zero; e.g. 120 stored at
    // 10000 ms, read at 40500 ms, gives 120 - 30 = 90.
    const qint64 left = std::max<qint64>(0, shown_ - (nowMs - shownAtMs_) / 1000);
    // Only a lower estimate replaces the countdown; a higher one or -1 is ignored, so the figure
    // never jumps up.
    if (estimate >= 0 && estimate < left) {
        shown_ = estimate;
        shownAtMs_ = nowMs;
        return estimate;
    }
    return left;
}

qint64 EstimatedSecondsLeft(double share, qint64 elapsedMs) {
    // No estimate below 1% done, at or past completion, or within the first 3000 ms; -1 means
    // unknown.
    if (share < kLeastShare || share >= 1 || elapsedMs < kLeastElapsedMs) {
        return -1;
    }
    // Assumes a steady rate: time left = elapsed × remaining ÷ done; e.g. share 0.25 at 60000 ms
    // gives 60 × 0.75 / 0.25 = 180 s.
    return static_cast<qint64>(std::llround(elapsedMs / 1000.0 * (1 - share) / share));
}

}  // namespace pv
