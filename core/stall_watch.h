#pragma once

#include <QElapsedTimer>
#include <QFileInfo>
#include <QString>
#include <utility>

namespace pv {

// Tells when a tool has made no progress: its output file has not grown for a limit.
class StallWatch {
  public:
    // `seconds` 0: never stalled.
    StallWatch(QString outputFile, int seconds) : file_(std::move(outputFile)), seconds_(seconds) {
        sinceGrowth_.start();
    }

    // Looks at the file once; true when it has not grown for the limit.
    bool stalled() {
        if (seconds_ <= 0) {
            return false;
        }
        const qint64 size = QFileInfo(file_).size();
        if (size != size_) {
            size_ = size;
            sinceGrowth_.restart();
            return false;
        }
        return sinceGrowth_.elapsed() >= seconds_ * qint64{1000};
    }

  private:
    QString file_;
    int seconds_;
    qint64 size_ = -1;
    QElapsedTimer sinceGrowth_;
};

}  // namespace pv
