// The run as a job: it works on a thread of its own, and the thread that started it only
// listens, so a window there answers all along.
#include "conversion/conversion_job.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QThread>
#include <QTimer>

#include "session/session.h"
#include "session/start_up.h"
#include "support/scripted_host.h"
#include "support/session_test.h"

namespace pv {
namespace {

// One short sentence as a page; each document in the fixture gets two such pages.
const QString kPage = QStringLiteral("The keeper climbed the stairs and lit the lamp.\n");

// A host whose boxes stay open until someone closes them, as a window's do.
class OpenBoxesHost : public test::ScriptedHost {
  public:
    // Records the message like the base host does, but keeps the closing callback instead of
    // calling it, so whoever shows the box waits until the test calls an entry of `open`.
    void messageThen(const QString& text, std::function<void()> closed) override {
        message(text);
        open.push_back(std::move(closed));
    }
    // Closing callbacks of the boxes still open, in the order they were shown; calling `front()`
    // closes the first.
    std::vector<std::function<void()>> open;
};

class ConversionJobTest : public test::SessionTest {
  protected:
    // Each test gets a started session, an output folder given with a trailing separator, and two
    // documents of two pages each.
    void SetUp() override {
        SessionTest::SetUp();
        session = newSession(host);
        ASSERT_TRUE(StartUp(*session));
        outFolder = makeFolder(QStringLiteral("out"));
        session->output.setOutputFolder(outFolder + u'/');
        for (const char* name : {"a.djvu", "b.djvu"}) {
            session->documents.add(
                makeDocument(QStringLiteral("in/") + QString::fromLatin1(name), {kPage, kPage}));
        }
    }
    // Lets this thread's events run until `done` holds; false when it never did.
    static bool waitFor(const std::function<bool()>& done) {
        // A hung job fails the wait after five minutes instead of blocking the suite.
        const QDeadlineTimer hung(std::chrono::minutes(5));
        while (!done() && !hung.hasExpired()) {
            // Running this thread's events is what delivers the job's queued signals here; without
            // it the connected lambdas, and so `done`, would never change.
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            QThread::msleep(1);
        }
        // Checked once more so that a condition met just as the deadline passes still counts.
        return done();
    }
    QStringList results() const { return QDir(outFolder).entryList(QDir::Files); }

