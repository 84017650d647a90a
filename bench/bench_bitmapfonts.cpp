// The bitmap fonts users already have. PCF: whole processes side by side, the
// distribution's own converter (pcf2bdf) against pixaro-convert and the
// smallest process that opens a font, alternately, so that a busy moment of
// the machine hits all of them. Unifont's .hex: codes 0 to 255 of a 9 MB
// file against reading the file once.
#include "BenchSupport.h"
#include "ProcessProbe.h"

#include "io/FontFileReader.h"
#include "io/GzipDecoder.h"
#include "model/Font.h"

#include <QFile>
#include <QStandardPaths>

#include <benchmark/benchmark.h>

#include <vector>

namespace {

using namespace BenchSupport;

const QString MiscFonts = QStringLiteral("/usr/share/fonts/X11/misc/");
const QString UnifontHex = QStringLiteral("/usr/share/unifont/unifont.hex");
const QString UnifontJapaneseHex = QStringLiteral("/usr/share/unifont/unifont_jp.hex");

// The PCF fonts measured: a small one, and one of 19,168 glyphs.
const QStringList PcfFonts {QStringLiteral("10x20-ISO8859-1"), QStringLiteral("18x18ja")};

void pcfProcesses(benchmark::State& state)
{
    const QString font = MiscFonts + PcfFonts.at(int(state.range(0))) + QStringLiteral(".pcf.gz");
    const QString pcf2bdf = QStandardPaths::findExecutable(QStringLiteral("pcf2bdf"));
    if (!QFile::exists(font) || pcf2bdf.isEmpty()) {
        state.SkipWithError("install the Debian packages xfonts-base and pcf2bdf");
        return;
    }
    // Each converts the file to its own kind of file; the probe only reads.
    std::vector<ProcessProbe::Series> runs {
        {"pcf2bdf",
         pcf2bdf,
         {QStringLiteral("-o"), filePath(QStringLiteral("pcf2bdf.bdf")), font},
         {},
         {}},
        {"convert",
         QStringLiteral(PIXARO_CONVERT),
         {font, filePath(QStringLiteral("convert.pxro"))},
         {},
         {}},
        {"read", QStringLiteral(PIXARO_BENCH_READ), {font}, {}, {}},
    };
    ProcessProbe::runSideBySide(state, runs);
}

// In one process: the reader against unpacking the file and nothing else.
void pcfRead(benchmark::State& state)
{
    const QString font = MiscFonts + PcfFonts.at(int(state.range(0))) + QStringLiteral(".pcf.gz");
    for (auto _ : state) {
        const FontFileReader::Result result = FontFileReader::read(font);
        if (!result.font) {
            state.SkipWithError(result.error.toStdString().c_str());
            return;
        }
        benchmark::DoNotOptimize(result.font);
    }
}

void pcfUnpackOnly(benchmark::State& state)
{
    const QString font = MiscFonts + PcfFonts.at(int(state.range(0))) + QStringLiteral(".pcf.gz");
    for (auto _ : state) {
        QFile file(font);
        if (!file.open(QIODevice::ReadOnly)) {
            state.SkipWithError("cannot open the font");
            return;
        }
        const QByteArray bytes = GzipDecoder::decode(file);
        benchmark::DoNotOptimize(bytes.constData());
    }
}

// Unifont's own lines, and those of its Japanese variant and of Unifont
// again, to 9 MB: codes 0 to 255 first as Unifont orders them, or last, so
// that every other line is passed over before them.
QString hexFile(bool lowCodesLast)
{
    const QString name = lowCodesLast ? QStringLiteral("last.hex") : QStringLiteral("first.hex");
    const QString path = filePath(name);
    if (QFile::exists(path))
        return path;
    QByteArray low;
    QByteArray high;
    for (const QString& source : {UnifontHex, UnifontJapaneseHex, UnifontHex}) {
        QFile file(source);
        if (!file.open(QIODevice::ReadOnly))
            return {};
        for (const QByteArray& line : file.readAll().split('\n')) {
            if (line.isEmpty())
                continue;
            const bool isLow =
                line.indexOf(':') <= 4 && line.left(line.indexOf(':')).toUInt(nullptr, 16) < 256;
            if (isLow && source == UnifontJapaneseHex)
                continue;
            if (isLow && low.count('\n') < 256)
                low += line + '\n';
            else if (!isLow && high.size() + low.size() < 9'000'000)
                high += line + '\n';
        }
    }
    QFile out(path);
    if (!out.open(QIODevice::WriteOnly) || out.write(lowCodesLast ? high + low : low + high) < 0)
        return {};
    return path;
}

void hexRead(benchmark::State& state)
{
    const QString path = hexFile(state.range(0) != 0);
    if (path.isEmpty()) {
        state.SkipWithError("install the Debian package unifont");
        return;
    }
    for (auto _ : state) {
        const FontFileReader::Result result = FontFileReader::read(path);
        if (!result.font || result.mappedCodes != 256) {
            state.SkipWithError("the .hex file did not read");
            return;
        }
        benchmark::DoNotOptimize(result.font);
    }
    state.counters["file_MB"] = double(QFile(path).size()) / 1e6;
}

// Reading the file once, as cat does: every byte from the disk cache.
void hexRawRead(benchmark::State& state)
{
    const QString path = hexFile(true);
    if (path.isEmpty()) {
        state.SkipWithError("install the Debian package unifont");
        return;
    }
    std::vector<char> buffer(qsizetype(256) << 10);
    for (auto _ : state) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) {
            state.SkipWithError("cannot open the file");
            return;
        }
        qint64 total = 0;
        while (true) {
            const qint64 got = file.read(buffer.data(), qint64(buffer.size()));
            if (got <= 0)
                break;
            total += got;
        }
        benchmark::DoNotOptimize(total);
    }
}

