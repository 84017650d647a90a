// Load and save of the largest native file the editor makes: 256 glyphs of
// 50 x 50 pixels (about 640 kB).
#include "io/NativeFontLoader.h"
#include "io/NativeFontSaver.h"
#include "model/Font.h"
#include "model/Glyph.h"

#include <QFileInfo>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <boost/make_shared.hpp>

namespace {

// Builds 256 glyphs of 50 x 50 with a fixed pattern: a bit is set where (7x + 3y + code) mod 5 is
// 0, about one cell in five; for code 0 that includes (0,0) and (0,5).
boost::shared_ptr<Font> makeLargeFont()
{
    auto font = boost::make_shared<Font>();
    font->setName(QStringLiteral("large"));
    for (int code = 0; code < 256; ++code) {
        auto* glyph = new Glyph(code, QSize(50, 50));
        for (int x = 0; x < 50; ++x) {
            for (int y = 0; y < 50; ++y) {
                if ((x * 7 + y * 3 + code) % 5 == 0)
                    glyph->setBit(x, y);
            }
        }
        font->addGlyph(glyph);
    }
    return font;
}

void BM_SaveLargeFont(benchmark::State& state)
{
    // The temporary directory and its file are removed when the benchmark returns.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("large.pxro"));
    const auto font = makeLargeFont();
    NativeFontSaver saver;
    for (auto _ : state) {
        // A failed save marks the run, but the loop keeps going.
        if (!saver.save(font, path))
            state.SkipWithError("save failed");
    }
    state.SetBytesProcessed(state.iterations() * QFileInfo(path).size());
}
BENCHMARK(BM_SaveLargeFont)->Unit(benchmark::kMillisecond);

void BM_LoadLargeFont(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("large.pxro"));
    // Written once before timing; the save result is not checked here, so a failed write shows up
    // as "load failed".
    NativeFontSaver().save(makeLargeFont(), path);
    NativeFontLoader loader;
    for (auto _ : state) {
        auto font = loader.load(path);
        if (!font)
            state.SkipWithError("load failed");
        benchmark::DoNotOptimize(font);
    }
    // Throughput is iterations times the saved file's size.
    state.SetBytesProcessed(state.iterations() * QFileInfo(path).size());
}
BENCHMARK(BM_LoadLargeFont)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
