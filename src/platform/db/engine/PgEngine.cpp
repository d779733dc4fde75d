#include "platform/db/engine/PgEngine.h"

#include "platform/db/engine/PgCommon.h"
#include "platform/db/engine/ServerSettings.h"

#include <QDateTime>
#include <QUuid>

#include <libpq-fe.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <thread>

namespace db {
using namespace pg;
namespace {

// The file's declared type for a server column made without the program's
// comment.
QString declaredTypeOf(const QString& serverType)
{
    const QString t = serverType.toLower();
    if (t == u"bigint" || t == u"integer" || t == u"smallint")
        return QStringLiteral("INTEGER");
    if (t == u"double precision" || t == u"real")
        return QStringLiteral("FLOAT");
    if (t.startsWith(u"character varying"))
        return QStringLiteral("VARCHAR") + t.mid(int(qstrlen("character varying")));
    return serverType.toUpper();
}

// Where the server is, as the texts name it: "host, porta N".
QString serverPlace(const ServerSettings& s)
{
    return QStringLiteral("%1, porta %2").arg(s.host).arg(s.port);
}

// What the operator reads when the server cannot be reached or refuses the
// login. libpq's own text goes along as detail; it never holds the
// password.
DatabaseError connectionError(const ServerSettings& s, const QString& detail)
{
    using Kind = DatabaseError::Kind;
    const QString where = serverPlace(s);
    const QString lower = detail.toLower();
    Kind kind = Kind::IoError;
    QString text;
    if (lower.contains(u"password") || lower.contains(u"authentication failed")) {
        kind = Kind::NoPermission;
        text = QStringLiteral("O servidor do banco de dados (%1) recusou o usuário \"%2\" ou a senha. Verifique "
                              "Usuario= e Senha= na seção [Banco] do ostrel.ini (ou OSTREL_DB_USER e OSTREL_DB_PASSWORD).")
                   .arg(where, s.user);
    } else if (lower.contains(u"database") && lower.contains(u"does not exist")) {
        kind = Kind::Missing;
        text = QStringLiteral("O banco de dados \"%1\" não existe no servidor (%2). Peça ao administrador que o crie "
                              "(vazio; \"ostrel --init-database\" cria as tabelas) ou corrija Nome= na seção [Banco] do "
                              "ostrel.ini.")
                   .arg(s.name, where);
    } else if (lower.contains(u"pg_hba.conf")) {
        kind = Kind::NoPermission;
        text = QStringLiteral("O servidor do banco de dados (%1) não aceita conexões deste computador para o usuário \"%2\" "
                              "e o banco de dados \"%3\" (ou as aceita só com TLS). Peça ao administrador do servidor "
                              "que libere o acesso, ou verifique TLS= na seção [Banco] do ostrel.ini.")
                   .arg(where, s.user, s.name);
    } else if (lower.contains(u"root certificate") || lower.contains(u"certificate verify") || lower.contains(u"root.crt")
               || lower.contains(u"sslrootcert") || lower.contains(u"does not match host name")
               || lower.contains(u"self-signed") || lower.contains(u"self signed")) {
        kind = Kind::NoPermission;
        const QString place = s.caCertificate.isEmpty()
            ? QStringLiteral("Sem essa indicação, o certificado é procurado em ~/.postgresql/root.crt do usuário.")
            : QStringLiteral("Hoje ela indica o arquivo %1.").arg(s.caCertificate);
        text = QStringLiteral("O servidor do banco de dados (%1) não pôde ser verificado: o seu certificado não foi "
                              "reconhecido, e a conexão foi recusada. Coloque o certificado da autoridade (CA) que "
                              "assinou o do servidor (peça-o ao administrador) num arquivo deste computador e indique-o "
                              "em CertificadoCA= na seção [Banco] do ostrel.ini (ou em OSTREL_DB_SSLROOTCERT). %2 Com "
                              "TLS=verify-full, Servidor= deve ser o nome que o certificado do servidor traz.")
                   .arg(where, place);
    } else if (lower.contains(u"ssl") || lower.contains(u"certificate")) {
        kind = Kind::NoPermission;
        text = QStringLiteral("A conexão segura (TLS) com o servidor do banco de dados (%1) foi recusada: o servidor não a "
                              "aceita, exige outra, ou o seu certificado não foi reconhecido. Verifique TLS= na seção "
                              "[Banco] do ostrel.ini (disable, prefer, require, verify-full) com o administrador.")
                   .arg(where);
    } else {
        text = QStringLiteral("Não foi possível conectar ao servidor do banco de dados (%1). Verifique se o servidor está "
                              "ligado e acessível pela rede, e Servidor= e Porta= na seção [Banco] do ostrel.ini.")
                   .arg(where);
    }
    return DatabaseError(kind, text + QStringLiteral("\n\nDetalhe: ") + detail);
}

void silentNotices(void*, const char*)
{
}

// What every connection sets first, in one round trip: warnings only, and
// a double written as its shortest exact text (the server's default, which
// a server's settings could change), which the program reads reals from
// and the stock values are computed from on the server.
constexpr const char* SessionSetup = "SET client_min_messages = warning; SET extra_float_digits = 1";

} // namespace

// ------------------------------------------------------------------- engine

PgEngine::PgEngine(const ServerSettings& settings)
{
    // Each setting goes to libpq as a value of its own keyword: nothing typed
    // in the settings can change what the others say.
    const QByteArray host = settings.host.toUtf8();
    const QByteArray port = QByteArray::number(settings.port);
    const QByteArray name = settings.name.toUtf8();
    const QByteArray user = settings.user.toUtf8();
    QByteArray password = settings.password.toUtf8();
    const QByteArray sslMode = settings.sslMode.toUtf8();
    const QByteArray caCertificate = settings.caCertificate.toUtf8();
    where_ = serverPlace(settings);
    std::vector<const char*> keywords{"host", "port", "dbname", "application_name", "connect_timeout", "client_encoding"};
    std::vector<const char*> values{host.constData(), port.constData(), name.constData(), "Ostrel", "10", "UTF8"};
    if (!user.isEmpty()) {
        keywords.push_back("user");
        values.push_back(user.constData());
    }
    if (!password.isEmpty()) {
        keywords.push_back("password");
        values.push_back(password.constData());
    }
    if (!sslMode.isEmpty()) {
        keywords.push_back("sslmode");
        values.push_back(sslMode.constData());
    }
    if (!caCertificate.isEmpty()) {
        keywords.push_back("sslrootcert");
        values.push_back(caCertificate.constData());
    }
    keywords.push_back(nullptr);
    values.push_back(nullptr);
    conn_ = PQconnectdbParams(keywords.data(), values.data(), 0);
    password.fill('\0');
    if (!conn_)
        throw connectionError(settings, QStringLiteral("sem memória"));
    if (PQstatus(conn_) != CONNECTION_OK) {
        const QString detail = utf8(PQerrorMessage(conn_)).trimmed();
        PQfinish(conn_);
        conn_ = nullptr;
        throw connectionError(settings, detail);
    }
    PQsetNoticeProcessor(conn_, silentNotices, nullptr);
    command(SessionSetup);
}

void PgEngine::lost(const QString& detail) const
{
    QString text;
    if (depth_ > 0)
        // The server undoes a transaction whose connection went before its
        // COMMIT.
        text = QStringLiteral("A conexão com o servidor do banco de dados foi perdida no meio desta operação, e nada dela "
                              "foi gravado.");
    else if (writing_)
        text = QStringLiteral("A conexão com o servidor do banco de dados foi perdida enquanto esta gravação era enviada, "
                              "e não se sabe se ela foi feita: confira o registro antes de gravá-lo de novo.");
    else
        text = QStringLiteral("A conexão com o servidor do banco de dados foi perdida; nada foi gravado.");
    text += QStringLiteral(" Verifique a rede e o servidor: quando ele responder, o programa se conecta de novo sozinho "
                           "na próxima operação.");
    throw DatabaseError(DatabaseError::Kind::IoError, text + QStringLiteral("\n\nDetalhe: ") + detail);
}

bool PgEngine::reconnect()
{
    PQreset(conn_);
    if (PQstatus(conn_) != CONNECTION_OK)
        return false;
    ++generation_;
    toDeallocate_.clear(); // the server forgot them with the old connection
    depth_ = 0;
    opening_.clear();
    writing_ = false;
    PGresult* set = PQexec(conn_, SessionSetup);
    PQclear(set);
    if (reconnected_)
        reconnected_();
    return true;
}

void PgEngine::ensureConnected()
{
    if (!conn_)
        throw DatabaseError(DatabaseError::Kind::Sql, QStringLiteral("O banco de dados não está aberto."));
    if (PQstatus(conn_) == CONNECTION_OK)
        return;
    if (depth_ > 0)
        lost(utf8(PQerrorMessage(conn_)).trimmed());
    if (!reconnect())
        throw DatabaseError(DatabaseError::Kind::IoError,
                            QStringLiteral("O servidor do banco de dados (%1) não responde, e nada desta operação foi "
                                           "gravado. Verifique se o servidor está ligado e acessível pela rede; quando "
                                           "ele voltar, o programa se conecta de novo sozinho na próxima operação."
                                           "\n\nDetalhe: %2")
                                .arg(where_, utf8(PQerrorMessage(conn_)).trimmed()));
}

void PgEngine::setActionJournal(const QString& table)
{
    journal_ = '"' + table.toLower().toUtf8().replace('"', "\"\"") + '"';
    // Identities are looked up only right after their commit: a month's
    // are kept, the older ones go.
    const QByteArray before = QDateTime::currentDateTime().addDays(-31).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")).toUtf8();
    const char* values[] = {before.constData()};
    PQclear(PQexecParams(conn_, QByteArray("DELETE FROM " + journal_ + " WHERE data < $1").constData(), 1, nullptr, values,
                         nullptr, nullptr, 0));
}

bool PgEngine::encrypted() const
{
    return conn_ && PQsslInUse(conn_) == 1;
}

void PgEngine::close()
{
    if (conn_)
        PQfinish(conn_);
    conn_ = nullptr;
    tables_.clear();
    oids_.clear();
    toDeallocate_.clear();
}

void PgEngine::raise(PGresult* result) const
{
    using Kind = DatabaseError::Kind;
    const QString state = utf8(PQresultErrorField(result, PG_DIAG_SQLSTATE));
    QString detail = utf8(PQresultErrorField(result, PG_DIAG_MESSAGE_PRIMARY));
    if (detail.isEmpty())
        detail = utf8(PQerrorMessage(conn_)).trimmed();
    if (const QString more = utf8(PQresultErrorField(result, PG_DIAG_MESSAGE_DETAIL)); !more.isEmpty())
        detail += QStringLiteral(" (") + more + u')';
    PQclear(result);
    Kind kind = Kind::Sql;
    QString text;
    if (!conn_ || PQstatus(conn_) != CONNECTION_OK || state.startsWith(u"08") || state.startsWith(u"57P")) {
        // A connection cut before the server answered has no error code.
        lost(detail.isEmpty() ? state : state.isEmpty() ? detail : detail + QStringLiteral(" (código %1)").arg(state));
    } else if (state == u"53100") {
        kind = Kind::DiskFull;
        text = QStringLiteral("O disco do servidor do banco de dados está cheio, e nada desta operação foi gravado. Peça "
                              "ao administrador do servidor que libere espaço e tente de novo.");
    } else if (state == u"25006") {
        kind = Kind::ReadOnly;
        text = QStringLiteral("O servidor do banco de dados está somente para leitura, e nada desta operação foi gravado.");
    } else if (state == u"42501") {
        kind = Kind::NoPermission;
        text = QStringLiteral("O usuário do banco de dados não tem permissão para esta operação no servidor; ela não foi "
                              "concluída.");
    } else if (state == u"40001" || state == u"40P01" || state == u"55P03") {
        kind = Kind::Busy;
        text = QStringLiteral("O banco de dados está ocupado por outro terminal, e nada desta operação foi gravado. "
                              "Aguarde um momento e tente de novo.");
    } else if (state.startsWith(u"XX")) {
        kind = Kind::Damaged;
        text = QStringLiteral("O servidor do banco de dados encontrou dados danificados; a operação não foi concluída. "
                              "Avise o administrador do servidor.");
    } else {
        text = QStringLiteral("Erro do banco de dados.");
    }
    // A connection lost has no state to tell: only the detail goes along.
    const QString code = state.isEmpty() ? QString() : QStringLiteral(" (código %1)").arg(state);
    throw DatabaseError(kind, text + QStringLiteral("\n\nDetalhe: ") + detail + code);
}

void PgEngine::command(const char* sql)
{
    if (!opening_.isEmpty()) {
        // The transaction's opening goes first, in the same round trip.
        const QByteArray withOpening = takeOpening().join("; ") + "; " + sql;
        return command(withOpening.constData());
    }
    Result result(PQexec(conn_, sql));
    const ExecStatusType status = PQresultStatus(result.r);
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK)
        raise(result.release());
}

