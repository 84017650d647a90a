/*
 * Builds the fonts, files and input events the benchmarks share, and waits on the event loop for
 * what that input causes. Fonts are generated in memory and can be saved into one temporary
 * directory that lasts the whole process. Mouse and wheel events are delivered at once, to a
 * scroll area's viewport where there is one. A PaintCounter on the application lets
 * processUntilPainted run the loop until a widget or a descendant has repainted.
 */
#include "BenchSupport.h"

#include "widgets/FontEditControl.h"

#include "io/NativeFontSaver.h"
#include "model/Font.h"
#include "model/Glyph.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QWheelEvent>
#include <QWidget>

#include <boost/make_shared.hpp>

#include <algorithm>
#include <cmath>
#include <vector>

namespace BenchSupport {

// Takes the vector by value, so sorting leaves the caller's samples alone; {3, 1, 2} gives index
// 1, value 2, and {4, 1, 3, 2} gives (2 + 3) / 2 = 2.5.
double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

boost::shared_ptr<Font> makeFont(const QSize& glyphSize, int seed)
{
    return makeFont(glyphSize, glyphSize, seed);
}

boost::shared_ptr<Font> makeFont(const QSize& firstSize, const QSize& glyphSize, int seed)
{
    auto font = boost::make_shared<Font>();
    font->setName(QStringLiteral("bench %1x%2").arg(glyphSize.width()).arg(glyphSize.height()));
    for (int code = 0; code < 256; ++code) {
        const QSize size = code == 0 ? firstSize : glyphSize;
        auto* glyph = new Glyph(code, size);
        for (int x = 0; x < size.width(); ++x) {
            for (int y = 0; y < size.height(); ++y) {
                // Sets about one cell in five, and code and seed shift the pattern: with seed 0,
                // glyph 0 has ink at (0, 0) and glyph 1 at (2, 0).
                if ((x * 7 + y * 3 + code + seed) % 5 == 0)
                    glyph->setBit(x, y);
            }
        }
        font->addGlyph(glyph);
    }
    font->setChanged(false);
    return font;
}

QString filePath(const QString& name)
{
    // Created on the first call and removed with its contents when the static is destroyed at
    // exit, so the same name always gives the same path.
    static QTemporaryDir directory;
    return directory.filePath(name);
}

QString writeFont(const boost::shared_ptr<Font>& font, const QString& name)
{
    const QString path = filePath(name);
    return NativeFontSaver().save(font, path) ? path : QString();
}

QPoint cellCentre(const QPoint& cell, double zoom)
{
    // At zoom 2 a cell is 20 pixels, so cell (1, 1) gives (30, 30).
    const double size = 10.0 * zoom;
    return QPoint(int(cell.x() * size + size / 2), int(cell.y() * size + size / 2));
}

namespace {

QWidget* eventTarget(QWidget* widget)
{
    // A QAbstractScrollArea takes its mouse and wheel input on its viewport, so events go there.
    if (auto* area = qobject_cast<QAbstractScrollArea*>(widget))
        return area->viewport();
    return widget;
}

} // namespace

void sendMouse(QWidget* target, QEvent::Type type, const QPoint& position, Qt::MouseButton button,
               Qt::MouseButtons buttons)
{
    QWidget* widget = eventTarget(target);
    const QPointF local(position);
    QMouseEvent event(type, local, QPointF(widget->mapTo(widget->window(), position)),
                      QPointF(widget->mapToGlobal(position)), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

void sendWheel(QWidget* target, int steps)
{
    QWidget* widget = eventTarget(target);
    const QPointF position(5, 5);
    // 120 is one notch in Qt's wheel angle delta, in eighths of a degree; zero steps send nothing.
    const int notch = steps > 0 ? 120 : -120;
    for (int i = 0; i < std::abs(steps); ++i) {
        QWheelEvent event(position, QPointF(widget->mapToGlobal(position.toPoint())), QPoint(),
                          QPoint(0, notch), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(widget, &event);
        processPending();
    }
}

void zoomCanvasTo(FontEditControl* canvas, double zoom)
{
    // Each notch changes the zoom by 0.5, so going from zoom 2 to 8 takes (8 - 2) / 0.5 = 12
    // notches up, and a negative difference gives notches down.
    sendWheel(canvas, int(std::lround((zoom - double(canvas->zoom())) / 0.5)));
}

PaintCounter::PaintCounter(QWidget* widget) : widget(widget)
{
    // A filter on the whole application also sees the paints of child widgets and viewports, which
    // a filter on the widget alone would miss.
    qApp->installEventFilter(this);
}

PaintCounter::~PaintCounter()
{
    qApp->removeEventFilter(this);
}

bool PaintCounter::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Paint && watched->isWidgetType()) {
        auto* painted = static_cast<QWidget*>(watched);
        if (painted == widget || widget->isAncestorOf(painted))
            ++paints;
    }
    return false;
}

bool processUntilPainted(const PaintCounter& counter, int before)
{
    QElapsedTimer clock;
    clock.start();
    // Strictly above `before`: the caller reads the count just before the input whose repaint it
    // waits for.
    while (counter.count() <= before) {
        if (clock.elapsed() > 5000)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    }
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    return true;
}

void processPending()
{
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    QCoreApplication::sendPostedEvents();
}

namespace {

std::vector<std::function<void()>>& kept()
{
    static std::vector<std::function<void()>> releases;
    return releases;
}

} // namespace

void keepUntilEnd(std::function<void()> release)
{
    kept().push_back(std::move(release));
}

void releaseKept()
{
    for (const auto& release : kept())
        release();
    kept().clear();
}

} // namespace BenchSupport
