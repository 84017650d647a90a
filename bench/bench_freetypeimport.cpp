// Import of Debian's DejaVu Sans (fonts-dejavu-core), as the Load command
// does it, at the editor's 16 pixels and at a larger size.
#include "io/FreetypeFontLoader.h"
#include "model/Font.h"

#include <QFile>
#include <QSize>

#include <benchmark/benchmark.h>

namespace {

const QString DejaVuSans = QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");

void BM_ImportDejaVuSans(benchmark::State& state)
{
    if (!QFile::exists(DejaVuSans)) {
        state.SkipWithError("DejaVuSans.ttf missing: install fonts-dejavu-core");
        return;
    }
    const QSize size(0, int(state.range(0)));
    FreetypeFontLoader loader;
    for (auto _ : state) {
        auto font = loader.load(DejaVuSans, size);
        benchmark::DoNotOptimize(font);
    }
}
BENCHMARK(BM_ImportDejaVuSans)->Arg(16)->Arg(48)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
