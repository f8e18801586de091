#pragma once

#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <deque>
#include <memory>
#include <optional>

#include "speech/speech_engine.h"

namespace pv {

class SpeakerProcess;

// The speaker programs of one speaking call: each speaks a group of chunks into a file while the
// oldest group's audio is handed on, so groups are spoken at once but heard in order.
class SpeakerGroups {
  public:
    SpeakerGroups(const QString& program, const SpeakSettings& settings);
    ~SpeakerGroups();  // ends the programs still running and removes their files
    SpeakerGroups(const SpeakerGroups&) = delete;
    SpeakerGroups& operator=(const SpeakerGroups&) = delete;

    // Groups started and not yet handed on.
    int startedAhead() const { return static_cast<int>(groups_.size()); }
    void start(const QStringList& chunks);
    // Waits for the oldest group and hands its audio on, marks counted from the first group's
    // first sample. False when there was none, or the output asked to stop. Throws what the
    // program reported.
    bool deliverFirst(const SpeechOutput& output);

  private:
    struct Group {
        QString input, output;
        std::unique_ptr<SpeakerProcess> process;
        qsizetype chunks = 0;
    };
    void remove(Group& group);

    QString program_;
    QStringList arguments_;
    std::optional<QTemporaryDir> ownFolder_;
    QString folder_;
    int stallSeconds_ = 180;
    std::deque<Group> groups_;
    int started_ = 0;
    qint64 delivered_ = 0;  // samples handed on before the oldest group
};

}  // namespace pv
