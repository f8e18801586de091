/*
 * Builds the single status line of a run and estimates the time left. text() picks the document
 * name and the file count out of the progress bar's texts. line() joins them with the percentage
 * and the estimate, then fits the result to the terminal width.
 */
#include "session/progress_line.h"

#include <QRegularExpression>
#include <cmath>

namespace pv {

namespace {
constexpr double kLeastShare = 0.01;
constexpr qint64 kLeastElapsedMs = 3000;
constexpr qint64 kMinute = 60;
constexpr qint64 kHour = 60 * kMinute;
}  // namespace

QString TimeLeftText(double share, qint64 elapsedMs) {
    // No estimate is given under 1% done, once the run is finished, or before three seconds have
    // passed.
    if (share < kLeastShare || share >= 1 || elapsedMs < kLeastElapsedMs) {
        return {};
    }
    // The rest is extrapolated from the rate so far: 30% done after 60 s gives 60 × 0.7 / 0.3 =
    // 140 s.
    const auto seconds =
        static_cast<qint64>(std::llround(elapsedMs / 1000.0 * (1 - share) / share));
    if (seconds < kMinute) {
        return QStringLiteral("less than a minute left");
    }
    // Rounded to the nearest minute: 140 s gives (140 + 30) / 60 = 2 min, and 150 s gives 3.
    const qint64 minutes = (seconds + kMinute / 2) / kMinute;
    if (minutes < kHour / kMinute) {
        return QStringLiteral("about %1 min left").arg(minutes);
    }
    return QStringLiteral("about %1 h %2 min left").arg(minutes / 60).arg(minutes % 60);
}

bool ProgressLine::text(const QString& text) {
    static const QRegularExpression processing(QStringLiteral("^Processing: (.*)$"));
    static const QRegularExpression count(QStringLiteral("^Processing file (\\d+) of (\\d+)"));
    // Taken before matching, so the result is true only when the name or the count actually
    // changed; any other text gives false.
    const QString before = document_ + u'\n' + count_;
    if (const auto m = processing.match(text); m.hasMatch()) {
        document_ = m.captured(1);
    } else if (const auto c = count.match(text); c.hasMatch()) {
        count_ = c.captured(1) + u'/' + c.captured(2);
    }
    return document_ + u'\n' + count_ != before;
}

QString ProgressLine::line(int width) const {
    // The percentage is truncated, not rounded: 0.379 shows 37%.
    QString tail = QStringLiteral("  %1%").arg(static_cast<int>(share_ * 100));
    const QString left = TimeLeftText(share_, elapsed_());
    if (!left.isEmpty()) {
        tail += QStringLiteral("  ") + left;
    }
    const QString head = count_.isEmpty() ? QString() : u'[' + count_ + QStringLiteral("] ");
    QString name = document_;
    // One column is kept free, and only the name gives way: with room 5, a longer name becomes
    // four characters and an ellipsis; with room 1 or less it is dropped.
    const qsizetype room = width - 1 - head.size() - tail.size();
    if (name.size() > room) {
        name = room > 1 ? name.left(room - 1) + QChar(u'…') : QString();
    }
    // The head and tail alone may overflow a narrow terminal, so the whole line is also cut to
    // width − 1.
    return (head + name + tail).left(std::max(0, width - 1));
}

}  // namespace pv
