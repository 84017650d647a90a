// Rendering cost of the views: the preview of the start-up text at its cell
// size of 5, the display preview's frame and its painting, a rebuild of the
// glyph list for a whole font of 256 glyphs; and what the status bar's flash
// figure costs, measured beside the export it stands for. The widgets need an
// application object; the offscreen platform needs no display.
#include "export/FontExporter.h"
#include "model/Font.h"
#include "model/Glyph.h"
#include "widgets/FontListView.h"
#include "widgets/FontPreviewControl.h"
#include "widgets/ImageFactory.h"

#include <QApplication>
#include <QPixmap>

#include <benchmark/benchmark.h>
#include <boost/make_shared.hpp>

#include <memory>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace {

const QString SampleText = QStringLiteral("Hello World!");

// 256 glyphs of 5 x 7 with their baseline under the bottom row but one, like
// the default font, and some ink in each.
boost::shared_ptr<Font> makeFont()
{
    auto font = boost::make_shared<Font>();
    font->setName(QStringLiteral("5x7"));
    for (int code = 0; code < 256; ++code) {
        auto* glyph = new Glyph(code, QSize(5, 7));
        for (int x = 0; x < 5; ++x) {
            for (int y = 0; y < 7; ++y) {
                if ((x * 3 + y * 5 + code) % 4 == 0)
                    glyph->setBit(x, y);
            }
        }
        font->addGlyph(glyph);
    }
    return font;
}

// Bytes the heap hands out at the moment (glibc only; 0 elsewhere).
double heapInUse()
{
#ifdef __GLIBC__
    return double(mallinfo2().uordblks);
#else
    return 0;
#endif
}

void BM_PreviewImage(benchmark::State& state)
{
    const auto font = makeFont();
    for (auto _ : state) {
        const std::unique_ptr<QPixmap> image(
            ImageFactory(font, 5).createFontPreviewImage(SampleText));
        benchmark::DoNotOptimize(image.get());
    }
}
BENCHMARK(BM_PreviewImage)->Unit(benchmark::kMicrosecond);

// The frame of two lines on a 128 x 64 display, drawn again after a glyph
// changed, as a click in the canvas asks for it.
void BM_PreviewControlRender(benchmark::State& state)
{
    const auto font = makeFont();
    FontPreviewControl preview(nullptr, font);
    preview.setText(SampleText + QLatin1Char('\n') + SampleText);
    for (auto _ : state) {
        preview.updateImage(nullptr);
        benchmark::DoNotOptimize(preview.frame().isLit(0, 0));
    }
}
BENCHMARK(BM_PreviewControlRender)->Unit(benchmark::kMicrosecond);

// The whole display painted at the scale the window fits it to.
void BM_PreviewControlPaint(benchmark::State& state)
{
    const auto font = makeFont();
    FontPreviewControl preview(nullptr, font);
    preview.setText(SampleText + QLatin1Char('\n') + SampleText);
    preview.setPixelScale(int(state.range(0)));
    preview.resize(preview.sizeHint());
    QPixmap target(preview.size());
    for (auto _ : state)
        preview.render(&target);
}
BENCHMARK(BM_PreviewControlPaint)->Arg(2)->Arg(5)->Unit(benchmark::kMicrosecond);

// 119 glyphs of 50 x 50 with ink, from the space: the font whose GFX bitmap
// avr-gcc refuses.
boost::shared_ptr<Font> makeLargeFont()
{
    auto font = boost::make_shared<Font>();
    font->setName(QStringLiteral("large"));
    for (int code = 0; code < 256; ++code) {
        const bool large = code >= 32 && code <= 150;
        auto* glyph = new Glyph(code, large ? QSize(50, 50) : QSize(8, 8));
        for (int x = 0; large && x < 50; ++x) {
            for (int y = 0; y < 50; ++y) {
                if ((x + y + code) % 3 != 0)
                    glyph->setBit(x, y);
            }
        }
        font->addGlyph(glyph);
    }
    return font;
}

// The status bar's figure: the export measured without its text...
void BM_FlashMeasure(benchmark::State& state)
{
    const auto font = state.range(0) ? makeLargeFont() : makeFont();
    for (auto _ : state)
        benchmark::DoNotOptimize(FontExporter::measure(*font, "gfx", ExportOptions()).flashBytes);
}
BENCHMARK(BM_FlashMeasure)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// ...beside the whole header written in memory.
void BM_FlashEncode(benchmark::State& state)
{
    const auto font = state.range(0) ? makeLargeFont() : makeFont();
    QByteArray header;
    for (auto _ : state)
        benchmark::DoNotOptimize(
            FontExporter::encode(*font, "gfx", ExportOptions(), &header).flashBytes);
}
BENCHMARK(BM_FlashEncode)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_ListRebuild(benchmark::State& state)
{
    const auto font = makeFont();
    FontListView list(nullptr);
    for (auto _ : state)
        list.setFont(font);
    state.counters["items"] = list.count();
}
BENCHMARK(BM_ListRebuild)->Unit(benchmark::kMillisecond);

// A fixed series of renders, so that runs of different lengths can be
// compared under a heap checker; heap_growth is what the series left behind.
void BM_PreviewRenderSeries(benchmark::State& state)
{
    const auto font = makeFont();
    FontPreviewControl preview(nullptr);
    preview.setFont(font);
    preview.setText(SampleText);
    const double before = heapInUse();
    for (auto _ : state) {
        for (int i = 0; i < state.range(0); ++i)
            preview.setText(i % 2 == 0 ? SampleText + QLatin1Char('!') : SampleText);
    }
    state.counters["heap_growth_bytes"] = heapInUse() - before;
}
BENCHMARK(BM_PreviewRenderSeries)
    ->Arg(200)
    ->Arg(2000)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
