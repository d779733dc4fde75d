/*
 * Runs one SQL statement on a PostgreSQL server through libpq, giving it as a named prepared
 * statement and sending its values as text. Construction translates and rewrites the SQL without
 * preparing it; that happens at the first step() or at the first question about the columns.
 * step() executes on its first call and then walks the rows of the result held in memory, and the
 * cell readers look at the current row, so they need a step() that returned true. row_ and result_
 * together say whether the statement has yet to run, stands on a row or is finished, and reset()
 * makes it ready to run again. The engine's connection generation tells a statement when its
 * preparation belongs to a connection that is gone.
 */
#include "platform/db/engine/PgEngine.h"

#include "platform/db/engine/PgCommon.h"

#include <libpq-fe.h>

#include <cmath>
#include <cstdlib>
#include <cstring>

namespace db {
using namespace pg;
namespace {

// Gives the text form in which a non-null value is sent; bind() handles null before calling it.
QByteArray textOf(const Value& value)
{
    if (value.isInt())
        return QByteArray::number(value.toInt());
    if (value.isReal()) {
        const double d = value.toReal();
        if (std::isnan(d))
            return QByteArrayLiteral("NaN");
        if (std::isinf(d))
            return d > 0 ? QByteArrayLiteral("Infinity") : QByteArrayLiteral("-Infinity");
        // Seventeen significant digits bring a double back exactly: 0.1 goes as
        // 0.10000000000000001, which the server reads as the same double.
        return QByteArray::number(d, 'g', 17);
    }
    return value.toText().toUtf8();
}

// A numeric value (a SUM of integers) is an integer when nothing but zeros
// follow its point.
bool integral(const char* text)
{
    // "12.00" is integral and "12.50" is not; "42", without a point, is integral too, while "1e20"
    // and "NaN" are not.
    const char* point = std::strchr(text, '.');
    if (!point)
        return std::strpbrk(text, "eEN") == nullptr; // NaN, exponents: real
    for (const char* p = point + 1; *p; ++p)
        if (*p != '0')
            return false;
    return true;
}

} // namespace

// A prepared statement of the server: its parameters bound as text, its
// result read cell by cell in the kinds the server gives.

PgStatement::PgStatement(PgEngine& engine, const QString& sql)
    : engine_(engine), sql_(server::translate(sql)), name_(engine.nextStatementName())
{
    QString text = sql_.text;
    const QString verb = text.trimmed().section(u' ', 0, 0).toUpper();
    writes_ = verb == u"INSERT" || verb == u"UPDATE" || verb == u"DELETE";
    if (!sql_.rowidAt.isEmpty()) {
        const PgTable* from = engine_.tableNamed(sql_.fromTable);
        // Without a known table or primary key, the row's physical address, ctid, stands in for
        // the rowid.
        QString key = QStringLiteral("ctid");
        if (from)
            for (int i = 0; i < from->columns.size(); ++i)
                if (from->columns[i].primaryKey)
                    key = u'"' + from->serverNames[i] + u'"';
        // The positions were taken in the text before any replacement, and the key may be longer
        // or shorter than the five characters it replaces. Going from the last to the first keeps
        // the earlier positions valid.
        for (auto at = sql_.rowidAt.crbegin(); at != sql_.rowidAt.crend(); ++at)
            text.replace(*at, 5, key);
    }
    // An INSERT into a table with an identity column hands its key back,
    // for lastInsertId(); one that names the key itself moves the sequence
    // past it afterwards, as the file's AUTOINCREMENT counts every key.
    if (!sql_.insertTable.isEmpty() && !sql_.insertHasReturning) {
        const PgTable* table = engine_.tableNamed(sql_.insertTable);
        if (table && !table->identity.isEmpty()) {
            insertTable_ = table;
            returnsKey_ = true;
            // An INSERT without a column list gives values by position, so it counts as one that
            // names the key.
            explicitKey_ = sql_.insertColumns.isEmpty() || sql_.insertColumns.contains(table->identity);
            // The clause goes before a closing semicolon, which SQL written
            // for the file may carry.
            while (!text.isEmpty() && (text.back() == u';' || text.back().isSpace()))
                text.chop(1);
            text += QStringLiteral(" RETURNING \"%1\"").arg(QString(table->identity).replace(u'"', QStringLiteral("\"\"")));
        }
    }
    text_ = text;
    const int parameters = int(sql_.parameterNames.size());
    values_.resize(size_t(parameters));
    // Parameters start as null, so one that is not bound is sent as NULL.
    nulls_.assign(size_t(parameters), true);
    types_.assign(size_t(parameters), 0);
}

// On failure the result is handed to the caller, who must clear it or pass it to raise().
bool PgStatement::tryPrepare(const std::vector<Oid>& types, PGresult** failure)
{
    PGresult* prepared = PQprepare(engine_.handle(), name_.constData(), text_.toUtf8().constData(), int(types.size()),
                                   types.empty() ? nullptr : types.data());
    if (PQresultStatus(prepared) == PGRES_COMMAND_OK) {
        PQclear(prepared);
        return true;
    }
    *failure = prepared;
    return false;
}

void PgStatement::prepareOnServer()
{
    PGconn* conn = engine_.handle();
    // The server infers the parameters' types from where they stand; where
    // it cannot ("?1 + ?2", "round(?1 / ?2)"), they take the types of the
    // values bound. A failed preparation aborts an open transaction: inside
    // one, the first try runs under a savepoint of its own.
    const bool inTransaction = PQtransactionStatus(conn) == PQTRANS_INTRANS;
    // A BEGIN still waiting to be sent leaves the connection idle, so this holds just when the
    // server itself is in a transaction.
    if (inTransaction)
        engine_.command("SAVEPOINT ostrel_preparo");
    PGresult* failure = nullptr;
    bool done = tryPrepare({}, &failure);
    if (!done) {
        const QByteArray state = PQresultErrorField(failure, PG_DIAG_SQLSTATE);
        // These states lead to a second try with the bound types; a failure with another state is
        // raised as it came from the first.
        const bool typesUnknown = state == "42725" || state == "42P18" || state == "42883" || state == "42804";
        // Until this rollback the server refuses further commands in the transaction, the second
        // try included.
        if (inTransaction)
            PQclear(PQexec(conn, "ROLLBACK TO SAVEPOINT ostrel_preparo"));
        if (typesUnknown) {
            PQclear(failure);
            failure = nullptr;
            done = tryPrepare(types_, &failure);
        }
    }
    if (inTransaction)
        PQclear(PQexec(conn, "RELEASE SAVEPOINT ostrel_preparo"));
    if (!done)
        engine_.raise(failure);
    prepared_ = true;
    generation_ = engine_.generation();
    // raise() clears the result it is given, so release() must hand it over first, or it would be
    // cleared twice.
    Result description(PQdescribePrepared(conn, name_.constData()));
    if (PQresultStatus(description.r) != PGRES_COMMAND_OK)
        engine_.raise(description.release());
    // The key's column was added here and not by the caller, so columns_ stays empty and the
    // INSERT reports no columns.
    if (!returnsKey_)
        describe(description.r);
}

const std::vector<PgStatement::Column>& PgStatement::described() const
{
    // Column questions may come before the first step(), so they prepare the statement on demand,
    // with the values bound so far.
    if (!prepared_)
        const_cast<PgStatement*>(this)->prepareOnServer();
    return columns_;
}

void PgStatement::describe(PGresult* description)
{
    const int count = PQnfields(description);
    columns_.resize(size_t(count));
    for (int i = 0; i < count; ++i) {
        Column& c = columns_[size_t(i)];
        const QString serverName = utf8(PQfname(description, i));
        switch (PQftype(description, i)) {
        case Int2Oid: case Int4Oid: case Int8Oid: case OidOid: c.wire = Wire::Int; break;
        case BoolOid: c.wire = Wire::Bool; break;
        case Float4Oid: case Float8Oid: c.wire = Wire::Real; break;
        case NumericOid: c.wire = Wire::Numeric; break;
        default: c.wire = Wire::Text; break;
        }
        // The server reports table 0 for a computed column, which then has no origin and no
        // declared type. Positions count from 1, hence the minus one below, and a dropped column
        // is known by its empty name.
        const Oid tableOid = PQftable(description, i);
        const int position = PQftablecol(description, i);
        const PgTable* table = tableOid ? engine_.table(tableOid) : nullptr;
        bool fromColumn = false;
        if (table && position > 0 && position <= table->columns.size() && !table->columns[position - 1].name.isEmpty()) {
            const ColumnInfo& info = table->columns[position - 1];
            c.table = table->name;
            c.column = info.name;
            c.declaredType = info.declaredType;
            // A column renamed in the query keeps its origin but not its program spelling: for
            // QtdEstoque, a result named "qtdestoque" becomes "QtdEstoque", while one named
            // "total" does not.
            fromColumn = serverName == table->serverNames[position - 1];
        }
        if (const auto alias = sql_.aliases.constFind(serverName.toLower()); alias != sql_.aliases.cend())
            c.name = *alias;
        else if (fromColumn)
            c.name = c.column;
        else
            c.name = serverName;
    }
}

PgStatement::~PgStatement()
{
    PQclear(result_);
    // The generation goes along because the name means something only on the connection it was
    // prepared on.
    if (prepared_)
        engine_.deallocate(name_, generation_);
}

void PgStatement::bind(int index, const Value& value)
{
    if (index < 1 || index > int(values_.size()))
        throw DatabaseError(DatabaseError::Kind::Sql,
                            QStringLiteral("Erro do banco de dados.\n\nDetalhe: parâmetro %1 fora dos limites").arg(index));
    nulls_[size_t(index - 1)] = value.isNull();
    values_[size_t(index - 1)] = value.isNull() ? QByteArray() : textOf(value);
    // Type 0 leaves the choice to the server. These types count only when its own inference has
    // failed.
    types_[size_t(index - 1)] = value.isInt() ? Oid(Int8Oid) : value.isReal() ? Oid(Float8Oid) : value.isText() ? Oid(TextOid) : Oid(0);
}

int PgStatement::parameterIndex(const QString& name) const
{
    // An unknown name gives -1 + 1 = 0, which bind() refuses as out of range.
    return int(sql_.parameterNames.indexOf(name)) + 1;
}

int PgStatement::parameterCount() const
{
    return int(values_.size());
}

QString PgStatement::parameterName(int index) const
{
    return sql_.parameterNames.value(index - 1);
}

void PgStatement::clearBindings()
{
    nulls_.assign(nulls_.size(), true);
    for (QByteArray& v : values_)
        v.clear();
}

void PgStatement::execute()
{
    // This comes before the generation is compared, since connecting again changes it.
    engine_.ensureConnected();
    if (prepared_ && generation_ != engine_.generation())
        prepared_ = false; // the server that knew it is another connection now
    if (!prepared_)
        prepareOnServer();
    engine_.setWriting(writes_);
    std::vector<const char*> values(values_.size());
    // The pointers lead into values_, which must stay unchanged until the call returns. An empty
    // text still has a non-null pointer, so it is not taken for NULL.
    for (size_t i = 0; i < values_.size(); ++i)
        values[i] = nulls_[i] ? nullptr : values_[i].constData();
    PGresult* result = engine_.execute(name_, values);
    const ExecStatusType status = PQresultStatus(result);
    if (status == PGRES_TUPLES_OK && returnsKey_) {
        const int rows = PQntuples(result);
        // With several rows inserted, the last one gives the id: three rows record 3 changes and
        // the third row's key. An INSERT that wrote no row has no id.
        const bool hasId = rows > 0 && !PQgetisnull(result, rows - 1, 0);
        const qint64 id = hasId ? std::strtoll(PQgetvalue(result, rows - 1, 0), nullptr, 10) : 0;
        PQclear(result);
        engine_.recordChange(rows, id, hasId);
        if (explicitKey_ && rows > 0 && !insertTable_->sequence.isEmpty()) {
            // Past the highest key, never back: the next key the server
            // gives is above every key written.
            const QString advance = QStringLiteral(
                "SELECT setval('%1', m) FROM (SELECT max(\"%2\") AS m FROM %3) t "
                "WHERE m >= (SELECT CASE WHEN is_called THEN last_value + 1 ELSE last_value END FROM %1)")
                .arg(insertTable_->sequence, insertTable_->identity, insertTable_->quotedName);
            // If the sequence would give 8 next and key 20 was written, it is set to 20 and gives
            // 21. If the highest key is 7, the WHERE yields no row and setval does not run.
            engine_.command(advance.toUtf8().constData());
        }
        result_ = nullptr;
        rows_ = 0;
        // A null result with row_ at 0 means "already run": step() returns false instead of
        // inserting again, until reset().
        row_ = 0;
        return;
    }
    if (status == PGRES_TUPLES_OK) {
        result_ = result;
        rows_ = PQntuples(result);
        row_ = -1;
        return;
    }
    if (status == PGRES_COMMAND_OK) {
        // The count is empty for commands that touch no rows, such as CREATE TABLE; these leave
        // the recorded changes as they were.
        if (const char* tuples = PQcmdTuples(result); tuples && *tuples)
            engine_.recordChange(std::atoi(tuples), 0, false);
        PQclear(result);
        rows_ = 0;
        row_ = 0;
        return;
    }
    engine_.raise(result);
}

bool PgStatement::step()
{
    // With two rows, step() gives true, true, false. The last call frees the result but leaves
    // row_ above -1, so further calls give false without running the statement again.
    if (!result_ && row_ < 0)
        execute();
    if (!result_)
        return false;
    if (++row_ < rows_)
        return true;
    PQclear(result_);
    result_ = nullptr;
    return false;
}

void PgStatement::reset()
{
    // The bindings and the preparation are kept; the next step() executes again with them.
    PQclear(result_);
    result_ = nullptr;
    row_ = -1;
    rows_ = 0;
}

CellType PgStatement::cellType(int column) const
{
    if (PQgetisnull(result_, row_, column))
        return CellType::Null;
    switch (columns_[size_t(column)].wire) {
    case Wire::Int:
    case Wire::Bool: return CellType::Int;
    case Wire::Real: return CellType::Real;
    // The kind is decided cell by cell, so one numeric column can give Int for 12 and Real for
    // 12.5.
    case Wire::Numeric: return integral(PQgetvalue(result_, row_, column)) ? CellType::Int : CellType::Real;
    case Wire::Text: break;
    }
    return CellType::Text;
}

qint64 PgStatement::intAt(int column) const
{
    // libpq gives an empty text for a null cell, which reads as 0.
    const char* text = PQgetvalue(result_, row_, column);
    switch (columns_[size_t(column)].wire) {
    case Wire::Bool: return *text == 't' ? 1 : 0;
    case Wire::Real:
    case Wire::Numeric:
        // strtoll would stop at the first character that is not a digit and read "1e3" as 1, so
        // such texts go through a double.
        if (std::strpbrk(text, ".eEN"))
            return Value(std::strtod(text, nullptr)).toInt();
        break;
    default: break;
    }
    return std::strtoll(text, nullptr, 10);
}

double PgStatement::realAt(int column) const
{
    const char* text = PQgetvalue(result_, row_, column);
    // The server writes booleans as "t" and "f", which strtod would read as 0 in both cases.
    if (columns_[size_t(column)].wire == Wire::Bool)
        return *text == 't' ? 1.0 : 0.0;
    return std::strtod(text, nullptr);
}

QByteArrayView PgStatement::utf8At(int column) const
{
    // A null cell gives a null view, unlike an empty text, whose view has a pointer and length 0.
    if (PQgetisnull(result_, row_, column))
        return {};
    const char* text = PQgetvalue(result_, row_, column);
    switch (columns_[size_t(column)].wire) {
    case Wire::Bool: return *text == 't' ? QByteArrayView("1") : QByteArrayView("0");
    case Wire::Real: {
        // As the file's engine writes a real: fifteen digits, and a point
        // even when whole ("100.0"), so that a real reads the same as text
        // on both engines.
        const double d = std::strtod(text, nullptr);
        // NaN and the infinities have no digits to format and go out in the server's own spelling,
        // below.
        if (!std::isfinite(d))
            break;
        // The view returned points into realText_, so the next real read as text from this
        // statement invalidates it. The other cells' views point into the result, which lasts
        // until step() passes the last row or reset() is called.
        realText_ = QByteArray::number(d, 'g', 15);
        if (!realText_.contains('.')) {
            // The point goes before an exponent: "1e+20" becomes "1.0e+20".
            const qsizetype e = realText_.indexOf('e');
            realText_.insert(e < 0 ? realText_.size() : e, ".0");
        }
        return realText_;
    }
    default: break;
    }
    return QByteArrayView(text, PQgetlength(result_, row_, column));
}

} // namespace db
