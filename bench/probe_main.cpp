// pixaro_bench_probe: the child process of the process-level measurements.
// It builds one window, shows it, says "idle" on its standard output as soon
// as the window has been painted and the event loop has nothing left to do,
// and quits. The benchmark measures it from outside (time, peak memory).
//
//   pixaro_bench_probe editor       the editor window as the program starts it
//                                   (identity, default font and plug-in of
//                                   this build)
//   pixaro_bench_probe bare         an empty QMainWindow
//   pixaro_bench_probe text         a QMainWindow showing one line of text:
//                                   what any window with a word in it pays
//                                   for the system's fonts
//   pixaro_bench_probe zoom FILE    the editor window started on the native
//                                   font FILE, its canvas zoomed by the wheel
//                                   from 0.5 to 8 and repainted at each step
#include "BenchSupport.h"

#include "app/ApplicationIdentity.h"
#include "app/MainWindow.h"
#include "widgets/FontEditControl.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QLabel>
#include <QMainWindow>

#include <cstdio>
#include <memory>

namespace {

// Notes a paint of any widget of the window.
class PaintWatch : public QObject
{
public:
    explicit PaintWatch(QWidget* window) : window(window) { qApp->installEventFilter(this); }
    bool painted = false;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && watched->isWidgetType() &&
            static_cast<QWidget*>(watched)->window() == window)
            painted = true;
        return false;
    }

private:
    QWidget* window;
};

int usage()
{
    std::fputs("usage: pixaro_bench_probe editor | bare | text | zoom FILE\n", stderr);
    return 2;
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    const QStringList arguments = QApplication::arguments().mid(1);
    const QString mode = arguments.value(0);

    std::unique_ptr<QMainWindow> window;
    if (mode == QLatin1String("editor") && arguments.size() == 1) {
        ApplicationIdentity::apply();
        window = std::make_unique<MainWindow>();
    } else if (mode == QLatin1String("bare") && arguments.size() == 1) {
        window = std::make_unique<QMainWindow>();
    } else if (mode == QLatin1String("text") && arguments.size() == 1) {
        window = std::make_unique<QMainWindow>();
        window->setCentralWidget(new QLabel(QStringLiteral("Glyph 0x41 ('A')")));
    } else if (mode == QLatin1String("zoom") && arguments.size() == 2) {
        ApplicationIdentity::apply();
        MainWindow::Paths paths = MainWindow::builtInPaths();
        paths.defaultFont = arguments.at(1);
        window = std::make_unique<MainWindow>(paths);
    } else {
        return usage();
    }

    PaintWatch watch(window.get());
    window->show();

    if (mode == QLatin1String("zoom")) {
        auto* canvas = window->findChild<FontEditControl*>();
        if (!canvas)
            return 1;
        while (!watch.painted)
            QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
        // From the zoom the window fitted the font to, down to 0.5, then up
        // to 8.0, repainted at each step.
        BenchSupport::zoomCanvasTo(canvas, 0.5);
        BenchSupport::sendWheel(canvas, 15);
    }

    QObject::connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock,
                     &application, [&] {
                         static bool done = false;
                         if (done || !watch.painted)
                             return;
                         done = true;
                         std::fputs("idle\n", stdout);
                         std::fflush(stdout);
                         QCoreApplication::quit();
                     });
    return QApplication::exec();
}