void PgEngine::recordChange(int changes, qint64 insertId, bool hasId)
{
    changes_ = changes;
    if (hasId)
        lastInsertId_ = insertId;
}

PGresult* PgEngine::execute(const QByteArray& name, const std::vector<const char*>& values)
{
    if (opening_.isEmpty() && PQtransactionStatus(conn_) != PQTRANS_INTRANS)
        return PQexecPrepared(conn_, name.constData(), int(values.size()), values.data(), nullptr, nullptr, 0);
    // On the file a failed statement leaves the transaction going on; the
    // server gives up on the whole transaction. The statement runs between
    // a savepoint and its release, sent together in one round trip (with
    // the transaction's opening, when it is the first); a failure rolls
    // back to the savepoint, and the transaction goes on.
    if (!PQenterPipelineMode(conn_)) {
        if (!opening_.isEmpty())
            command("");
        return PQexecPrepared(conn_, name.constData(), int(values.size()), values.data(), nullptr, nullptr, 0);
    }
    const QByteArrayList opening = takeOpening();
    for (const QByteArray& statement : opening)
        PQsendQueryParams(conn_, statement.constData(), 0, nullptr, nullptr, nullptr, nullptr, 0);
    PQsendQueryParams(conn_, "SAVEPOINT ostrel_comando", 0, nullptr, nullptr, nullptr, nullptr, 0);
    PQsendQueryPrepared(conn_, name.constData(), int(values.size()), values.data(), nullptr, nullptr, 0);
    PQsendQueryParams(conn_, "RELEASE SAVEPOINT ostrel_comando", 0, nullptr, nullptr, nullptr, nullptr, 0);
    PQpipelineSync(conn_);
    const int statement = int(opening.size()) + 1;
    PGresult* outcome = nullptr;
    PGresult* openingFailure = nullptr;
    bool failed = false;
    for (int query = 0; query <= statement + 1; ++query) {
        while (PGresult* r = PQgetResult(conn_)) {
            const ExecStatusType status = PQresultStatus(r);
            if (status == PGRES_FATAL_ERROR)
                failed = true;
            if (query == statement && !outcome)
                outcome = r;
            else if (query < statement - 1 && status == PGRES_FATAL_ERROR && !openingFailure)
                openingFailure = r;
            else
                PQclear(r);
        }
    }
    // Up to the end of the pipeline.
    while (PGresult* r = PQgetResult(conn_)) {
        const bool synced = PQresultStatus(r) == PGRES_PIPELINE_SYNC;
        PQclear(r);
        if (synced)
            break;
    }
    PQexitPipelineMode(conn_);
    if (openingFailure) {
        // The transaction never began (its identity refused, say): nothing
        // of it is on the server, and the error is the opening's.
        PQclear(outcome);
        if (PQstatus(conn_) == CONNECTION_OK && PQtransactionStatus(conn_) != PQTRANS_IDLE)
            PQclear(PQexec(conn_, "ROLLBACK"));
        return openingFailure;
    }
    if (failed) {
        PQclear(PQexec(conn_, "ROLLBACK TO SAVEPOINT ostrel_comando; RELEASE SAVEPOINT ostrel_comando"));
        // The statement's own failure, not a later one that it caused.
        if (outcome && PQresultStatus(outcome) != PGRES_FATAL_ERROR) {
            PQclear(outcome);
            outcome = nullptr;
        }
    }
    return outcome ? outcome : PQmakeEmptyPGresult(conn_, PGRES_FATAL_ERROR);
}

