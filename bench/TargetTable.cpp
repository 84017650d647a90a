/*
 * A console reporter that prints what the console would, and also keeps every iteration's time and
 * counters by benchmark name, plus every error message. After the runs, print looks up each
 * target's value and baseline by benchmark and counter and takes the median of the samples. It
 * then writes one Markdown row per target with the ratio, the goal and whether the target was met.
 */
#include "TargetTable.h"

#include "BenchSupport.h"

#include <cstdio>
#include <ostream>

namespace {

std::string format(double value, TargetTable::Unit unit)
{
    char text[64];
    // Times pick their scale from the value: 2.5 prints as "2.50 s", 0.0042 as "4.2 ms", and
    // 0.0000031 as "3.1 µs".
    if (unit == TargetTable::Unit::Memory)
        std::snprintf(text, sizeof text, "%.1f MiB", value);
    else if (value >= 1.0)
        std::snprintf(text, sizeof text, "%.2f s", value);
    else if (value >= 1e-3)
        std::snprintf(text, sizeof text, "%.3g ms", value * 1e3);
    else
        std::snprintf(text, sizeof text, "%.3g µs", value * 1e6);
    return text;
}

std::string formatRatio(double ratio)
{
    char text[32];
    // Below 10 it uses two decimals, as in "1.50×"; from 10 on, whole numbers, as in "12×".
    std::snprintf(text, sizeof text, ratio < 10 ? "%.2f×" : "%.0f×", ratio);
    return text;
}

} // namespace

TargetTable::TargetTable(std::vector<Target> targets)
    : ConsoleReporter(OO_Tabular), targets(std::move(targets))
{ }

void TargetTable::ReportRuns(const std::vector<Run>& runs)
{
    std::vector<Run> shown;
    for (const Run& run : runs) {
        const std::string& name = run.run_name.function_name;
        if (run.error_occurred) {
            errors[name] = run.error_message;
            shown.push_back(run);
            continue;
        }
        if (run.run_type == Run::RT_Iteration) {
            // Every repetition appends to the same lists, so the later median spans all of them.
            auto& values = samples[name];
            // The adjusted CPU time is in the run's own unit; dividing by that unit's multiplier
            // gives seconds, so 4.2 in milliseconds is stored as 0.0042.
            values[""].push_back(run.GetAdjustedCPUTime() /
                                 benchmark::GetTimeUnitMultiplier(run.time_unit));
            for (const auto& [counter, data] : run.counters)
                values[counter].push_back(data.value);
        }
        // The console shows the aggregates of repeated runs and single runs as they are.
        if (run.run_type == Run::RT_Aggregate || run.repetitions <= 1)
            shown.push_back(run);
    }
    if (!shown.empty())
        ConsoleReporter::ReportRuns(shown);
}

bool TargetTable::read(const Reading& reading, double* value) const
{
    const auto benchmark = samples.find(reading.benchmark);
    // A benchmark with no iteration runs, or without the named counter, counts as not measured.
    if (benchmark == samples.end())
        return false;
    const auto values = benchmark->second.find(reading.counter);
    if (values == benchmark->second.end() || values->second.empty())
        return false;
    *value = BenchSupport::median(values->second);
    return true;
}

bool TargetTable::print(std::ostream& out) const
{
    bool allMet = true;
    out << "| Measurement | Baseline in the same run | Ratio | Target | Met |\n"
        << "|---|---|---|---|---|\n";
    for (const Target& target : targets) {
        double value = 0;
        double baseline = 0;
        const bool measured = read(target.value, &value);
        const bool hasBaseline = !target.baselineLabel.empty();
        const bool baselineMeasured = hasBaseline && read(target.baseline, &baseline);

        out << "| " << target.measurement << ": ";
        if (measured) {
            out << format(value, target.unit);
        } else {
            const auto error = errors.find(target.value.benchmark);
            out << (error == errors.end() ? "not run" : "failed (" + error->second + ")");
        }
        out << " | ";
        if (hasBaseline)
            out << target.baselineLabel << ": "
                << (baselineMeasured ? format(baseline, target.unit) : "not run");
        else
            out << "—";
        out << " | ";

        // A baseline of 0 leaves the ratio unknown instead of dividing by it.
        const bool ratioKnown = measured && baselineMeasured && baseline > 0;
        const double ratio = ratioKnown ? value / baseline : 0;
        out << (ratioKnown ? formatRatio(ratio) : "—") << " | ";

        std::string goal;
        if (target.maxRatio > 0)
            goal = "≤ " + formatRatio(target.maxRatio);
        if (target.maxAbsolute > 0)
            goal += (goal.empty() ? "≤ " : " and < ") + format(target.maxAbsolute, target.unit);
        out << (goal.empty() ? "none: for reference" : goal) << " | ";

        // A target that is unmeasured, needs a ratio it lacks, or has no goal prints "—" and
        // leaves the overall result unchanged.
        const bool complete = measured && (target.maxRatio <= 0 || ratioKnown);
        if (!complete || goal.empty()) {
            out << "— |\n";
            continue;
        }
        bool met = true;
        if (target.maxRatio > 0)
            met = met && ratio <= target.maxRatio;
        if (target.maxAbsolute > 0)
            met = met && value <= target.maxAbsolute;
        allMet = allMet && met;
        out << (met ? "yes" : "**no**") << " |\n";
    }
    // Also true when no target could be judged.
    return allMet;
}
