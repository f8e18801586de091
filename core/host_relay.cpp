/*
 * Passes Host calls from a worker thread to a target host on the owner's thread, and blocks the
 * worker until the answer comes back. Each call becomes a lambda queued onto the owner with
 * invokeMethod. That lambda asks the target and gives the result to a shared Answer, which the
 * worker waits on, looking every 50 ms at the abandoned flag. Calls without a result use
 * await<bool> and ignore the value.
 */
#include "core/host_relay.h"

#include <QMetaObject>
#include <QMutex>
#include <QWaitCondition>
#include <memory>

namespace pv {

namespace {

constexpr unsigned long kCheckMs = 50;  // how often a wait looks whether it was abandoned

// An answer handed from one thread to another; shared, so a late answer finds it still there.
template <class T>
class Answer {
  public:
    // Only the first answer is kept; a later give changes nothing.
    void give(T value) {
        const QMutexLocker lock(&mutex_);
        if (!given_) {
            value_ = std::move(value);
            given_ = true;
            ready_.wakeAll();
        }
    }
    // Waits in slices of kCheckMs, so an abandoned wait ends within about 50 ms even when no
    // answer ever comes, and then returns unanswered. value_ is moved out, so a second take would
    // see a moved-from value.
    T take(const std::atomic<bool>& abandoned, T unanswered) {
        QMutexLocker lock(&mutex_);
        while (!given_ && !abandoned) {
            ready_.wait(&mutex_, kCheckMs);
        }
        return given_ ? std::move(value_) : std::move(unanswered);
    }

  private:
    QMutex mutex_;
    QWaitCondition ready_;
    bool given_ = false;
    T value_{};
};

}  // namespace

template <class T>
T HostRelay::await(std::function<void(std::function<void(T)>)> ask, T unanswered) {
    // Shared ownership keeps the Answer alive inside the queued lambda after take has returned on
    // abandonment, so a late give still writes into a live object.
    auto answer = std::make_shared<Answer<T>>();
    // The queued connection runs the lambda in the owner's event loop; if that loop never runs,
    // only abandoned_ ends the wait.
    QMetaObject::invokeMethod(
        &owner_,
        [ask = std::move(ask), answer] {
            ask([answer](T value) { answer->give(std::move(value)); });
        },
        Qt::QueuedConnection);
    return answer->take(abandoned_, std::move(unanswered));
}

void HostRelay::tell(std::function<void(Host&)> call) {
    await<bool>(
        [this, call = std::move(call)](std::function<void(bool)> done) {
            // done(true) is called only after call returns, so tell blocks the worker for the
            // whole call.
            call(target_);
            done(true);
        },
        false);
}

void HostRelay::message(const QString& text) {
    await<bool>(
        [this, text](std::function<void(bool)> done) {
            // messageThen lets the owner's thread return to its loop while the box is open; done
            // fires from the close callback and releases the worker.
            target_.messageThen(text, [done] { done(true); });
        },
        false);
}

void HostRelay::errorBox(const QString& description, const QString& report) {
    await<bool>(
        [this, description, report](std::function<void(bool)> done) {
            target_.errorBoxThen(description, report, [done] { done(true); });
        },
        false);
}

bool HostRelay::askYesNo(const QString& text) {
    return await<bool>(
        [this, text](std::function<void(bool)> done) { done(target_.askYesNo(text)); }, false);
}

std::optional<QString> HostRelay::askText(const QString& prompt, const QString& defaultAnswer) {
    return await<std::optional<QString>>(
        [this, prompt, defaultAnswer](std::function<void(std::optional<QString>)> done) {
            done(target_.askText(prompt, defaultAnswer));
        },
        std::nullopt);
}

QString HostRelay::pickFolder(const QString& title, const QString& startFolder) {
    return await<QString>(
        [this, title, startFolder](std::function<void(QString)> done) {
            done(target_.pickFolder(title, startFolder));
        },
        QString());
}

QStringList HostRelay::pickFiles(const QString& title, const QString& filter) {
    return await<QStringList>(
        [this, title, filter](std::function<void(QStringList)> done) {
            done(target_.pickFiles(title, filter));
        },
        QStringList());
}

void HostRelay::keepAwake(bool on, const QString& why) {
    // keepAwake, notify and openUrl all wait until the target call has returned on the owner's
    // thread.
    tell([on, why](Host& target) { target.keepAwake(on, why); });
}

void HostRelay::notify(const QString& summary, const QString& body) {
    tell([summary, body](Host& target) { target.notify(summary, body); });
}

void HostRelay::openUrl(const QString& url) {
    tell([url](Host& target) { target.openUrl(url); });
}

}  // namespace pv
