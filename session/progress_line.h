#pragma once

#include <QString>
#include <functional>

namespace pv {

// The one line a terminal shows of a run: which document, how much of the run is done and how
// long the rest will take, such as "[2/5] book.djvu  37%  about 4 min left". It follows the
// progress bar's texts and the run's share done.
class ProgressLine {
  public:
    // `elapsedMs` tells how long the run has been going.
    explicit ProgressLine(std::function<qint64()> elapsedMs) : elapsed_(std::move(elapsedMs)) {}

    // A text of the bar: "Processing: book.djvu", "Processing file 2 of 5.. …". True when it
    // names another document.
    bool text(const QString& text);
    void share(double share) { share_ = share; }
    // The line, cut to `width` characters by shortening the document's name.
    QString line(int width) const;

  private:
    std::function<qint64()> elapsed_;
    QString document_;
    QString count_;  // "2/5"
    double share_ = 0;
};

// "about 2 h 5 min left", "about 4 min left", "less than a minute left"; "" while the share done
// is too small, or too little time has passed, to tell.
QString TimeLeftText(double share, qint64 elapsedMs);

}  // namespace pv
