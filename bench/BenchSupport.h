#pragma once

// What the benchmarks share: the median of their runs, a message service
// that answers every question "Sim" and prints the rest, and the check of a
// raw SQLite call.
#include "platform/ui/Messages.h"

#include <QElapsedTimer>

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

// Ends the benchmark on an error of the engine.
inline void check(sqlite3* db, int rc)
{
    if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW) {
        std::fprintf(stderr, "sqlite: %s\n", sqlite3_errmsg(db));
        std::exit(1);
    }
}

} // namespace bench
