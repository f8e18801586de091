#pragma once

#include <QString>

namespace pv {

class ProgressModel;

// The one line a terminal shows of a run: which document, how much of the run is done and how
// long the rest will take, such as "[2/5] book.djvu  37%  about 4 min left". It is made from the
// run's progress as data, never from the bar's texts.
class ProgressLine {
  public:
    void document(int number, int count, const QString& name);
    void share(double share) { share_ = share; }
    // -1: not known yet.
    void secondsLeft(qint64 seconds) { secondsLeft_ = seconds; }
    // Takes all of the above from the run's progress.
    void follow(const ProgressModel& progress);
    // The line, cut to `width` characters by shortening the document's name.
    QString line(int width) const;
    // The same without the name: "[2/5] 37%  about 4 min left", for a log.
    QString counts() const;

  private:
    QString head() const;
    QString tail() const;

    QString name_;
    int number_ = 0;
    int count_ = 0;
    double share_ = 0;
    qint64 secondsLeft_ = -1;
};

// What the window says of a run beside its bar, from the run's progress as data: "Document 2 of
// 3: book.djvu — speaking — 37 % — about 4 min left"; "" while no run is under way.
QString RunStatusText(const ProgressModel& progress);

// "about 2 h 5 min left", "about 4 min left", "less than a minute left"; "" while not known
// (negative).
QString TimeLeftText(qint64 secondsLeft);

}  // namespace pv
