// Whole processes, measured from outside by ProcessProbe: start-up of the
// editor against a bare Qt window and one showing a line of text, and the peak memory of the editor while
// its canvas zooms a large glyph against the same with a small one. They
// run in turn, so that a busy moment of the machine hits all of them.
#include "BenchSupport.h"
#include "ProcessProbe.h"

#include <QFile>

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

using namespace BenchSupport;

struct Series
{
    std::vector<double> seconds;
    std::vector<double> peakMiB;
};

// Runs the probe once into `series`; false, with the state marked, when it failed.
bool runProbe(benchmark::State& state, const QStringList& arguments, Series& series,
              int deadlineSeconds)
{
    const ProcessProbe::Result result = ProcessProbe::run(arguments, deadlineSeconds);
    if (!result.ok) {
        const QString message =
            arguments.join(QLatin1Char(' ')) + QStringLiteral(": ") + result.error;
        state.SkipWithError(message.toStdString().c_str());
        return false;
    }
    series.seconds.push_back(result.secondsToIdle);
    series.peakMiB.push_back(result.peakMiB);
    return true;
}

void startup(benchmark::State& state)
{
    // The editor, a bare window, and a window with one line of text, which
    // any window that shows a word pays for: the system's fonts.
    const std::vector<QStringList> runs {
        {QStringLiteral("editor")}, {QStringLiteral("bare")}, {QStringLiteral("text")}};
    std::vector<Series> series(runs.size());
    for (auto _ : state) {
        // The first runs read the libraries from disk; they are not kept.
        Series warmUp;
        for (const QStringList& run : runs) {
            if (!runProbe(state, run, warmUp, 60))
                return;
        }
        for (size_t round = 0; round < 12; ++round) {
            for (size_t i = 0; i < runs.size(); ++i) {
                const size_t which = (i + round) % runs.size();
                if (!runProbe(state, runs[which], series[which], 60))
                    return;
            }
        }
        state.SetIterationTime(median(series[0].seconds));
    }
    state.counters["editor_s"] = median(series[0].seconds);
    state.counters["bare_s"] = median(series[1].seconds);
    state.counters["text_s"] = median(series[2].seconds);
    state.counters["editor_peak_MiB"] = median(series[0].peakMiB);
    state.counters["bare_peak_MiB"] = median(series[1].peakMiB);
    state.counters["text_peak_MiB"] = median(series[2].peakMiB);
}

void windowZoomPeakMemory(benchmark::State& state)
{
    // The glyph zoomed is 255 x 255, the largest the format holds, among
    // glyphs of 8 x 8: what zooming costs. And the whole font of such glyphs,
    // a file of 16.6 MB, whose 256 glyphs alone take 33 MB of cells.
    const QString largeFile =
        writeFont(makeFont(QSize(255, 255), QSize(8, 8), 0), QStringLiteral("zoom-255.pxro"));
    const QString fullFile =
        writeFont(makeFont(QSize(255, 255)), QStringLiteral("zoom-255-all.pxro"));
    const QString smallFile = writeFont(makeFont(QSize(8, 8)), QStringLiteral("zoom-8.pxro"));
    if (largeFile.isEmpty() || fullFile.isEmpty() || smallFile.isEmpty()) {
        state.SkipWithError("cannot write the fonts");
        return;
    }
    const QStringList smallRun {QStringLiteral("zoom"), smallFile};
    const QStringList largeRun {QStringLiteral("zoom"), largeFile};
    const QStringList fullRun {QStringLiteral("zoom"), fullFile};
    Series small;
    Series large;
    Series full;
    for (auto _ : state) {
        // The small window before and after the large ones.
        if (!runProbe(state, smallRun, small, 120) || !runProbe(state, largeRun, large, 600) ||
            !runProbe(state, fullRun, full, 1800) || !runProbe(state, smallRun, small, 120))
            return;
        state.SetIterationTime(median(large.seconds));
    }
    state.counters["peak_8x8_MiB"] = median(small.peakMiB);
    state.counters["peak_255x255_MiB"] = median(large.peakMiB);
    state.counters["peak_all_255x255_MiB"] = median(full.peakMiB);
    state.counters["seconds_8x8"] = median(small.seconds);
    state.counters["seconds_255x255"] = median(large.seconds);
    state.counters["seconds_all_255x255"] = median(full.seconds);
    state.counters["file_255x255_MB"] = double(QFile(fullFile).size()) / 1e6;
}

[[maybe_unused]] const int Registered = [] {
    // Each runs its own series of processes, once.
    benchmark::RegisterBenchmark("startup", startup)
        ->Iterations(1)
        ->Repetitions(1)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("window_zoom_peak_memory", windowZoomPeakMemory)
        ->Iterations(1)
        ->Repetitions(1)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
    return 0;
}();

} // namespace
