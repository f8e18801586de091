/*
 * Combines the thread affinity mask with cgroup v2 CPU quotas read from /proc and /sys/fs/cgroup.
 * cgroupQuota() finds the process's group from its "0::" line, then climbs to the root and takes
 * the smallest cpu.max limit it finds.
 */
#include "core/cpu_share.h"

#include <sched.h>

#include <QFile>
#include <QList>
#include <QThread>
#include <algorithm>

namespace pv {

namespace {

QByteArray readSmallFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.read(4096) : QByteArray();
}

// The least quota of this process's control group and those above it.
std::optional<int> cgroupQuota() {
    QByteArray group;
    for (const QByteArray& line : readSmallFile(QStringLiteral("/proc/self/cgroup")).split('\n')) {
        // Only a cgroup v2 entry starts with "0::"; v1 lines are ignored, so a system with only v1
        // yields no quota.
        if (line.startsWith("0::")) {
            group = line.mid(3).trimmed();
        }
    }
    if (group.isEmpty()) {
        return std::nullopt;
    }
    std::optional<int> least;
    for (;;) {
        // The root group's limit is read from /sys/fs/cgroup/cpu.max itself.
        const QByteArray folder = "/sys/fs/cgroup" + (group == "/" ? QByteArray() : group);
        if (const std::optional<int> quota =
                CpusOfQuota(readSmallFile(QString::fromUtf8(folder + "/cpu.max")))) {
            least = least ? std::min(*least, *quota) : *quota;
        }
        if (group == "/" || group.isEmpty()) {
            return least;
        }
        const qsizetype slash = group.lastIndexOf('/');
        // Walks upward one level at a time: "/a/b" becomes "/a", then "/".
        group = slash > 0 ? group.left(slash) : QByteArray("/");
    }
}

}  // namespace

std::optional<int> CpusOfQuota(const QByteArray& cpuMax) {
    const QList<QByteArray> fields = cpuMax.trimmed().split(' ');
    if (fields.size() != 2 || fields[0] == "max") {
        return std::nullopt;
    }
    bool quotaOk = false;
    bool periodOk = false;
    const qint64 quota = fields[0].toLongLong(&quotaOk);
    const qint64 period = fields[1].toLongLong(&periodOk);
    if (!quotaOk || !periodOk || quota <= 0 || period <= 0) {
        return std::nullopt;
    }
    // Rounds up in integer arithmetic: "150000 100000" gives (150000 + 99999) / 100000 = 2, and
    // "50000 100000" gives 1.
    return static_cast<int>(std::max<qint64>(1, (quota + period - 1) / period));
}

int UsableCpuCount() {
    cpu_set_t set;
    CPU_ZERO(&set);
    // CPU_COUNT counts the bits set in the mask; a failed call leaves 0, which triggers the
    // fallback below.
    int cpus = ::sched_getaffinity(0, sizeof set, &set) == 0 ? CPU_COUNT(&set) : 0;
    if (cpus <= 0) {
        cpus = std::max(1, QThread::idealThreadCount());  // more CPUs than the set holds
    }
    if (const std::optional<int> quota = cgroupQuota()) {
        cpus = std::min(cpus, *quota);
    }
    return std::max(1, cpus);
}

}  // namespace pv
