#pragma once

// The benchmarks' server: when OSTREL_DB_HOST names a PostgreSQL server
// (with OSTREL_DB_PORT, OSTREL_DB_USER, OSTREL_DB_PASSWORD; scripts/test-server
// starts a local one), the product database of a benchmark is copied once
// into a model database there (ostrel_bench_<products>, kept for the next
// runs like build/bench-data) and each run works on a fresh database made
// from it (CREATE DATABASE ... TEMPLATE), dropped at the end. The raw side
// speaks libpq directly. The user needs the right to create databases.
#include "data/ServerCopy.h"
#include "platform/db/Connection.h"
#include "platform/db/Settings.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QList>
#include <QString>

#include <libpq-fe.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <optional>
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
            db::Connection file, into;
            file.open(productFile, password);
            into.openServer(serverOn(QString::fromLatin1(model)));
            data::ServerCopy(file, into).run();
            std::printf("copied %d products into the server's database %s (kept for the next runs)\n", products,
                        model.constData());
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
        if (admin_.value("SELECT 1 FROM pg_database WHERE datname = $1", {model}).isEmpty())
            return false;
        RawServer check(server_, QString::fromLatin1(model));
        if (check.value("SELECT to_regclass('produtos') IS NOT NULL") != "t")
            return false;
        return check.value("SELECT count(*) FROM produtos") == QByteArray::number(products);
    }

    db::ServerSettings server_;
    RawServer admin_;
    QString name_;
};

} // namespace bench
