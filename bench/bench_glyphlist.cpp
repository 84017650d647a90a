// The glyph list taking a whole font of large glyphs, until it has been
// painted, against a plain QListWidget given as many items that share one
// icon and shown the same way.
#include "BenchSupport.h"

#include "model/Font.h"
#include "widgets/FontListView.h"

#include <QIcon>
#include <QListWidget>
#include <QPainter>
#include <QPixmap>

#include <benchmark/benchmark.h>

namespace {

using namespace BenchSupport;

// The same view settings the glyph list has.
void applyListSettings(QListWidget& list)
{
    list.setDragDropMode(QAbstractItemView::NoDragDrop);
    list.setAlternatingRowColors(true);
    list.setIconSize(QSize(64, 64));
    list.setMovement(QListView::Static);
    list.setResizeMode(QListView::Adjust);
    list.setGridSize(QSize(90, 140));
    list.setViewMode(QListView::IconMode);
}

void glyphListSetFont(benchmark::State& state)
{
    // Two fonts in turn, so that each iteration hands the list a font it
    // does not hold yet.
    static const boost::shared_ptr<Font> fonts[] = {makeFont(QSize(50, 50), 0),
                                                    makeFont(QSize(50, 50), 1)};
    FontListView list(nullptr);
    list.resize(ListArea);
    PaintCounter paints(&list);
    list.show();
    processPending();

    int turn = 0;
    for (auto _ : state) {
        const int before = paints.count();
        list.setFont(fonts[turn++ % 2]);
        if (!processUntilPainted(paints, before)) {
            state.SkipWithError("the list was not painted");
            break;
        }
    }
}

void glyphListBareQListWidget(benchmark::State& state)
{
    QStringList texts;
    for (int code = 0; code < 256; ++code)
        texts << FontListView::itemText(code);
    QPixmap picture(64, 64);
    picture.fill(Qt::white);
    QPainter(&picture).fillRect(8, 8, 48, 48, Qt::black);
    const QIcon icon(picture);

    QListWidget list;
    applyListSettings(list);
    list.resize(ListArea);
    PaintCounter paints(&list);
    list.show();
    processPending();

    for (auto _ : state) {
        const int before = paints.count();
        list.clear();
        for (const QString& text : texts)
            (new QListWidgetItem(text, &list))->setIcon(icon);
        if (!processUntilPainted(paints, before)) {
            state.SkipWithError("the list was not painted");
            break;
        }
    }
}

[[maybe_unused]] const int Registered = [] {
    benchmark::RegisterBenchmark("glyph_list_set_font_50x50", glyphListSetFont)
        ->Unit(benchmark::kMillisecond)
        ->MeasureProcessCPUTime();
    benchmark::RegisterBenchmark("glyph_list_bare_qlistwidget", glyphListBareQListWidget)
        ->Unit(benchmark::kMillisecond)
        ->MeasureProcessCPUTime();
    return 0;
}();

} // namespace
