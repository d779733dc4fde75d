// Times the program's start: from the process started to the main window
// shown and painted over the shop's database, against an empty Qt window
// started the same way (each in a process of its own, in turns); then
// opening the database with its checks against the raw SQLCipher C API
// opening, keying and reading the schema of the same file. The checks walk
// every page only when the file is not as the program left it at a clean
// close (after a crash, or another program's write): that start is timed
// on its own.
//
//   bench_open [products | --million]     (default 100000)

#include "BenchData.h"
#include "BenchPaint.h"
#include "BenchSupport.h"
#include "data/Dados.h"
#include "data/Schema.h"
#include "platform/db/engine/Connection.h"
#include "platform/db/engine/TextSql.h"
#include "platform/ui/Messages.h"
#include "platform/ui/PortugueseTexts.h"
#include "shell/KeyDialogs.h"
#include "shell/Menu.h"
#include "shell/Ostrel.h"
#include "shell/ProgramIcon.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMainWindow>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <functional>
#include <vector>

#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

namespace {

constexpr int Runs = 9;
const QString Password = QStringLiteral("bench");

double monotonicMs()
{
    timespec t{};
    ::clock_gettime(CLOCK_MONOTONIC, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

// In a child: the time since the parent started it, printed for the parent.
void tellStarted()
{
    std::printf("started: %.3f\n", monotonicMs() - std::atof(std::getenv("OSTREL_BENCH_T0")));
    std::fflush(stdout);
}

// The child of an empty window: the application and a main window alone.
int emptyWindow(int argc, char** argv)
{
    QApplication app(argc, argv);
    QMainWindow window;
    window.showMaximized();
    bench::shownAndPaintedMs(&window);
    tellStarted();
    return 0;
}

// The child of the program: what the program does at start up to its main
// window painted (message boxes scripted), and its close at the end.
int programStart(int argc, char** argv, const QString& folder)
{
    QApplication app(argc, argv);
    const BackgroundPicturePainting background;
    ui::ScriptedMessages messages;
    ui::ScopedMessageService scoped(messages);
    ui::loadPortugueseTexts(app);
    QApplication::setWindowIcon(programIcon());
    os::DatabaseSettings settings;
    settings.folder = folder;
    settings.password = Password;
    settings.iniPath = folder + QStringLiteral("/ostrel.ini");
    // As the program does: the data module opens the file, and the password
    // is asked for only when it does not open it.
    TTab tab(settings, nullptr, TTab::Open::Later);
    if (!connectAskingPassword(tab, settings)) {
        std::fprintf(stderr, "the password did not open the database\n");
        return 1;
    }
    addProgramScreens();
    TFMenu menu(settings.iniPath);
    menu.showMaximized();
    bench::shownAndPaintedMs(&menu);
    tellStarted();
    if (!messages.shown().isEmpty() || !tab.ADOConnection1->isOpen()) {
        std::fprintf(stderr, "the database did not open\n");
        return 1;
    }
    std::printf("every page: %d\n", tab.ADOConnection1->checkedEveryPage() ? 1 : 0);
    return 0;
}

// Starts this program with arguments and returns what it printed after
// "key: ", or -1.
double child(const char* self, const std::vector<const char*>& arguments, const char* key)
{
    std::vector<char*> argv{const_cast<char*>(self)};
    for (const char* a : arguments)
        argv.push_back(const_cast<char*>(a));
    argv.push_back(nullptr);
    int pipeFds[2];
    if (::pipe(pipeFds) != 0)
        std::exit(1);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 1);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    qputenv("OSTREL_BENCH_T0", QByteArray::number(monotonicMs(), 'f', 3));
    pid_t pid = 0;
    if (posix_spawn(&pid, self, &actions, nullptr, argv.data(), environ) != 0)
        std::exit(1);
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipeFds[1]);
    QByteArray out;
    char buffer[4096];
    for (ssize_t got; (got = ::read(pipeFds[0], buffer, sizeof buffer)) > 0;)
        out.append(buffer, got);
    ::close(pipeFds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    for (const QByteArray& line : out.split('\n'))
        if (line.startsWith(key))
            return line.mid(qsizetype(std::strlen(key)) + 2).toDouble();
    std::fprintf(stderr, "%s said no \"%s\":\n%s\n", self, key, out.constData());
    std::exit(1);
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    if (argc > 1 && std::strcmp(argv[1], "--empty-window") == 0)
        return emptyWindow(argc, argv);
    if (argc > 2 && std::strcmp(argv[1], "--program-start") == 0)
        return programStart(argc, argv, QString::fromLocal8Bit(argv[2]));

    QCoreApplication app(argc, argv);
    const int products = bench::productsArgument(argc, argv, 100000, 1000);
    QTemporaryDir dir;
    const QString path = bench::productDatabase(dir.path(), products);
    std::printf("%d produtos, arquivo de %.1f MB\n", products, double(QFileInfo(path).size()) / 1e6);
    const QString self = QCoreApplication::applicationFilePath();
    const QByteArray selfPath = QFile::encodeName(self), folder = QFile::encodeName(dir.path());

    // The first start of a file no program closed here walks every page.
    const double firstStart = child(selfPath, {"--program-start", folder.constData()}, "started");
    if (child(selfPath, {"--program-start", folder.constData()}, "every page") != 0) {
        std::fprintf(stderr, "a start after a clean close walked every page\n");
        return 1;
    }
    std::vector<double> starts, empties;
    for (int run = 0; run < Runs; ++run) {
        empties.push_back(child(selfPath, {"--empty-window"}, "started"));
        starts.push_back(child(selfPath, {"--program-start", folder.constData()}, "started"));
    }
    const double start = bench::medianMs(starts), empty = bench::medianMs(empties);

    // The opening alone, in this process: as the program opens its own file
    // after a clean close, and as any file is opened (every page walked).
    const auto programOpen = [&](bool trust) {
        db::Connection c;
        c.setTrustCleanClose(trust);
        c.open(path, Password, data::schema::isShopDatabase);
    };
    programOpen(true); // leaves the word of a clean close
    const double opened = bench::medianMs(Runs, [&] { programOpen(true); });
    const double openedWhole = bench::medianMs(Runs, [&] { programOpen(false); });
    programOpen(true);
    auto rawOpen = [&](bool quickCheck) {
        sqlite3* db = nullptr;
        sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
        const QByteArray key = Password.toUtf8();
        sqlite3_key(db, key.constData(), int(key.size()));
        db::registerTextFunctions(db);
        sqlite3_exec(db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
        if (quickCheck)
            sqlite3_exec(db, "PRAGMA quick_check", nullptr, nullptr, nullptr);
        sqlite3_close(db);
    };
    const double raw = bench::medianMs(Runs, [&] { rawOpen(false); });
    const double check = bench::medianMs(Runs, [&] { rawOpen(true); }) - raw;

    std::printf("início até a janela principal pintada: %.1f ms (mediana de %d)\n", start, Runs);
    std::printf("  uma janela Qt vazia, do mesmo modo: %.1f ms\n", empty);
    std::printf("  o primeiro início, sem o aviso de um fechamento limpo (todas as páginas): %.1f ms\n", firstStart);
    std::printf("abrir com as verificações: %.1f ms; verificando todas as páginas: %.1f ms (quick_check: %.1f ms)\n",
                opened, openedWhole, check);
    std::printf("abrir pela API do SQLCipher (chave e esquema): %.1f ms\n", raw);
    std::printf("start to the main window painted: %.2f x raw (an empty Qt window)\n", start / empty);
    std::printf("start time: %.0f ms\n", start);
    std::printf("start after a close that was not clean: %.0f ms\n", firstStart);
    std::printf("open: %.2f x raw\n", opened / raw);
    std::printf("open walking every page: %.2f x raw\n", openedWhole / raw);
    return 0;
}
