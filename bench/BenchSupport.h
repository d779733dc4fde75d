#pragma once

// What the benchmarks share: the median of their runs, a message service
// that answers every question "Sim" and prints the rest, and the check of a
// raw SQLite call.
#include "platform/ui/Messages.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QWidget>

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

namespace bench {

inline double medianMs(std::vector<double> times)
{
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

// The median of runs timings of work.
inline double medianMs(int runs, const std::function<void()>& work)
{
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        work();
        times.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    return medianMs(times);
}

class AnswerYes : public ui::MessageService
{
public:
    void information(const QString& t) override { std::printf("info: %s\n", qPrintable(t)); }
    void warning(const QString& t) override { std::printf("aviso: %s\n", qPrintable(t)); }
    void error(const QString& t) override { std::printf("erro: %s\n", qPrintable(t)); }
    bool question(const QString&) override { return true; }
    bool confirm(const QString&) override { return true; }
};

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

// Ends the benchmark on an error of the engine.
inline void check(sqlite3* db, int rc)
{
    if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW) {
        std::fprintf(stderr, "sqlite: %s\n", sqlite3_errmsg(db));
        std::exit(1);
    }
}

} // namespace bench
