#pragma once

#include <QEvent>
#include <QObject>
#include <QPoint>
#include <QSize>
#include <QString>

#include <boost/shared_ptr.hpp>

#include <functional>
#include <vector>

class Font;
class FontEditControl;
class QWidget;

// What the benchmarks share: their fonts and files, and driving widgets with
// real events on the offscreen platform.
namespace BenchSupport {

// A full font of 256 glyphs of one size, with a different scatter of ink in
// each glyph.
boost::shared_ptr<Font> makeFont(const QSize& glyphSize, int seed = 0);
// The same, but glyph 0 (the one shown first) has a size of its own.
boost::shared_ptr<Font> makeFont(const QSize& firstSize, const QSize& glyphSize, int seed);

// The middle of the values, or the mean of the two middle ones.
double median(std::vector<double> values);

// A directory for the run's files; it goes when the process ends.
QString filePath(const QString& name);

// Writes the font as a native file in that directory; returns its path, or
// an empty string when it could not be written.
QString writeFont(const boost::shared_ptr<Font>& font, const QString& name);

// The sizes the editor window (807 x 536 with the default font) gives the
// scroll area around the canvas (a viewport of 416 x 165) and the glyph list
// (347 x 307), frames included.
constexpr QSize CanvasArea(420, 169);
constexpr QSize ListArea(351, 311);

// Centre of a glyph cell of the canvas, at 10 device pixels per cell at zoom 1.
QPoint cellCentre(const QPoint& cell, double zoom);

// Mouse and wheel events go where a user's would: to the widget, or to its
// viewport when it scrolls itself.
void sendMouse(QWidget* widget, QEvent::Type type, const QPoint& position, Qt::MouseButton button,
               Qt::MouseButtons buttons);
// One notch of the wheel per step, up for positive steps.
void sendWheel(QWidget* widget, int steps);
// Zooms the editing canvas to `zoom` (0.5 steps) with wheel notches, from
// whatever zoom it has (the window fits a font to the view when it opens it).
void zoomCanvasTo(FontEditControl* canvas, double zoom);

// Counts the paint events a widget and its descendants receive (a view may
// paint on a viewport of its own).
class PaintCounter : public QObject
{
public:
    explicit PaintCounter(QWidget* widget);
    ~PaintCounter() override;
    int count() const { return paints; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* widget;
    int paints = 0;
};

// Runs the event loop until `counter` has seen a paint beyond `before`, then
// once more for whatever else is pending. False when no paint came within
// five seconds.
bool processUntilPainted(const PaintCounter& counter, int before);

// Runs pending events, the way the event loop would before it goes idle.
void processPending();

// Widgets kept from one run of a benchmark to the next must go while the
// application object still exists: main calls releaseKept() at the end.
void keepUntilEnd(std::function<void()> release);
void releaseKept();

} // namespace BenchSupport
