#pragma once

// A window's opening as the operator sees it: shown and painted.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QWidget>

namespace bench {

// Shows widget and waits until it has been painted: the time it took, in
// milliseconds (-1 when no paint came within ten seconds).
inline double shownAndPaintedMs(QWidget* widget)
{
    struct PaintSeen : QObject
    {
        bool seen = false;
        bool eventFilter(QObject*, QEvent* event) override
        {
            seen = seen || event->type() == QEvent::Paint;
            return false;
        }
    } paint;
    widget->installEventFilter(&paint);
    QElapsedTimer timer;
    timer.start();
    widget->show();
    while (!paint.seen && timer.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    // What the same paint asked for afterwards (the rest of the window).
    QCoreApplication::processEvents();
    const double ms = paint.seen ? double(timer.nsecsElapsed()) / 1e6 : -1;
    widget->removeEventFilter(&paint);
    return ms;
}

} // namespace bench
