// The converter against the distribution's own converter of outline fonts to
// bitmaps (otf2bdf), whole processes side by side, alternately: DejaVu Sans
// at 16 pixels, codes 32 to 126, to a GFX header and to BDF. The smallest
// program built on Qt's core library runs beside them, for the floor that
// library sets.
#include "BenchSupport.h"
#include "ProcessProbe.h"

#include <QFile>
#include <QStandardPaths>

#include <benchmark/benchmark.h>

#include <vector>

namespace {

using namespace BenchSupport;

const QString DejaVuSans = QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");

void converterProcesses(benchmark::State& state)
{
    const QString otf2bdf = QStandardPaths::findExecutable(QStringLiteral("otf2bdf"));
    if (!QFile::exists(DejaVuSans) || otf2bdf.isEmpty()) {
        state.SkipWithError("install the Debian packages fonts-dejavu-core and otf2bdf");
        return;
    }
    const auto convert = [](const QString& output, const QStringList& format) {
        return QStringList {DejaVuSans, filePath(output)} + format +
            QStringList {QStringLiteral("--size"), QStringLiteral("16"), QStringLiteral("--range"),
                         QStringLiteral("32-126")};
    };
    std::vector<ProcessProbe::Series> runs {
        // otf2bdf ends with 8 when it has written its font.
        {"otf2bdf",
         otf2bdf,
         {QStringLiteral("-p"), QStringLiteral("16"), QStringLiteral("-l"),
          QStringLiteral("32_126"), QStringLiteral("-o"), filePath(QStringLiteral("otf2bdf.bdf")),
          DejaVuSans},
         {},
         {},
         true},
        {"gfx",
         QStringLiteral(PIXARO_CONVERT),
         convert(QStringLiteral("font.h"), {QStringLiteral("--format"), QStringLiteral("gfx")}),
         {},
         {}},
        {"bdf", QStringLiteral(PIXARO_CONVERT), convert(QStringLiteral("font.bdf"), {}), {}, {}},
        {"qtcore", QStringLiteral(PIXARO_BENCH_QTCORE), {}, {}, {}},
    };
    ProcessProbe::runSideBySide(state, runs);
}

[[maybe_unused]] const int Registered = [] {
    // One series of processes, once.
    benchmark::RegisterBenchmark("converter_processes", converterProcesses)
        ->Iterations(1)
        ->Repetitions(1)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
    return 0;
}();

} // namespace
