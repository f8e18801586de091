/*
 * Formats a run's progress as text: a one-line terminal line and its name-less counts, the
 * window's status text, and the shared time-left phrase. ProgressLine keeps the document number,
 * count, name, share and seconds left. These are set piecewise or all at once by follow. head
 * gives "[n/m] " and tail gives the percent plus time left; line fits both around a possibly
 * shortened name.
 */
#include "conversion/progress_line.h"

#include <QStringList>
#include <algorithm>

#include "core/progress_model.h"

namespace pv {

namespace {
constexpr qint64 kMinute = 60;
constexpr qint64 kHour = 60 * kMinute;
}  // namespace

QString TimeLeftText(qint64 secondsLeft) {
    if (secondsLeft < 0) {
        return {};
    }
    if (secondsLeft < kMinute) {
        return QStringLiteral("less than a minute left");
    }
    // Rounds to the nearest minute: 89 s gives (89+30)/60 = 1 and 90 s gives 2.
    const qint64 minutes = (secondsLeft + kMinute / 2) / kMinute;
    // Under 60 minutes only minutes are shown. 3725 s rounds to 62 minutes, giving "about 1 h 2
    // min left".
    if (minutes < kHour / kMinute) {
        return QStringLiteral("about %1 min left").arg(minutes);
    }
    return QStringLiteral("about %1 h %2 min left").arg(minutes / 60).arg(minutes % 60);
}

void ProgressLine::document(int number, int count, const QString& name) {
    number_ = number;
    count_ = count;
    name_ = name;
}

void ProgressLine::follow(const ProgressModel& progress) {
    document(progress.documentNumber(), progress.documentCount(), progress.documentName());
    share_ = progress.share();
    secondsLeft_ = progress.secondsLeft();
}

QString ProgressLine::head() const {
    // Empty while the count is 0, as when no document has been set.
    return count_ > 0 ? QStringLiteral("[%1/%2] ").arg(number_).arg(count_) : QString();
}

QString ProgressLine::tail() const {
    // Truncated, not rounded: a share of 0.379 shows "37%".
    QString tail = QStringLiteral("%1%").arg(static_cast<int>(share_ * 100));
    const QString left = TimeLeftText(secondsLeft_);
    if (!left.isEmpty()) {
        tail += QStringLiteral("  ") + left;
    }
    return tail;
}

QString ProgressLine::line(int width) const {
    const QString head = this->head();
    const QString tail = QStringLiteral("  ") + this->tail();
    QString name = name_;
    // The line is held to width - 1 characters. Example: width 40, head "[2/5] " (6 characters)
    // and tail "  37%  about 4 min left" (23) leave room 10, so a 15-character name becomes its
    // first 9 characters plus "…".
    const qsizetype room = width - 1 - head.size() - tail.size();
    if (name.size() > room) {
        // With room of 1 or less the name is dropped; the final left() still cuts head and tail
        // when they alone exceed the width.
        name = room > 1 ? name.left(room - 1) + QChar(u'…') : QString();
    }
    return (head + name + tail).left(std::max(0, width - 1));
}

QString RunStatusText(const ProgressModel& progress) {
    QStringList parts;
    if (progress.documentCount() > 0) {
        parts << QStringLiteral("Document %1 of %2: %3")
                     .arg(progress.documentNumber())
                     .arg(progress.documentCount())
                     .arg(progress.documentName());
    }
    if (!progress.phase().isEmpty()) {
        parts << progress.phase();
    }
    if (parts.isEmpty()) {
        return {};
    }
    // The percent is added only when a document or phase is known, so an idle run shows "".
    parts << QStringLiteral("%1 %").arg(static_cast<int>(progress.share() * 100));
    const QString left = TimeLeftText(progress.secondsLeft());
    if (!left.isEmpty()) {
        parts << left;
    }
    return parts.join(QString::fromUtf8(" — "));
}

QString ProgressLine::counts() const {
    return head() + tail();
}

}  // namespace pv
