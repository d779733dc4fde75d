// Times opening the shop's database with its checks (place, lock, key,
// recognition, whole-file check by quick_check, settings) against the raw
// SQLCipher C API opening, keying and reading the schema of the same file,
// and states the cost of the whole-file check on its own.
//
//   bench_open [products]     (default 100000)

#include "BenchSupport.h"
#include "data/NewDatabase.h"
#include "data/Schema.h"
#include "platform/db/engine/Connection.h"
#include "platform/db/engine/TextSql.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

namespace {

constexpr int Runs = 9;
const QString Password = QStringLiteral("senha do teste");

// The median of Runs timings of work.
double timeMs(const std::function<void()>& work)
{
    return bench::medianMs(Runs, work);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int products = argc > 1 ? std::atoi(argv[1]) : 100000;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("bd_Ostrel.mdb"));
    data::createDatabase(path, Password);
    {
        db::Connection c;
        c.open(path, Password);
        db::Transaction t(c);
        for (int i = 1; i <= products; ++i)
            c.exec(QStringLiteral("INSERT INTO Produtos (Reg, Cod, Nome, Unid, QtdEstoque, VrVenda, VrTotal, QtdEstoqMin, "
                                  "EstoqMin, Ativo) VALUES (?1, ?1, ?2, 'UN', 1000, 12345, 12345000, 5, 0, 1)"),
                   {qint64(i), QStringLiteral("Produto de nome comprido número %1").arg(i)});
        t.commit();
    }
    std::printf("%d produtos, arquivo de %.1f MB\n", products, double(QFileInfo(path).size()) / 1e6);

    const double program = timeMs([&] {
        db::Connection c;
        c.open(path, Password, data::schema::isShopDatabase);
    });

    // The raw open, then the same with the whole-file check on a cold
    // cache: the difference is what the check costs.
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
    const double raw = timeMs([&] { rawOpen(false); });
    const double check = timeMs([&] { rawOpen(true); }) - raw;

    std::printf("abrir com as verificações: %.1f ms (mediana de %d)\n", program, Runs);
    std::printf("  das quais quick_check: %.1f ms\n", check);
    std::printf("abrir pela API do SQLCipher (chave e esquema): %.1f ms\n", raw);
    std::printf("open: %.2f x raw\n", program / raw);
    return 0;
}
