/*
 * Fills the tool bar with a vertical fade from the window colour to white, then lets QToolBar
 * paint its buttons on top.
 */
#include "app/PanelToolBar.h"

#include <QLinearGradient>
#include <QPainter>

PanelToolBar::PanelToolBar(const QString& title, QWidget* parent) : QToolBar(title, parent) { }

void PanelToolBar::paintEvent(QPaintEvent* event)
{
    {
        // The inner scope ends this painter before QToolBar paints, since a widget should have
        // only one active painter at a time.
        QPainter painter(this);
        QLinearGradient fade(0, 0, 0, 1);
        // Bounding-box mode stretches the 0-to-1 span over the filled rectangle, so the fade spans
        // the bar's whole height at any size.
        fade.setCoordinateMode(QGradient::ObjectBoundingMode);
        fade.setColorAt(0, palette().color(QPalette::Window));
        fade.setColorAt(1, Qt::white);
        painter.fillRect(rect(), fade);
    }
    QToolBar::paintEvent(event);
}
