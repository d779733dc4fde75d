#pragma once

// The benchmarks' server: when OSTREL_DB_HOST names a PostgreSQL server
// (with OSTREL_DB_PORT, OSTREL_DB_USER, OSTREL_DB_PASSWORD; scripts/test-server
// starts a local one), the product database of a benchmark is copied once
// into a model database there (ostrel_bench_<products>, kept for the next
// runs like build/bench-data) and each run works on a fresh database made
// from it (CREATE DATABASE ... TEMPLATE), dropped at the end. The raw side
// speaks libpq directly. The user needs the right to create databases.
#include "BenchSupport.h"
#include "data/Schema.h"
#include "data/ServerCopy.h"
#include "platform/db/engine/Connection.h"
#include "platform/db/dataset/Dataset.h"
#include "platform/os/Settings.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QList>
#include <QString>

#include <libpq-fe.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace bench {

// The server of the environment, if one is named.
inline std::optional<db::ServerSettings> serverFromEnvironment()
{
    db::ServerSettings server;
    server.host = qEnvironmentVariable("OSTREL_DB_HOST");
    if (server.host.isEmpty())
        return std::nullopt;
    bool isNumber = false;
    const int port = qEnvironmentVariable("OSTREL_DB_PORT").toInt(&isNumber);
    if (isNumber && port > 0)
        server.port = port;
    server.user = qEnvironmentVariable("OSTREL_DB_USER");
    server.password = qEnvironmentVariable("OSTREL_DB_PASSWORD");
    server.sslMode = qEnvironmentVariable("OSTREL_DB_SSLMODE");
    return server;
}

// A libpq connection for the raw side, every value a bound parameter.
class RawServer
{
public:
    RawServer(const db::ServerSettings& server, const QString& database)
    {
        const QByteArray host = server.host.toUtf8(), port = QByteArray::number(server.port), name = database.toUtf8(),
                         user = server.user.toUtf8(), password = server.password.toUtf8(),
                         ssl = server.sslMode.isEmpty() ? QByteArray("prefer") : server.sslMode.toUtf8();
        const char* keys[] = {"host", "port", "dbname", "user", "password", "sslmode", nullptr};
        const char* values[] = {host.constData(), port.constData(), name.constData(), user.constData(),
                                password.constData(), ssl.constData(), nullptr};
        conn_ = PQconnectdbParams(keys, values, 0);
        if (PQstatus(conn_) != CONNECTION_OK) {
            std::fprintf(stderr, "libpq: %s\n", PQerrorMessage(conn_));
            std::exit(1);
        }
        // "does not exist, skipping" and the like: nothing to report.
        PQsetNoticeProcessor(conn_, [](void*, const char*) {}, nullptr);
    }
    ~RawServer() { PQfinish(conn_); }
    RawServer(const RawServer&) = delete;
    RawServer& operator=(const RawServer&) = delete;

    // A statement with text parameters ($1, $2, ...); ends the benchmark on
    // an error. The caller clears the result.
    PGresult* exec(const char* sql, const std::vector<QByteArray>& params = {})
    {
        std::vector<const char*> values;
        for (const QByteArray& p : params)
            values.push_back(p.isNull() ? nullptr : p.constData());
        PGresult* r = nullptr;
        if (params.empty()) {
            r = PQexec(conn_, sql);
        } else {
            // Prepared once, as a program repeating a statement would.
            auto [known, added] = prepared_.try_emplace(sql, "s" + std::to_string(prepared_.size()));
            if (added)
                PQclear(check(PQprepare(conn_, known->second.c_str(), sql, 0, nullptr), sql));
            r = PQexecPrepared(conn_, known->second.c_str(), int(values.size()), values.data(), nullptr, nullptr, 0);
        }
        return check(r, sql);
    }

    void run(const char* sql, const std::vector<QByteArray>& params = {}) { PQclear(exec(sql, params)); }
    // The first cell of a statement's result, as text (empty for none).
    QByteArray value(const char* sql, const std::vector<QByteArray>& params = {})
    {
        PGresult* r = exec(sql, params);
        const QByteArray v = PQntuples(r) > 0 && !PQgetisnull(r, 0, 0) ? QByteArray(PQgetvalue(r, 0, 0)) : QByteArray();
        PQclear(r);
        return v;
    }

    // Runs a SELECT and reads every cell as text, as a program reading the
    // rows with libpq would; returns the rows.
    int readAll(const char* sql)
    {
        PGresult* r = exec(sql);
        const int rows = PQntuples(r), columns = PQnfields(r);
        volatile qint64 sink = 0;
        for (int row = 0; row < rows; ++row)
            for (int c = 0; c < columns; ++c)
                if (!PQgetisnull(r, row, c))
                    sink = sink + PQgetlength(r, row, c) + *PQgetvalue(r, row, c);
        PQclear(r);
        return rows;
    }

    PGconn* handle() const { return conn_; }

private:
    static PGresult* check(PGresult* r, const char* sql)
    {
        const ExecStatusType status = PQresultStatus(r);
        if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) {
            std::fprintf(stderr, "libpq: %s\n%s\n", PQresultErrorMessage(r), sql);
            std::exit(1);
        }
        return r;
    }

    PGconn* conn_ = nullptr;
    std::map<std::string, std::string> prepared_; // statement text -> name
};

inline QByteArray number(qint64 n) { return QByteArray::number(n); }
inline QByteArray number(double d) { return QByteArray::number(d, 'g', 17); }