    OpenBoxesHost host;
    std::unique_ptr<Session> session;
    QString outFolder;
};

TEST_F(ConversionJobTest, TheRunWorksOffTheStartingThreadWhichOnlyListens) {
    QThread* const self = QThread::currentThread();
    // The run must not run the starting thread's events on its own; only `waitFor` may.
    host.duringPump = [] { ADD_FAILURE() << "the run let the starting thread's events run"; };
    QList<int> documents;
    QList<double> shares;
    QObject::connect(&session->progress, &ProgressModel::documentChanged, [&] {
        // Progress must be changed on the starting thread, not on the job's worker thread.
        EXPECT_EQ(QThread::currentThread(), self);
        documents << session->progress.documentNumber();
    });
    QObject::connect(&session->progress, &ProgressModel::shareChanged,
                     [&](double share) { shares << share; });
    QStringList produced;
    const std::unique_ptr<ConversionJob> job =
        session->newConversionJob(0, [&](const QString& result) {
            EXPECT_EQ(QThread::currentThread(), self) << "results are told where the job started";
            produced << result;
        });
    // Set only by the `finished` signal; until then the ticker keeps counting.
    std::optional<RunOutcome> outcome;
    QObject::connect(job.get(), &ConversionJob::finished,
                     [&](const RunOutcome& ended) { outcome = ended; });
    int ticks = 0;
    QTimer ticker;
    // Counts ticks only until the outcome arrives, proving the starting thread's timers fired
    // while the run worked.
    QObject::connect(&ticker, &QTimer::timeout, [&] { ticks += outcome ? 0 : 1; });
    ticker.start(1);

    job->start();
    // `start` must return at once while the run goes on in the background.
    EXPECT_TRUE(job->running()) << "start returns while the run goes on";
    EXPECT_TRUE(session->state.converting());
    EXPECT_FALSE(outcome.has_value());
    // The run ends by showing its final message, which this host keeps open.
    ASSERT_TRUE(waitFor([&] { return !host.open.empty(); })) << "no final message";
    // The final message waits for its box; the run is over already behind it.
    EXPECT_TRUE(host.messages.last().startsWith(QStringLiteral("Done.")))
        << host.messages.last().toStdString();
    EXPECT_FALSE(session->state.converting()) << "Start and Stop say the run is over";
    // Still running: the job ends only after the final box is closed.
    EXPECT_TRUE(job->running());
    // Closing the box lets the job finish and emit `finished`.
    host.open.front()();
    ASSERT_TRUE(waitFor([&] { return outcome.has_value(); }));

    EXPECT_TRUE(outcome->complete());
    EXPECT_EQ(produced, outcome->produced);
    EXPECT_EQ(results(), (QStringList{"a.mp3", "b.mp3"}));
    EXPECT_GT(ticks, 10) << "the starting thread's timers ran all along";
    EXPECT_EQ(documents, (QList<int>{1, 2, 0})) << "in the order the run went";
    // The last share is left out because it is the reset to 0 once the run is over.
    EXPECT_TRUE(std::is_sorted(shares.begin(), shares.end() - 1)) << "the bar only grows";
    EXPECT_EQ(session->progress.documentNumber(), 0);
    EXPECT_EQ(session->progress.share(), 0.0);
    EXPECT_EQ(session->progress.text(), QString::fromLatin1(ProgressModel::kIdleText));
    EXPECT_FALSE(session->state.busy());
    EXPECT_FALSE(job->running());
}

// Whoever lets the job go mid-run, or while the run waits on a box nobody will close, gets it
// ended and cleaned up, never a hang.
TEST_F(ConversionJobTest, LettingTheJobGoStopsTheRunAndLeavesNothing) {
    {
        // No result callback is given here: only the cleanup and the stop are checked.
        std::unique_ptr<ConversionJob> job = session->newConversionJob();
        job->start();
        ASSERT_TRUE(waitFor([&] { return session->progress.documentNumber() >= 1; }));
        // Destroying the job while it converts the first document must request a stop and wait
        // until the work folder is removed.
        job.reset();
    }
    EXPECT_TRUE(session->stop.requested());
    EXPECT_EQ(leftInTemp(), QStringList{});
    EXPECT_TRUE(results().isEmpty()) << results().join(u' ').toStdString();

    // The destroyed job's stop request stays set and would stop the next run at once.
    session->stop.clear();
    session->documents.clear();
    session->documents.add(makeDocument(QStringLiteral("in/c.djvu"), {kPage}));
    {
        std::unique_ptr<ConversionJob> job = session->newConversionJob();
        job->start();
        ASSERT_TRUE(waitFor([&] { return !host.open.empty(); }));
        // The single document's result is written before the box opens, so it survives the job's
        // destruction.
        job.reset();  // the "Done." box is still open
    }
    EXPECT_EQ(results(), QStringList{"c.mp3"});
    EXPECT_EQ(leftInTemp(), QStringList{});
}

TEST_F(ConversionJobTest, AStopRequestEndsTheRunAsStopped) {
    std::unique_ptr<ConversionJob> job = session->newConversionJob();
    std::optional<RunOutcome> outcome;
    QObject::connect(job.get(), &ConversionJob::finished,
                     [&](const RunOutcome& ended) { outcome = ended; });
    job->start();
    ASSERT_TRUE(waitFor([&] { return session->progress.documentNumber() >= 1; }));
    // Asked from the test's own thread while the job works on the first document.
    session->stop.request();
    ASSERT_TRUE(waitFor([&] { return outcome.has_value(); }));
    EXPECT_TRUE(outcome->stopped);
    EXPECT_TRUE(host.open.empty()) << "a stopped run says no \"Done.\"";
    EXPECT_FALSE(session->state.converting());
    EXPECT_EQ(leftInTemp(), QStringList{});
}

}  // namespace
}  // namespace pv