// The 9 MB file with codes 0 to 255 last: reading it once (cat) against
// the smallest process that opens it and the converter.
void hexProcesses(benchmark::State& state)
{
    const QString path = hexFile(true);
    const QString cat = QStandardPaths::findExecutable(QStringLiteral("cat"));
    if (path.isEmpty() || cat.isEmpty()) {
        state.SkipWithError("install the Debian package unifont");
        return;
    }
    std::vector<ProcessProbe::Series> runs {
        {"cat", cat, {path}, {}, {}},
        {"read", QStringLiteral(PIXARO_BENCH_READ), {path}, {}, {}},
        {"convert",
         QStringLiteral(PIXARO_CONVERT),
         {path, filePath(QStringLiteral("hex.pxro"))},
         {},
         {}},
    };
    ProcessProbe::runSideBySide(state, runs);
}

[[maybe_unused]] const int Registered = [] {
    benchmark::RegisterBenchmark("hex_processes", hexProcesses)
        ->Iterations(1)
        ->Repetitions(1)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
    for (int i = 0; i < PcfFonts.size(); ++i) {
        const std::string font = PcfFonts.at(i).toStdString();
        // Each runs its own series of processes, once.
        benchmark::RegisterBenchmark(("pcf_processes_" + font).c_str(), pcfProcesses)
            ->Arg(i)
            ->Iterations(1)
            ->Repetitions(1)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("pcf_read_" + font).c_str(), pcfRead)
            ->Arg(i)
            ->Unit(benchmark::kMillisecond)
            ->MeasureProcessCPUTime();
        benchmark::RegisterBenchmark(("pcf_unpack_only_" + font).c_str(), pcfUnpackOnly)
            ->Arg(i)
            ->Unit(benchmark::kMillisecond)
            ->MeasureProcessCPUTime();
    }
    benchmark::RegisterBenchmark("hex_read_unifont_order", hexRead)
        ->Arg(0)
        ->Unit(benchmark::kMillisecond)
        ->MeasureProcessCPUTime();
    benchmark::RegisterBenchmark("hex_read_low_codes_last", hexRead)
        ->Arg(1)
        ->Unit(benchmark::kMillisecond)
        ->MeasureProcessCPUTime();
    benchmark::RegisterBenchmark("hex_raw_read", hexRawRead)
        ->Unit(benchmark::kMillisecond)
        ->MeasureProcessCPUTime();
    return 0;
}();

} // namespace
