#pragma once

#include <QByteArray>
#include <optional>

namespace pv {

// How many CPUs this process may use: those its affinity allows (a batch system's CPU set),
// less any cgroup v2 quota on the way up its control group (a container's CPU limit), at
// least 1. Speakers and encoders started beyond it only wait for each other.
int UsableCpuCount();

// The CPUs a cgroup v2 "cpu.max" line allows, rounded up ("150000 100000" gives 2); nothing
// for "max" or a line that says nothing.
std::optional<int> CpusOfQuota(const QByteArray& cpuMax);

}  // namespace pv