void PgEngine::deallocate(const QByteArray& name, int generation)
{
    if (generation == generation_)
        toDeallocate_.push_back(name);
}

std::unique_ptr<EngineStatement> PgEngine::prepare(const QString& sql)
{
    ensureConnected();
    // Statements let go of since the last preparation leave the server
    // together, in one round trip.
    if (!toDeallocate_.empty() && PQtransactionStatus(conn_) != PQTRANS_INERROR) {
        QByteArray drop;
        for (const QByteArray& name : toDeallocate_)
            drop += "DEALLOCATE " + name + ';';
        toDeallocate_.clear();
        PQclear(PQexec(conn_, drop.constData()));
    }
    return std::make_unique<PgStatement>(*this, sql);
}

void PgEngine::exec(const QString& sql)
{
    const server::Translation t = server::translate(sql);
    if (!t.several) {
        // One statement: as a prepared one, for changes() and lastInsertId().
        auto stmt = prepare(sql);
        while (stmt->step()) {
        }
        return;
    }
    // Several: one after the other, each as a statement of its own.
    for (const QString& statement : t.statements) {
        auto stmt = prepare(statement);
        while (stmt->step()) {
        }
    }
}

const PgTable* PgEngine::table(Oid oid)
{
    if (auto it = tables_.constFind(oid); it != tables_.cend())
        return it->get();
    const QByteArray oidText = QByteArray::number(oid);
    const char* values[] = {oidText.constData()};
    Result result(PQexecParams(
        conn_,
        "SELECT c.relname, obj_description(c.oid, 'pg_class'), a.attnum, a.attname, col_description(c.oid, a.attnum), "
        "a.attnotnull, format_type(a.atttypid, a.atttypmod), a.attidentity <> '', "
        "EXISTS (SELECT 1 FROM pg_constraint k WHERE k.conrelid = c.oid AND k.contype = 'p' AND a.attnum = ANY (k.conkey)), "
        "CASE WHEN a.attidentity <> '' THEN pg_get_serial_sequence(quote_ident(c.relname), a.attname) END, "
        "quote_ident(c.relname) "
        "FROM pg_class c JOIN pg_attribute a ON a.attrelid = c.oid "
        "WHERE c.oid = $1::oid AND a.attnum > 0 AND NOT a.attisdropped ORDER BY a.attnum",
        1, nullptr, values, nullptr, nullptr, 0));
    if (PQresultStatus(result.r) != PGRES_TUPLES_OK)
        raise(result.release());
    auto table = std::make_shared<PgTable>();
    const int rows = PQntuples(result.r);
    for (int row = 0; row < rows; ++row) {
        auto at = [&](int column) { return PQgetisnull(result.r, row, column) ? QString() : utf8(PQgetvalue(result.r, row, column)); };
        if (row == 0) {
            table->name = at(1).isEmpty() ? at(0) : at(1);
            table->quotedName = at(10);
        }
        const int position = at(2).toInt();
        while (table->columns.size() < position) {
            table->columns.append(ColumnInfo());
            table->serverNames.append(QString());
        }
        const QString serverName = at(3);
        const QString comment = at(4);
        const qsizetype blank = comment.indexOf(u' ');
        ColumnInfo& info = table->columns[position - 1];
        info.name = comment.isEmpty() ? serverName : comment.left(blank);
        info.declaredType = blank > 0 ? comment.mid(blank + 1).trimmed() : declaredTypeOf(at(6));
        info.primaryKey = at(8) == u"t";
        // The file's engine counts an INTEGER PRIMARY KEY as nullable; the
        // server's keys are NOT NULL by nature.
        info.notNull = at(5) == u"t" && !info.primaryKey;
        table->serverNames[position - 1] = serverName;
        if (at(7) == u"t") {
            table->identity = serverName;
            table->sequence = at(9);
        }
    }
    tables_.insert(oid, table);
    return table.get();
}

