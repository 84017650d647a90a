#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

// Collects every run as the console shows it (medians when repeated) and
// prints, at the end, the table of each measurement beside its baseline from
// the same run, their ratio and its target.
class TargetTable : public benchmark::ConsoleReporter
{
public:
    // A value read from the run: a benchmark's real time per iteration, or,
    // when a counter is named, that counter (seconds or MiB, as its name says).
    struct Reading
    {
        std::string benchmark;
        std::string counter;
    };

    enum class Unit { Time, Memory };

    struct Target
    {
        std::string measurement;
        Reading value;
        std::string baselineLabel; // empty: the target is absolute
        Reading baseline;
        double maxRatio = 0; // 0: no ratio target
        double maxAbsolute = 0; // seconds or MiB; 0: none
        Unit unit = Unit::Time;
    };

    explicit TargetTable(std::vector<Target> targets);

    void ReportRuns(const std::vector<Run>& runs) override;

    // The Markdown table; true when every target that was measured is met.
    bool print(std::ostream& out) const;

private:
    bool read(const Reading& reading, double* value) const;

    std::vector<Target> targets;
    // Every value of every iteration run, by benchmark and then counter name
    // ("" for the real time in seconds).
    std::map<std::string, std::map<std::string, std::vector<double>>> samples;
    std::map<std::string, std::string> errors;
};
