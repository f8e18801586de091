#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <atomic>
#include <memory>

namespace pv {

class ChildProcess;

// Encodes WAV segments into MP3 files on every core: up to `jobs` encoders at once, started in
// the order the segments came. The owner polls it from its event loop; nothing here blocks. A
// segment's WAV is deleted once its MP3 is written.
class EncoderPool {
  public:
    EncoderPool(int jobs, int stallSeconds);
    ~EncoderPool();  // ends every encoder still running
    EncoderPool(const EncoderPool&) = delete;
    EncoderPool& operator=(const EncoderPool&) = delete;

    void add(const QString& wav, const QString& mp3);
    // Starts waiting segments and collects finished ones.
    void poll();
    bool idle() const { return queue_.isEmpty() && running_.isEmpty(); }
    // Segments not yet started. Read from the engine's thread to hold it back.
    int waiting() const { return waiting_; }
    // Why an encoder failed; "" while none has. Once one fails, no more are started.
    const QString& failure() const { return failure_; }
    void endAll();

  private:
    struct Job;
    void finish(Job& job);

    int jobs_;
    int stallSeconds_;
    QList<std::pair<QString, QString>> queue_;
    QList<std::shared_ptr<Job>> running_;
    std::atomic<int> waiting_{0};
    QString failure_;
};

}  // namespace pv