const PgTable* PgEngine::tableNamed(const QString& name)
{
    const QString key = name.toLower();
    Oid oid = oids_.value(key);
    if (!oid) {
        const QByteArray utf8Name = key.toUtf8();
        const char* values[] = {utf8Name.constData()};
        Result result(PQexecParams(conn_,
                                   "SELECT c.oid FROM pg_class c WHERE lower(c.relname) = $1 AND c.relkind IN ('r', 'p', 'v', 'm', 'f') "
                                   "AND pg_table_is_visible(c.oid) ORDER BY c.relname = $1 DESC LIMIT 1",
                                   1, nullptr, values, nullptr, nullptr, 0));
        if (PQresultStatus(result.r) != PGRES_TUPLES_OK)
            raise(result.release());
        if (PQntuples(result.r) == 0)
            return nullptr;
        oid = Oid(std::strtoul(PQgetvalue(result.r, 0, 0), nullptr, 10));
        oids_.insert(key, oid);
    }
    return table(oid);
}

bool PgEngine::hasTable(const QString& table)
{
    ensureConnected();
    return tableNamed(table) != nullptr;
}

QList<ColumnInfo> PgEngine::columns(const QString& table)
{
    ensureConnected();
    QList<ColumnInfo> list;
    if (const PgTable* t = tableNamed(table))
        for (const ColumnInfo& info : t->columns)
            if (!info.name.isEmpty())
                list.append(info);
    return list;
}

