// The font files: the TrueType import against FreeType doing the same
// rendering and nothing else, and the native file against moving its bytes
// with no parsing or encoding at all.
#include "BenchSupport.h"

#include "io/FreetypeFontLoader.h"
#include "io/NativeFontLoader.h"
#include "io/NativeFontSaver.h"
#include "model/Font.h"

#include <QFile>
#include <QSaveFile>

#include <benchmark/benchmark.h>

#include <ft2build.h>
#include FT_FREETYPE_H

namespace {

using namespace BenchSupport;

// Debian's fonts-dejavu-core.
const char* const DejaVuSans = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// Times the loader's full import; the file check comes before the loop, so a missing font marks
// the run skipped without timing any iteration.
void truetypeImport(benchmark::State& state)
{
    if (!QFile::exists(QString::fromLatin1(DejaVuSans))) {
        state.SkipWithError("DejaVuSans.ttf missing: install fonts-dejavu-core");
        return;
    }
    // The loader's own operation: 16 pixels high.
    FreetypeFontLoader loader;
    for (auto _ : state) {
        auto font = loader.load(QString::fromLatin1(DejaVuSans));
        benchmark::DoNotOptimize(font);
    }
}

// What the import asks of FreeType, and nothing else: open the face, and
// for each code that has a character load and render it in black and white
// (codes without one stay blank glyphs).
void truetypeBareFreetype(benchmark::State& state)
{
    // The library and face are created and released inside each iteration, so opening and parsing
    // the face is part of every measured import.
    for (auto _ : state) {
        FT_Library library = nullptr;
        FT_Face face = nullptr;
        // The || short-circuits, so the face is only opened once the library has started; either
        // failure marks the run and leaves the loop.
        if (FT_Init_FreeType(&library) != 0 || FT_New_Face(library, DejaVuSans, 0, &face) != 0) {
            state.SkipWithError("FreeType cannot open DejaVuSans.ttf");
            break;
        }
        FT_Set_Pixel_Sizes(face, 0, 16);
        // Codes 0 to 255 are looked up by character code; an index of 0 means the face has no
        // glyph there, so nothing is loaded or rendered for it.
        for (FT_ULong code = 0; code < 256; ++code) {
            const FT_UInt index = FT_Get_Char_Index(face, code);
            if (index != 0 && FT_Load_Glyph(face, index, FT_LOAD_TARGET_MONO) == 0)
                FT_Render_Glyph(face->glyph, FT_RENDER_MODE_MONO);
            // Called for every code, rendered or not, so the lookups cannot be dropped as unused.
            benchmark::DoNotOptimize(face->glyph->bitmap.buffer);
        }
        FT_Done_Face(face);
        FT_Done_FreeType(library);
    }
}

// Writes a font of square glyphs of the given side through BenchSupport's helpers and returns its
// path, e.g. "load-50.pxro" for 50, so each size keeps its own file.
QString fontFile(int glyphSize)
{
    return writeFont(makeFont(QSize(glyphSize, glyphSize)),
                     QStringLiteral("load-%1.pxro").arg(glyphSize));
}

void nativeLoad(benchmark::State& state)
{
    // The file is written before the loop, so only loading is timed.
    const QString path = fontFile(int(state.range(0)));
    NativeFontLoader loader;
    for (auto _ : state) {
        auto font = loader.load(path);
        // A null font counts as a failed load.
        if (!font) {
            state.SkipWithError("load failed");
            break;
        }
        benchmark::DoNotOptimize(font);
    }
    // Throughput is iterations times the file's size on disk.
    state.SetBytesProcessed(state.iterations() * QFile(path).size());
}

// Baseline for nativeLoad: the same file read whole into memory, with no parsing.
void nativeRawRead(benchmark::State& state)
{
    const QString path = fontFile(int(state.range(0)));
    for (auto _ : state) {
        // Opening and closing the file are inside the timed loop, as with the loader.
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            state.SkipWithError("open failed");
            break;
        }
        const QByteArray bytes = file.readAll();
        benchmark::DoNotOptimize(bytes.constData());
    }
    state.SetBytesProcessed(state.iterations() * QFile(path).size());
}

void nativeSave(benchmark::State& state)
{
    // The same 50 x 50 font as the largest load case.
    const auto font = makeFont(QSize(50, 50));
    const QString path = filePath(QStringLiteral("save.pxro"));
    NativeFontSaver saver;
    for (auto _ : state) {
        // Every iteration overwrites the same path.
        if (!saver.save(font, path)) {
            state.SkipWithError("save failed");
            break;
        }
    }
    // Uses the size of the file the last save left behind.
    state.SetBytesProcessed(state.iterations() * QFile(path).size());
}

void nativeRawSaveFile(benchmark::State& state)
{
    // The bytes are encoded once before the loop, so only writing them through QSaveFile
    // (temporary file, then commit) is timed.
    const QByteArray bytes = NativeFontSaver::encode(*makeFont(QSize(50, 50)));
    const QString path = filePath(QStringLiteral("raw-save.pxro"));
    for (auto _ : state) {
        QSaveFile file(path);
        // A short write fails the run just as a failed open or commit does.
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() ||
            !file.commit()) {
            state.SkipWithError("write failed");
            break;
        }
    }
    state.SetBytesProcessed(state.iterations() * bytes.size());
}

// Runs during static initialisation, so every benchmark is registered before the runner starts.
[[maybe_unused]] const int Registered = [] {
    benchmark::RegisterBenchmark("truetype_import", truetypeImport)
        ->Unit(benchmark::kMillisecond)
        ->MeasureProcessCPUTime();
    benchmark::RegisterBenchmark("truetype_bare_freetype", truetypeBareFreetype)
        ->Unit(benchmark::kMillisecond)
        ->MeasureProcessCPUTime();
    // Each size registers a load and a raw read, e.g. native_load_50x50 and native_raw_read_50x50.
    for (const int size : {50, 8}) {
        const std::string suffix = std::to_string(size) + "x" + std::to_string(size);
        benchmark::RegisterBenchmark(("native_load_" + suffix).c_str(), nativeLoad)
            ->Arg(size)
            ->Unit(benchmark::kMicrosecond)
            ->MeasureProcessCPUTime();
        benchmark::RegisterBenchmark(("native_raw_read_" + suffix).c_str(), nativeRawRead)
            ->Arg(size)
            ->Unit(benchmark::kMicrosecond)
            ->MeasureProcessCPUTime();
    }
    benchmark::RegisterBenchmark("native_save_50x50", nativeSave)
        ->Unit(benchmark::kMicrosecond)
        ->MeasureProcessCPUTime();
    benchmark::RegisterBenchmark("native_raw_savefile_50x50", nativeRawSaveFile)
        ->Unit(benchmark::kMicrosecond)
        ->MeasureProcessCPUTime();
    return 0;
}();

} // namespace
