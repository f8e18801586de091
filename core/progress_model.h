#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QString>

namespace pv {

// The time left as a person reads it: it only falls. An estimate above what the clock has left
// of the last one shown is not shown (estimates swing as documents and phases differ).
class FallingTimeLeft {
  public:
    // What to show at `nowMs` given this estimate (-1: none yet); -1 while nothing was known.
    qint64 next(qint64 estimate, qint64 nowMs);
    void reset() { shown_ = -1; }

  private:
    qint64 shown_ = -1;
    qint64 shownAtMs_ = 0;
};

// A run's progress as the core reports it, for the window's bar and the command line's line
// alike: which document of how many, the share of the whole run done, the time left, and the
// text line the bar shows. Nobody needs to read the numbers back out of the text.
class ProgressModel : public QObject {
    Q_OBJECT
  public:
    static constexpr const char* kIdleText = "Progress Bar";

    QString text() const { return text_; }
    double value() const { return value_; }

    void setText(const QString& text);
    // The value a tool's wait creeps the text's counter with; not the run's share.
    void setValue(double value);

    // How much of the whole run is done, 0 to 1: it grows as the text is spoken. Back to 0 when
    // the run ends.
    double share() const { return share_; }
    void setShare(double share);

    // A run begins (its clock starts) and ends (the document goes back to none).
    void startRun();
    void endRun();
    // What the run does now for the document under way: "reading the text", "speaking" …
    QString phase() const { return phase_; }
    void setPhase(const QString& phase);

    // The document under way: `number` (1-based) of `count`, and its file name.
    void setDocument(int number, int count, const QString& name);
    int documentNumber() const { return documentNumber_; }
    int documentCount() const { return documentCount_; }
    QString documentName() const { return documentName_; }
    // Seconds the rest of the run should take, never more than a moment before; -1 while that
    // cannot be told yet.
    qint64 secondsLeft() const;

    // Shows what `source`, a run's progress on another thread, reports, in the order it does.
    void follow(const ProgressModel& source);

  signals:
    void textChanged(const QString& text);
    void valueChanged(double value);
    void shareChanged(double share);
    void documentChanged();
    void phaseChanged(const QString& phase);
    void runStarted();
    void runEnded();

  private:
    QString text_ = QString::fromLatin1(kIdleText);
    double value_ = 0.0;
    double share_ = 0.0;
    int documentNumber_ = 0;
    int documentCount_ = 0;
    QString documentName_;
    QString phase_;
    QElapsedTimer clock_;
    mutable FallingTimeLeft falling_;
};

// The rest of a run from how much is done after how long: -1 while too little is done or too
// little time has passed to tell, and once all is done.
qint64 EstimatedSecondsLeft(double share, qint64 elapsedMs);

}  // namespace pv