void PgEngine::begin(int level)
{
    if (level > 0) {
        command(QByteArray("SAVEPOINT nivel" + QByteArray::number(level)).constData());
        depth_ = level + 1;
        return;
    }
    ensureConnected();
    keepOpening();
    depth_ = 1;
}

void PgEngine::keepOpening()
{
    // Nothing is sent yet: BEGIN and the identity go with the first
    // statement of the transaction, in its round trip (execute(),
    // command()). A transaction that runs none never reaches the server.
    opening_ = {"BEGIN"};
    if (!journal_.isEmpty()) {
        // The identity holds nothing but hexadecimal digits and dashes, the
        // date nothing but digits, dashes, colons and a blank.
        action_ = QUuid::createUuid().toString(QUuid::WithoutBraces).toLatin1();
        actionBackend_ = PQbackendPID(conn_);
        const QByteArray now = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")).toLatin1();
        opening_.append("INSERT INTO " + journal_ + " (ident, data) VALUES ('" + action_ + "', '" + now + "')");
    }
}

QByteArrayList PgEngine::takeOpening()
{
    QByteArrayList opening;
    opening.swap(opening_);
    return opening;
}

void PgEngine::settleLostCommit()
{
    const QByteArray action = action_;
    action_.clear();
    const QString code = action.isEmpty() ? QString() : QStringLiteral(" (código da operação: %1)").arg(QString::fromLatin1(action));
    const DatabaseError unknown(
        DatabaseError::Kind::OutcomeUnknown,
        QStringLiteral("A conexão com o servidor do banco de dados caiu no momento em que esta operação era confirmada, e "
                       "não foi possível saber se ela foi gravada: o servidor não respondeu de novo. Não a repita antes "
                       "de conferir: quando o servidor voltar, o programa se conecta sozinho na próxima operação; veja "
                       "então, na tela ou nas consultas, se ela aparece.%1")
            .arg(code));
    if (action.isEmpty() || !reconnect())
        throw unknown;
    // The server's process of the lost connection may be finishing the
    // commit still: it is told to stop, and awaited, before the identity is
    // looked up.
    const QByteArray backend = QByteArray::number(actionBackend_);
    const char* pid[] = {backend.constData()};
    bool gone = false;
    for (int tries = 0; tries < 100 && !gone; ++tries) {
        PQclear(PQexecParams(conn_, "SELECT pg_terminate_backend($1::int)", 1, nullptr, pid, nullptr, nullptr, 0));
        Result left(PQexecParams(conn_, "SELECT 1 FROM pg_stat_activity WHERE pid = $1::int", 1, nullptr, pid, nullptr, nullptr, 0));
        if (PQresultStatus(left.r) != PGRES_TUPLES_OK)
            throw unknown;
        gone = PQntuples(left.r) == 0;
        if (!gone)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    if (!gone)
        throw unknown;
    const char* ident[] = {action.constData()};
    Result found(PQexecParams(conn_, QByteArray("SELECT 1 FROM " + journal_ + " WHERE ident = $1").constData(), 1, nullptr,
                              ident, nullptr, nullptr, 0));
    if (PQresultStatus(found.r) != PGRES_TUPLES_OK)
        throw unknown;
    if (PQntuples(found.r) > 0)
        return; // committed: the answer alone was lost
    throw DatabaseError(DatabaseError::Kind::IoError,
                        QStringLiteral("A conexão com o servidor do banco de dados caiu no momento em que esta operação era "
                                       "confirmada. O programa se conectou de novo e conferiu: ela não foi gravada, e nada "
                                       "dela ficou no banco de dados. Pode fazê-la de novo."));
}

void PgEngine::commit(int level)
{
    if (level > 0) {
        command(QByteArray("RELEASE SAVEPOINT nivel" + QByteArray::number(level)).constData());
        depth_ = level;
        return;
    }
    depth_ = 0;
    if (!opening_.isEmpty()) {
        // Nothing ran: the server never saw the transaction.
        opening_.clear();
        action_.clear();
        return;
    }
    Result result(PQexec(conn_, "COMMIT"));
    if (PQresultStatus(result.r) != PGRES_COMMAND_OK) {
        if (PQstatus(conn_) != CONNECTION_OK)
            return settleLostCommit();
        action_.clear();
        raise(result.release());
    }
    action_.clear();
    // A transaction the server had given up on answers COMMIT with ROLLBACK.
    if (qstrcmp(PQcmdStatus(result.r), "ROLLBACK") == 0)
        throw DatabaseError(DatabaseError::Kind::Sql,
                            QStringLiteral("O banco de dados desfez a operação depois de um erro; nada foi gravado."));
}

void PgEngine::rollback(int level)
{
    depth_ = level;
    if (level == 0) {
        action_.clear();
        if (!opening_.isEmpty()) {
            opening_.clear();
            return; // never sent
        }
    }
    if (!conn_ || PQstatus(conn_) != CONNECTION_OK)
        return; // the server undid it with the connection
    if (level == 0) {
        PQclear(PQexec(conn_, "ROLLBACK"));
    } else {
        const QByteArray name = "nivel" + QByteArray::number(level);
        PQclear(PQexec(conn_, ("ROLLBACK TO SAVEPOINT " + name + "; RELEASE SAVEPOINT " + name).constData()));
    }
}

int PgEngine::afterError(int openLevels)
{
    // A statement runs under a savepoint of its own (execute()), so its
    // failure leaves the transaction going on. Anything else that failed in
    // a transaction (a command, a lost savepoint) leaves it refusing every
    // statement until it is rolled back: the open level's work is undone at
    // once (to its savepoint, or the whole transaction, begun again), so
    // that the caller can go on, and its commit is refused.
    if (!conn_ || openLevels <= 0)
        return -1;
    if (!opening_.isEmpty())
        return -1; // the transaction has not reached the server yet
    if (PQstatus(conn_) != CONNECTION_OK)
        return 0; // the whole transaction went with the connection
    const int innermost = openLevels - 1;
    switch (PQtransactionStatus(conn_)) {
    case PQTRANS_INERROR:
        if (innermost == 0) {
            // Begun again with an identity of its own, for the next statement.
            PQclear(PQexec(conn_, "ROLLBACK"));
            keepOpening();
        } else {
            const QByteArray name = "nivel" + QByteArray::number(innermost);
            PQclear(PQexec(conn_, ("ROLLBACK TO SAVEPOINT " + name).constData()));
        }
        return innermost;
    case PQTRANS_IDLE:
        keepOpening();
        return 0;
    default:
        return -1;
    }
}

} // namespace db
