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
#include <utility>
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
    // The tools at the zoom and glyph size of the move that repaints the same
    // kind of cells.
    const TargetTable::Reading toolBaseline {"canvas_move_50x50_zoom8", ""};
    const std::string toolBaselineLabel = "a pointer move to another cell, 50 × 50 at zoom 8";
    rows.push_back({"Line tool: the end of a line of 12 cells dragged a row down, incl. the "
                    "preview's repaint, 50 × 50 at zoom 8",
                    {"tool_line_drag_50x50_zoom8", ""},
                    toolBaselineLabel,
                    toolBaseline,
                    3,
                    1e-3});
    rows.push_back({"Select tool: a floating pixel moved by an arrow key (one merged command) "
                    "incl. repaint, 50 × 50 at zoom 8",
                    {"tool_selection_nudge_50x50_zoom8", ""},
                    toolBaselineLabel,
                    toolBaseline,
                    3,
                    1e-3});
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
    // Opening the fonts users already have costs at most what the
    // distribution's own converter takes for the same file.
    for (const auto& [font, label] :
         {std::pair<std::string, std::string> {"10x20-ISO8859-1", "10x20-ISO8859-1.pcf.gz"},
          std::pair<std::string, std::string> {"18x18ja", "18x18ja.pcf.gz (19,168 glyphs)"}}) {
        const TargetTable::Reading pcf2bdf {"pcf_processes_" + font, "pcf2bdf_s"};
        const std::string baseline = "pcf2bdf, the same file to BDF (whole process)";
        rows.push_back({"PCF open, " + label + ": pixaro-convert to .pxro (whole process)",
                        {"pcf_processes_" + font, "convert_s"},
                        baseline,
                        pcf2bdf,
                        1.5});
        rows.push_back({"PCF open, " + label + ": reading only (whole process)",
                        {"pcf_processes_" + font, "read_s"},
                        baseline,
                        pcf2bdf,
                        1.5});
    }
    // The converter against the distribution's converter of outline fonts,
    // in time and in memory; the smallest program on Qt's core library shows
    // the floor that library sets.
    const TargetTable::Reading otf2bdfTime {"converter_processes", "otf2bdf_s"};
    const TargetTable::Reading otf2bdfPeak {"converter_processes", "otf2bdf_peak_MiB"};
    const std::string otf2bdfLabel = "otf2bdf, the same font and codes to BDF (whole process)";
    for (const auto& [counter, label] :
         {std::pair<std::string, std::string> {"gfx", "a GFX header"},
          std::pair<std::string, std::string> {"bdf", "BDF"}}) {
        const std::string what =
            "pixaro-convert, DejaVu Sans 16 px, codes 32-126, to " + label + " (whole process)";
        rows.push_back({what, {"converter_processes", counter + "_s"}, otf2bdfLabel, otf2bdfTime,
                        1.5});
        rows.push_back({"Peak memory of " + what,
                        {"converter_processes", counter + "_peak_MiB"},
                        otf2bdfLabel,
                        otf2bdfPeak,
                        1.5,
                        0,
                        Unit::Memory});
    }
    rows.push_back({"A program that only starts Qt's core library and ends (whole process)",
                    {"converter_processes", "qtcore_s"},
                    otf2bdfLabel,
                    otf2bdfTime,
                    0});
    rows.push_back({"Peak memory of a program that only starts Qt's core library",
                    {"converter_processes", "qtcore_peak_MiB"},
                    otf2bdfLabel,
                    otf2bdfPeak,
                    0,
                    0,
                    Unit::Memory});
    // Unifont has no converter of its own in the distribution: the .hex
    // reader is set beside reading the file once, for reference.
    rows.push_back({"Unifont .hex, codes 0-255 of 9 MB, as Unifont orders them (stops early)",
                    {"hex_read_unifont_order", ""},
                    "reading the whole file once",
                    {"hex_raw_read", ""},
                    0,
                    0.1});
    rows.push_back({"Unifont .hex, codes 0-255 of 9 MB, those codes last (every line passed over)",
                    {"hex_read_low_codes_last", ""},
                    "reading the whole file once",
                    {"hex_raw_read", ""},
                    0,
                    0.1});
    rows.push_back({"Unifont .hex, codes 0-255 of 9 MB, those codes last: reading only (whole "
                    "process)",
                    {"hex_processes", "read_s"},
                    "cat, the same file (whole process)",
                    {"hex_processes", "cat_s"},
                    0,
                    0.1});
    rows.push_back({"Glyph list: set a font of 256 glyphs of 50 × 50, shown",
                    {"glyph_list_set_font_50x50", ""},
                    "QListWidget, 256 items sharing one icon",
                    {"glyph_list_bare_qlistwidget", ""},
                    2});
    rows.push_back({"Start-up to the window shown and idle, default font and plug-in",
                    {"startup", "editor_s"},
                    "bare QApplication + empty QMainWindow",
                    {"startup", "bare_s"},
                    2.5});
    // The bare window draws no text, so it never reads the system's fonts;
    // every window that shows a word does.
    rows.push_back({"Start-up to the window shown and idle, default font and plug-in",
                    {"startup", "editor_s"},
                    "bare QApplication + QMainWindow showing one line of text",
                    {"startup", "text_s"},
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
