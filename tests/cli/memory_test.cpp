#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <QFile>
#include <QProcess>
#include <vector>

#include "support/scratch.h"

extern char** environ;

namespace pv {
namespace {

// The peak resident memory of a program run to its end, in kilobytes, with its exit status.
struct Peak {
    int status = -1;
    long kilobytes = 0;
};

Peak RunMeasured(const QStringList& arguments) {
    std::vector<QByteArray> strings;
    for (const QString& a : arguments) {
        strings.push_back(QFile::encodeName(a));
    }
    std::vector<char*> argv;
    for (QByteArray& s : strings) {
        argv.push_back(s.data());
    }
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    Peak peak;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0) {
        rusage usage{};
        if (wait4(pid, &peak.status, 0, &usage) == pid) {
            peak.kilobytes = usage.ru_maxrss;
        }
    }
    posix_spawn_file_actions_destroy(&actions);
    return peak;
}

// Audio comes and goes in buffers of megabytes all through a run: a long book must not make the
// program grow with its length.
class MemoryTest : public test::ScratchTest {};

TEST_F(MemoryTest, ALongBookIsSpokenInBoundedMemory) {
#ifdef __SANITIZE_ADDRESS__
    GTEST_SKIP() << "the sanitizers' shadow memory says nothing about the program's own";
#endif
    const QString corpus = test::SharedCorpus();
    if (corpus.isEmpty()) {
        FAIL() << "no shared corpus beside the checkout: ../shared/corpus is needed";
    }
    const QString out = makeFolder(QStringLiteral("out"));
    // Over an hour of speech from a real text layer, on two cores.
    const Peak peak =
        RunMeasured({test::BuildDir() + QStringLiteral("/pagevoice-cli"), QStringLiteral("--each"),
                     QStringLiteral("--voice"), QStringLiteral("espeak-ng:gmw/en"),
                     QStringLiteral("--jobs"), QStringLiteral("2"), QStringLiteral("-o"), out,
                     corpus + QStringLiteral("/test014C.djvu")});
    ASSERT_TRUE(WIFEXITED(peak.status) && WEXITSTATUS(peak.status) == 0) << peak.status;
    ASSERT_TRUE(QFile::exists(out + QStringLiteral("/test014C.mp3")));
    EXPECT_LT(peak.kilobytes, 64 * 1024) << "kilobytes at the peak";
}

// A scan that claims to be huge (20000 pixels a side at the resolution it is read at) is read
// in bounded memory: the recognition program draws it smaller, and a worker stays under 200 MB.
TEST_F(MemoryTest, AHugeScannedPageIsReadInBoundedMemory) {
#ifdef __SANITIZE_ADDRESS__
    GTEST_SKIP() << "the sanitizers' shadow memory says nothing about the program's own";
#endif
    // 5000 pixels a side at 75 dpi: 20000 at the 300 dpi pages are recognised at.
    constexpr int kSide = 5000;
    QByteArray pbm = "P4\n" + QByteArray::number(kSide) + ' ' + QByteArray::number(kSide) + '\n';
    QByteArray row(kSide / 8, '\0');
    for (int y = 0; y < kSide; ++y) {
        for (int x = 0; x < row.size(); ++x) {
            row[x] = (y / 20) % 10 == 0 && x % 5 != 0 ? '\xff' : '\0';  // bands of ink
        }
        pbm += row;
    }
    const QString image = writeFile(QStringLiteral("huge.pbm"), pbm);
    const QString document = path(QStringLiteral("huge.djvu"));
    QProcess encode;
    encode.start(QStringLiteral("cjb2"),
                 {QStringLiteral("-dpi"), QStringLiteral("75"), image, document});
    ASSERT_TRUE(encode.waitForFinished(120000));
    ASSERT_EQ(encode.exitCode(), 0);
    const Peak peak =
        RunMeasured({test::BuildDir() + QStringLiteral("/pagevoice-ocr"), document,
                     QStringLiteral("--pages"), QStringLiteral("1"), QStringLiteral("--languages"),
                     QStringLiteral("eng+deu+rus"), QStringLiteral("--jobs"), QStringLiteral("1")});
    ASSERT_TRUE(WIFEXITED(peak.status) && WEXITSTATUS(peak.status) == 0) << peak.status;
    EXPECT_LT(peak.kilobytes, 200 * 1024) << "kilobytes at the peak";
}

}  // namespace
}  // namespace pv