// A database of its own on the server for one run of a benchmark, made from
// the model of the product file (filled by the copy to the server the first
// time), dropped when the run ends.
class ServerDatabase
{
public:
    ServerDatabase(const db::ServerSettings& server, const QString& productFile, const QString& password, int products)
        : server_(server), admin_(server, QStringLiteral("postgres"))
    {
        const QByteArray model = QByteArray("ostrel_bench_") + QByteArray::number(products);
        name_ = QStringLiteral("ostrel_bench_run_%1").arg(QCoreApplication::applicationPid());
        if (!modelIsWhole(model, products)) {
            admin_.run(("DROP DATABASE IF EXISTS " + model).constData());
            admin_.run(("CREATE DATABASE " + model).constData());
            QElapsedTimer timer;
            timer.start();
            db::Connection file, into;
            file.open(productFile, password);
            into.openServer(serverOn(QString::fromLatin1(model)));
            data::ServerCopy(file, into).run();
            into.close();
            // Marked with the schema it was made with: a model of an older
            // schema is made again.
            admin_.run(("COMMENT ON DATABASE " + model + " IS '" + schemaMark() + "'").constData());
            std::printf("copied %d products into the server's database %s in %.1f s (kept for the next runs)\n", products,
                        model.constData(), double(timer.elapsed()) / 1000);
        }
        admin_.run(("DROP DATABASE IF EXISTS " + name_.toLatin1()).constData());
        admin_.run(("CREATE DATABASE " + name_.toLatin1() + " TEMPLATE " + model).constData());
    }
    ~ServerDatabase() { admin_.run(("DROP DATABASE IF EXISTS " + name_.toLatin1() + " WITH (FORCE)").constData()); }

    // The settings that open the run's database.
    db::ServerSettings settings() const { return serverOn(name_); }
    const QString& name() const { return name_; }

private:
    db::ServerSettings serverOn(const QString& database) const
    {
        db::ServerSettings s = server_;
        s.name = database;
        return s;
    }
    bool modelIsWhole(const QByteArray& model, int products)
    {
        if (admin_.value("SELECT shobj_description(oid, 'pg_database') FROM pg_database WHERE datname = $1", {model})
            != schemaMark())
            return false;
        RawServer check(server_, QString::fromLatin1(model));
        if (check.value("SELECT to_regclass('produtos') IS NOT NULL") != "t")
            return false;
        return check.value("SELECT count(*) FROM produtos") == QByteArray::number(products);
    }

    static QByteArray schemaMark()
    {
        return QCryptographicHash::hash(data::schema::serverCreateStatements().join(u'\n').toUtf8(), QCryptographicHash::Sha1)
            .toHex();
    }

    db::ServerSettings server_;
    RawServer admin_;
    QString name_;
};

// The server column of a benchmark: its product database on the server
// and libpq beside the program. Made before the benchmark opens its file
// (the first run copies the file).
class ServerColumn
{
public:
    ServerColumn(const db::ServerSettings& server, const QString& productFile, const QString& password, int products)
        : database_(server, productFile, password, products), raw_(server, database_.name())
    {
        std::printf("server column: %s:%d, database %s\n", qPrintable(server.host), server.port,
                    qPrintable(database_.name()));
    }
    // The run's database.
    db::ServerSettings settings() const { return database_.settings(); }
    RawServer& raw() { return raw_; }

private:
    ServerDatabase database_;
    RawServer raw_;
};

// The data module on the run's database of the server.
inline os::DatabaseSettings onServer(os::DatabaseSettings settings, const ServerColumn& column)
{
    settings.server = column.settings();
    return settings;
}

// The server column when the environment names a server; null otherwise.
inline std::unique_ptr<ServerColumn> serverColumn(const QString& productFile, const QString& password, int products)
{
    const std::optional<db::ServerSettings> server = serverFromEnvironment();
    return server ? std::make_unique<ServerColumn>(*server, productFile, password, products) : nullptr;
}

struct ListRatios
{
    double open = 0; // the list of every product in name order
    double save = 0; // one row edited and posted
};

// bench_db's list and save on the server: the dataset of every product in
// name order against libpq reading the same SELECT, every cell as text;
// one row edited and posted against libpq's UPDATE.
inline ListRatios serverListAndSave(ServerColumn& column)
{
    db::Connection c;
    c.openServer(column.settings());
    RawServer& raw = column.raw();
    db::Dataset list(&c);
    list.setTableName(QStringLiteral("Produtos"));
    list.setIndexFieldNames(QStringLiteral("Nome"));
    list.open(); // warms the server's cache for both sides
    list.close();
    const int runs = 7;
    const double rawOpen = medianMs(runs, [&] { raw.readAll("SELECT * FROM Produtos ORDER BY Nome"); });
    const double opened = medianMs(runs, [&] {
        list.close();
        list.open();
    });
    std::printf("on the server: open all products in name order\n");
    std::printf("  libpq reading the SELECT      : %8.1f ms\n", rawOpen);
    std::printf("  dataset open                  : %8.1f ms  (%.2f x raw; target <= 2 x)\n", opened, opened / rawOpen);

    list.first();
    int step = 0;
    const double save = medianMs(101, [&] {
        list.edit();
        list.field(QStringLiteral("QtdEstoque")).setFloat(double(++step));
        list.post();
    });
    const QByteArray reg = number(list.field(QStringLiteral("Reg")).value().toInt());
    const double rawSave = medianMs(101, [&] {
        raw.run("UPDATE Produtos SET QtdEstoque = $1 WHERE Reg = $2", {number(double(++step)), reg});
    });
    std::printf("on the server: single-row save  : %8.3f ms  (libpq UPDATE %.3f ms)\n\n", save, rawSave);
    return {opened / rawOpen, save / rawSave};
}

} // namespace bench
