#pragma once

#include <QStringList>

// Runs the probe program (pixaro_bench_probe) as a child process on the
// offscreen platform and measures it from the outside: the wall time until it
// reports its window shown and idle, and its peak resident memory, which
// only the kernel knows per process (wait4). Both are taken by the small
// launcher pixaro_bench_launch, which starts the probe.
namespace ProcessProbe {

struct Result
{
    bool ok = false;
    QString error;
    double secondsToIdle = 0;
    double peakMiB = 0;
};

// `arguments` name the probe's mode; see probe_main.cpp.
Result run(const QStringList& arguments, int deadlineSeconds);

// Any program that does its work and ends (a converter): the wall time from
// its start to its end, and its peak memory. It must end with 0.
Result runToExit(const QString& program, const QStringList& arguments, int deadlineSeconds);

} // namespace ProcessProbe
