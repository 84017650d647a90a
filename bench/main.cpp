// The performance suite: each measurement runs beside its baseline in this
// one program, and the table at the end compares them against their targets.
// Progress goes to the standard error stream, the table to standard output.
// Google Benchmark's own options work as usual (--benchmark_filter=...);
// the defaults below repeat every cheap measurement and interleave the
// repetitions, so that a noisy machine disturbs both sides of a ratio alike.
#include "BenchSupport.h"
#include "TargetTable.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <iostream>
#include <vector>

namespace {

using Target = TargetTable::Target;
using Unit = TargetTable::Unit;

std::vector<Target> targets()
{
    const TargetTable::Reading moveBaseline {"canvas_move_8x8_zoom1", ""};
    const std::string moveBaselineLabel = "the same move, 8 × 8 at zoom 1";
    std::vector<Target> rows = {
        {"TrueType import, DejaVu Sans 16 px",
         {"truetype_import", ""},
         "bare FreeType loop, same flags, copying nothing",
         {"truetype_bare_freetype", ""},
         1.2},
        {"Native load, 256 glyphs of 50 × 50",
         {"native_load_50x50", ""},
         "raw read of the same bytes",
         {"native_raw_read_50x50", ""},
         10},
        {"Native load, 256 glyphs of 8 × 8",
         {"native_load_8x8", ""},
         "raw read of the same bytes",
         {"native_raw_read_8x8", ""},
         20},
        {"Native save, 256 glyphs of 50 × 50 (encode + safe write)",
         {"native_save_50x50", ""},
         "raw QSaveFile write of the same bytes",
         {"native_raw_savefile_50x50", ""},
         2},
    };
    for (const char* zoomCase : {"50x50_zoom1", "50x50_zoom4", "50x50_zoom8", "255x255_zoom8"}) {
        std::string label = zoomCase;
        label.replace(label.find('x'), 1, " × ");
        label.replace(label.find("_zoom"), 5, " at zoom ");
        rows.push_back({"Mouse move to another cell incl. repaint, " + label,
                        {std::string("canvas_move_") + zoomCase, ""},
                        moveBaselineLabel,
                        moveBaseline,
                        3,
                        1e-3});
    }
    rows.push_back({"Two strokes of 20 cells (paint, erase), 50 × 50 at zoom 4, with the crash "
                    "recovery writer",
                    {"canvas_stroke_50x50_recovery", ""},
                    "the same strokes without it",
                    {"canvas_stroke_50x50", ""},
                    1.1});
    rows.push_back({"Click that sets a pixel, with thumbnail and preview, 50 × 50 at zoom 8",
                    {"window_click_50x50_zoom8", ""},
                    "",
                    {},
                    0,
                    2e-3});
    rows.push_back({"Peak memory zooming a 255 × 255 glyph from 0.5 to 8",
                    {"window_zoom_peak_memory", "peak_255x255_MiB"},
                    "the same window with an 8 × 8 glyph",
                    {"window_zoom_peak_memory", "peak_8x8_MiB"},
                    1.5,
                    0,
                    Unit::Memory});
    // No target: 256 such glyphs alone hold 33 MB of 16-bit cells.
    rows.push_back({"Peak memory zooming, a font of 256 glyphs of 255 × 255 (16.6 MB file)",
                    {"window_zoom_peak_memory", "peak_all_255x255_MiB"},
                    "the same window with an 8 × 8 glyph",
                    {"window_zoom_peak_memory", "peak_8x8_MiB"},
                    0,
                    0,
                    Unit::Memory});
    rows.push_back({"Glyph list: set a font of 256 glyphs of 50 × 50, shown",
                    {"glyph_list_set_font_50x50", ""},
                    "QListWidget, 256 items sharing one icon",
                    {"glyph_list_bare_qlistwidget", ""},
                    3});
    rows.push_back({"Start-up to the window shown and idle, default font and plug-in",
                    {"startup", "editor_s"},
                    "bare QApplication + empty QMainWindow",
                    {"startup", "bare_s"},
                    2.5});
    rows.push_back({"Start-up peak memory, default font and plug-in",
                    {"startup", "editor_peak_MiB"},
                    "bare QApplication + empty QMainWindow",
                    {"startup", "bare_peak_MiB"},
                    1.7,
                    0,
                    Unit::Memory});
    return rows;
}

} // namespace

int main(int argc, char** argv)
{
    // Options given on the command line come later and win.
    std::vector<char*> arguments {argv[0], const_cast<char*>("--benchmark_repetitions=7"),
                                  const_cast<char*>("--benchmark_enable_random_interleaving=true")};
    arguments.insert(arguments.end(), argv + 1, argv + argc);
    int count = int(arguments.size());
    arguments.push_back(nullptr);

    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(count, arguments.data());
    benchmark::Initialize(&count, arguments.data());
    if (benchmark::ReportUnrecognizedArguments(count, arguments.data()))
        return 1;

    TargetTable table(targets());
    table.SetOutputStream(&std::cerr);
    table.SetErrorStream(&std::cerr);
    benchmark::RunSpecifiedBenchmarks(&table);
    benchmark::Shutdown();
    BenchSupport::releaseKept();

    std::cout << '\n';
    const bool allMet = table.print(std::cout);
    std::cout << '\n'
              << (allMet ? "All measured targets met." : "Some targets are missed.") << '\n';
    // Missed targets are news, not a failure of the run.
    return 0;
}
