/*
 * Copies the data of an old Jet file into a new database, which is either a new local file or an
 * empty database on a server. importJetFile() picks between the two from the settings; both ways
 * check the old file's tables first and then run JetImport::writeInto(), which creates the tables,
 * copies them one by one in the schema's order and compares row counts and money sums of the two
 * sides. Each cell goes through converted(), and a value that does not fit stops the whole import
 * instead of being cut or rounded. Failures of reading and of writing both leave as db::Error, and
 * the summary is meant to be read only after the import has returned.
 */
#include "data/JetImport.h"

#include "data/Schema.h"
#include "data/ServerCopy.h"
#include "platform/db/engine/Connection.h"
#include "platform/db/values/Errors.h"
#include "platform/jet/JetFile.h"
#include "platform/os/Settings.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

namespace data {

using namespace Qt::StringLiterals;
using schema::ColumnType;

namespace {

// Doubles as a marker: failedWriting() passes on unchanged a message that ends with this text, so
// a refusal must keep it as its very last words.
const QString NothingWritten = u"Nada foi gravado."_s;
constexpr int ImportCacheKiB = 16384;

QString native(const QString& path)
{
    return QDir::toNativeSeparators(path);
}

// Money is left out although its cells also use the integer member: there it counts
// ten-thousandths, so it must not be taken for a plain number.
bool isIntegerKind(jet::Kind kind)
{
    return kind == jet::Kind::Byte || kind == jet::Kind::Integer || kind == jet::Kind::LongInteger;
}

// The range a whole-number column of the schema takes.
std::pair<qint64, qint64> rangeOf(ColumnType type)
{
    // Both ends are inclusive. The default is the full qint64, with which the range check in
    // converted() refuses nothing.
    switch (type) {
    case ColumnType::SmallInt: return {-32768, 32767};
    case ColumnType::Word: return {0, 65535};
    case ColumnType::Integer:
    case ColumnType::AutoIncrement: return {std::numeric_limits<qint32>::min(), std::numeric_limits<qint32>::max()};
    default: return {std::numeric_limits<qint64>::min(), std::numeric_limits<qint64>::max()};
    }
}

// Names the types that are not whole numbers, so a type newly added to the schema counts as whole
// until it is listed here.
bool isWholeNumber(ColumnType type)
{
    switch (type) {
    case ColumnType::Float:
    case ColumnType::Currency:
    case ColumnType::DateTime:
    case ColumnType::Boolean:
    case ColumnType::Text:
    case ColumnType::Memo: return false;
    default: return true; // auto-increment, integer, word, smallint and any wider integer
    }
}

// A double that is a whole number within qint64, exactly.
bool wholeDouble(double d, qint64& out)
{
    // Converting a double outside qint64 is undefined in C++, so the bound stays just under 2^63
    // (about 9.223e18). 3.0 gives 3; 3.5, NaN and the infinities are turned down and leave out
    // untouched.
    if (!std::isfinite(d) || d != std::trunc(d) || std::fabs(d) >= 9.2e18)
        return false;
    out = qint64(d);
    return true;
}

// A cell's value as a whole number, when it is one exactly.
std::optional<qint64> wholeValue(const jet::Cell& cell, jet::Kind kind)
{
    qint64 value = 0;
    if (isIntegerKind(kind) || kind == jet::Kind::Boolean)
        return cell.integer;
    if ((kind == jet::Kind::Double || kind == jet::Kind::Single) && wholeDouble(cell.real, value))
        return value;
    // Money is held in ten-thousandths: 50000 is 5.0000 and gives 5, while 55000 is 5.5 and gives
    // no whole number.
    if (kind == jet::Kind::Money && cell.integer % 10000 == 0)
        return cell.integer / 10000;
    return std::nullopt;
}

// The value of one cell as the new column holds it; problem says why it
// does not fit, when it does not.
db::Value converted(const jet::Cell& cell, const jet::Column& from, const schema::Column& to, QString& problem)
{
    using jet::Kind;
    // Stands before the test for null, so an empty cell becomes 0 here and is no problem even
    // where the column is required.
    if (to.type == ColumnType::Boolean) {
        // Never NULL in this program: a yes/no of the old file never is
        // either; a number stands for yes when it is not 0.
        if (from.kind == Kind::Boolean || isIntegerKind(from.kind))
            return qint64(!cell.null && cell.integer != 0 ? 1 : 0);
        problem = u"um sim/não não pode vir de um valor deste tipo"_s;
        return {};
    }
    // An empty value returned with no problem set is a NULL to be stored. Past this point the cell
    // has a value, and the branches below do not ask again.
    if (cell.null) {
        if (to.required)
            problem = u"o valor está vazio e a coluna é obrigatória"_s;
        return {};
    }
    if (isWholeNumber(to.type)) {
        // A fractional kind is accepted when the value itself is whole: 12.0 in a Double cell goes
        // into an integer column as 12, and 12.5 is refused.
        const std::optional<qint64> whole = wholeValue(cell, from.kind);
        if (!whole) {
            problem = u"a coluna guarda números inteiros"_s;
            return {};
        }
        const qint64 value = *whole;
        const auto [low, high] = rangeOf(to.type);
        // A value is refused rather than wrapped to the narrower type: 40000 for a SmallInt column
        // is reported with the limits -32768 to 32767.
        if (value < low || value > high) {
            problem = u"o número %1 passa dos limites da coluna (%2 a %3)"_s.arg(value).arg(low).arg(high);
            return {};
        }
        return value;
    }
    switch (to.type) {
    case ColumnType::Float:
        if (from.kind == Kind::Double || from.kind == Kind::Single)
            return cell.real;
        if (isIntegerKind(from.kind))
            return double(cell.integer);
        problem = u"a coluna guarda números"_s;
        return {};
    case ColumnType::Currency: {
        if (from.kind == Kind::Money)
            return cell.integer;
        if (isIntegerKind(from.kind)) {
            // The limits are divided instead of the value being multiplied, because a signed
            // overflow in the multiplication below would already be undefined behaviour. With 25
            // the result is 250000.
            if (cell.integer > std::numeric_limits<qint64>::max() / 10000 || cell.integer < std::numeric_limits<qint64>::min() / 10000) {
                problem = u"o valor passa dos limites da coluna"_s;
                return {};
            }
            return cell.integer * 10000;
        }
        // A number with at most four decimals that a double holds exactly.
        qint64 scaled = 0;
        // 12.5 scales to 125000, and 125000 / 10000.0 is 12.5 again, so it is kept. 0.00001 scales
        // to about 0.1, which is not whole, and is refused. Dividing back catches a product that
        // was rounded to a whole number from a value with more decimals.
        if ((from.kind == Kind::Double || from.kind == Kind::Single) && wholeDouble(cell.real * 10000.0, scaled)
            && double(scaled) / 10000.0 == cell.real)
            return scaled;
        problem = u"a coluna guarda valores em dinheiro, com até quatro casas"_s;
        return {};
    }
    case ColumnType::DateTime: {
        if (from.kind != Kind::DateTime) {
            problem = u"a coluna guarda datas"_s;
            return {};
        }
        QString text = jet::dateTimeText(cell.real);
        if (text.isEmpty())
            problem = u"a data está fora dos anos 100 a 9999"_s;
        return text;
    }
    case ColumnType::Text:
    case ColumnType::Memo: {
        QString text;
        if (from.kind == Kind::Text || from.kind == Kind::Memo)
            text = cell.text;
        else if (isIntegerKind(from.kind))
            text = QString::number(cell.integer);
        else {
            problem = u"a coluna guarda textos"_s;
            return {};
        }
        // Only Text has a limit; a Memo takes any length. A text of exactly to.size still fits,
        // and QString counts UTF-16 units, so a character outside the basic plane counts as two.
        if (to.type == ColumnType::Text && text.size() > to.size) {
            problem = u"o texto tem %1 caracteres e a coluna, %2"_s.arg(text.size()).arg(to.size);
            return {};
        }
        return text;
    }
    default: problem = u"a coluna não tem um tipo conhecido"_s; return {};
    }
}

// Tells the tables an old file may lack. checkTables() does not report them as missing, and
// importTable() leaves them empty.
bool isAdded(const QString& table)
{
    return schema::addedTables().contains(table, Qt::CaseInsensitive);
}

} // namespace

qint64 ImportSummary::rows() const
{
    qint64 all = 0;
    for (const ImportedTable& t : tables)
        all += t.rows;
    return all;
}

// Gives one line for each table in the order of the import, with its skipped columns on that same
// line, and then at most one line for the skipped tables.
QStringList ImportSummary::lines() const
{
    QStringList lines;
    for (const ImportedTable& t : tables) {
        QString line = !t.inOldFile ? u"%1: não existe no arquivo antigo; começa vazia."_s.arg(t.table)
            : t.rows == 1           ? u"%1: 1 linha."_s.arg(t.table)
                                    : u"%1: %2 linhas."_s.arg(t.table).arg(t.rows);
        if (!t.columnsLeft.isEmpty())
            line += (t.columnsLeft.size() == 1 ? u" Não importada a coluna %1, que este programa não tem."_s
                                               : u" Não importadas as colunas %1, que este programa não tem."_s)
                        .arg(t.columnsLeft.join(u", "_s));
        lines << line;
    }
    if (!tablesLeft.isEmpty())
        lines << (tablesLeft.size() == 1 ? u"Não importada a tabela %1 do arquivo antigo, que este programa não tem."_s
                                         : u"Não importadas as tabelas %1 do arquivo antigo, que este programa não tem."_s)
                     .arg(tablesLeft.join(u", "_s));
    return lines;
}

JetImport::JetImport(jet::File& old, Progress progress) : old_(old), progress_(std::move(progress)) {}

// Always throws, and its callers count on that: in importTable() rows would still be null after a
// failed old_.table() if this returned.
void JetImport::refuse(const QString& why) const
{
    throw db::Error(u"%1 %2"_s.arg(why, NothingWritten));
}

void JetImport::checkTables()
{
    const QStringList present = old_.tableNames();
    const auto has = [&](const QString& name) { return present.contains(name, Qt::CaseInsensitive); };
    QStringList missing;
    for (const schema::Table& table : schema::tables())
        if (!isAdded(table.name) && !has(table.name))
            missing << table.name;
    if (!missing.isEmpty())
        refuse(u"O arquivo %1 não é um banco de dados do programa anterior: faltam as tabelas %2."_s.arg(
            native(old_.path()), missing.join(u", "_s)));
    // The check runs once before the target is touched and again in writeInto(); without clearing,
    // each skipped table would be listed twice.
    summary_.tablesLeft.clear();
    for (const QString& name : present)
        if (std::none_of(schema::tables().begin(), schema::tables().end(),
                         [&](const schema::Table& t) { return t.name.compare(name, Qt::CaseInsensitive) == 0; }))
            summary_.tablesLeft << name;
}

// May throw with tables already created and partly filled, so the caller must run it where
// unfinished work can be dropped, as importJetFile() does with a transaction.
void JetImport::writeInto(db::Connection& target)
{
    checkTables();
    summary_.tables.clear();
    if (!target.isServer()) {
        target.exec(u"PRAGMA application_id = %1"_s.arg(schema::ApplicationId));
        // The new file is written once, in key order: a small page cache
        // is enough, and keeps the import's memory from growing with the
        // shop's size (the program's own cache would hold the whole file).
        target.exec(u"PRAGMA cache_size = -%1"_s.arg(ImportCacheKiB));
    }
    for (const QString& sql : target.isServer() ? schema::serverCreateStatements() : schema::createStatements())
        target.exec(sql);

    QList<TableFigures> oldFigures;
    const int total = int(schema::tables().size());
    int done = 0;
    for (const schema::Table& table : schema::tables()) {
        TableFigures figures{table.name, 0, {}};
        for (const schema::Column& column : table.columns)
            if (column.type == ColumnType::Currency)
                figures.moneySums << QPair<QString, qint64>(column.name, 0);
        oldFigures << figures;
        // Must be appended before importTable(), which fills the last entry. It also grows in step
        // with oldFigures, so that index i below means the same table in both lists.
        summary_.tables << ImportedTable{table.name, 0, true, {}};
        importTable(target, table, done++, total);
    }
    // The sums of the old side were taken as the rows were read; those of
    // the new side are read back from what was written.
    for (int i = 0; i < oldFigures.size(); ++i) {
        oldFigures[i].rows = summary_.tables[i].rows;
        // A table absent from the old file never reached moneySums_, so the fallback keeps its
        // zero sums, to be compared with the empty new table.
        oldFigures[i].moneySums = moneySums_.value(oldFigures[i].table, oldFigures[i].moneySums);
    }
    const QStringList differences =
        figureDifferences(oldFigures, tableFigures(target), u"no arquivo antigo"_s, u"no novo banco de dados"_s);
    if (!differences.isEmpty())
        refuse(u"A importação de %1 não confere com o arquivo:\n%2\n"_s.arg(native(old_.path()), differences.join(u'\n')));
}

void JetImport::importTable(db::Connection& target, const schema::Table& table, int done, int total)
{
    ImportedTable& summary = summary_.tables.last();
    // The callback is optional. done counts the tables finished before this one, so it runs from 0
    // to total - 1 and never reports the total itself.
    if (progress_)
        progress_(table.name, done, total);
    if (isAdded(table.name) && !old_.tableNames().contains(table.name, Qt::CaseInsensitive)) {
        summary.inOldFile = false;
        return;
    }
    std::unique_ptr<jet::Table> rows;
    // Read errors are turned into db::Error here because the callers of writeInto() catch only
    // that type.
    try {
        rows = old_.table(table.name);
    } catch (const jet::ReadError& e) {
        refuse(e.message());
    }
    // The schema's columns that the old file has, in the schema's order;
    // the others take their defaults.
    QStringList names;
    // names, from and to run in parallel, one entry per copied column. With a schema of A, B, C
    // and an old file holding C, A, names is A, C and from is 1, 0.
    QList<int> from;
    QList<const schema::Column*> to;
    QString key;
    // Stays -1 when the table has no auto-increment column or the old file lacks it.
    int keyColumn = -1;
    for (const schema::Column& column : table.columns) {
        const int index = rows->columnIndex(column.name);
        if (index < 0)
            continue;
        names << column.name;
        from << index;
        to << &column;
        if (column.type == ColumnType::AutoIncrement) {
            key = column.name;
            keyColumn = index;
        }
    }
    for (const jet::Column& column : rows->columns())
        if (std::none_of(table.columns.begin(), table.columns.end(),
                         [&](const schema::Column& c) { return c.name.compare(column.name, Qt::CaseInsensitive) == 0; }))
            summary.columnsLeft << column.name;

    QList<QPair<QString, qint64>> sums;
    QList<int> moneyAt; // position in names of each money column, in the schema's order
    for (const schema::Column& column : table.columns)
        if (column.type == ColumnType::Currency) {
            sums << QPair<QString, qint64>(column.name, 0);
            // indexOf() gives -1 for a money column the old file lacks; the loop below skips it
            // and its sum stays 0.
            moneyAt << int(names.indexOf(column.name));
        }

    BatchInsert insert(target, table.name, names);
    // Starts from the number the old file reports, not from 0: if that is 120 and the highest key
    // read is 117, the numbering is continued from 120.
    qint64 highest = rows->lastAutoNumber();
    try {
        while (rows->next()) {
            QList<db::Value> row;
            row.reserve(names.size());
            for (int c = 0; c < names.size(); ++c) {
                QString problem;
                row << converted(rows->cell(from[c]), rows->columns()[from[c]], *to[c], problem);
                if (!problem.isEmpty()) {
                    // Names the row by its key where there is one, otherwise by its count in
                    // reading order, so that the operator can find it in the old file.
                    const QString keyText = keyColumn >= 0 && !rows->cell(keyColumn).null
                        ? u"%1 %2"_s.arg(key).arg(rows->cell(keyColumn).integer)
                        : u"linha %1"_s.arg(rows->rowsRead());
                    refuse(u"O arquivo %1: o valor da coluna %2 da tabela %3 (%4) não cabe no novo banco de dados: %5."_s.arg(
                        native(old_.path()), to[c]->name, table.name, keyText, problem));
                }
            }
            // Adds the converted values, in ten-thousandths: 12.50 and 0.25 make 125000 + 2500 =
            // 127500. NULLs add nothing.
            for (int m = 0; m < moneyAt.size(); ++m)
                if (moneyAt[m] >= 0 && !row[moneyAt[m]].isNull())
                    sums[m].second = addMoney(sums[m].second, row[moneyAt[m]].toInt());
            // keyColumn is a position in the old file, while row follows names, hence the second
            // lookup; it cannot fail, as both were set together.
            if (keyColumn >= 0)
                highest = std::max(highest, row[int(names.indexOf(key))].toInt());
            // The row is moved away here, so the sums and the highest key have to be taken before.
            insert.add(std::move(row));
        }
        insert.finish();
    } catch (const jet::ReadError& e) {
        refuse(e.message());
    }
    // Done even when no row was read, since highest then still holds the old file's number.
    if (!key.isEmpty())
        continueNumbering(target, table.name, key, highest);
    summary.rows = insert.written();
    moneySums_.insert(table.name, sums);
}

namespace {

// Opens the old file and checks that it is a shop's, before anything else.
std::unique_ptr<jet::File> openOld(const QString& oldPath)
{
    // Only opens the file; its tables are checked by checkTables(), which each caller runs next.
    try {
        return std::make_unique<jet::File>(oldPath);
    } catch (const jet::ReadError& e) {
        throw db::Error(u"%1 %2"_s.arg(e.message(), NothingWritten));
    }
}

// Tells an error of the new database (full disk, ...) as the import's own.
[[noreturn]] void failedWriting(const QString& oldPath, const db::Error& e)
{
    const QString text = e.message();
    // The bare throw passes on the exception being handled, so this function may only be called
    // from inside a catch block.
    if (text.endsWith(NothingWritten))
        throw;
    throw db::Error(u"Não foi possível importar %1:\n%2\n%3"_s.arg(native(oldPath), text, NothingWritten));
}

} // namespace

ImportSummary importJetFileInto(const QString& oldPath, const QString& target, const QString& password,
                                const JetImport::Progress& progress)
{
    // Tested before the old file is opened, and the old file is checked before create() runs, so
    // neither refusal touches the target.
    if (QFileInfo::exists(target))
        throw db::Error(u"O banco de dados %1 já existe; a importação só cria um banco de dados novo. %2"_s.arg(native(target),
                                                                                                            NothingWritten));
    std::unique_ptr<jet::File> old = openOld(oldPath);
    JetImport import(*old, progress);
    import.checkTables();
    try {
        db::Connection::create(target, password, [&](db::Connection& connection) { import.writeInto(connection); });
    } catch (const db::Error& e) {
        failedWriting(oldPath, e);
    }
    return import.summary();
}

ImportSummary importJetFile(os::DatabaseSettings& settings, const QString& oldPath, const JetImport::Progress& progress)
{
    if (!settings.server.isSet()) {
        const QString target = settings.databasePath();
        // canonicalFilePath() is empty for a file that does not exist, so without the exists()
        // test two missing files would compare equal and be reported as the same one. It also
        // resolves links, which a comparison of the plain paths would miss.
        if (QFileInfo::exists(oldPath) && QFileInfo(target).canonicalFilePath() == QFileInfo(oldPath).canonicalFilePath())
            throw db::Error(u"O arquivo %1 está no lugar do banco de dados novo. Mova-o para outra pasta e importe-o de lá, ou "
                            "abra o programa, que oferece a importação. %2"_s.arg(native(oldPath), NothingWritten));
        if (QFileInfo::exists(target))
            throw db::Error(u"O banco de dados %1 já existe; a importação só cria um banco de dados novo. %2"_s.arg(
                native(target), NothingWritten));
        {
            // A wrong file is refused before the password is asked for. The block closes the file
            // again, as importJetFileInto() opens it anew.
            std::unique_ptr<jet::File> old = openOld(oldPath);
            JetImport(*old).checkTables();
        }
        // The new file's key is the shop's to choose: the caller asks for it.
        if (settings.password.isEmpty())
            throw db::Error(u"A senha do banco de dados novo não foi dada. %1"_s.arg(NothingWritten));
        // Comes after all the checks above, so that none of their refusals leaves a new folder
        // behind.
        QDir().mkpath(settings.folder);
        return importJetFileInto(oldPath, target, settings.password, progress);
    }
    std::unique_ptr<jet::File> old = openOld(oldPath);
    JetImport import(*old, progress);
    import.checkTables();
    db::Connection server;
    try {
        server.openServer(settings.server);
    } catch (const db::Error& e) {
        failedWriting(oldPath, e);
    }
    // The import creates every table itself, so a single existing one is enough to refuse, before
    // the transaction begins.
    if (const qint64 relations = serverRelations(server); relations > 0)
        throw db::Error(u"O banco de dados do servidor não está vazio: já tem %1 tabelas. A importação só é feita para um banco "
                        "de dados vazio. %2"_s.arg(relations).arg(NothingWritten));
    try {
        db::Transaction importing(server);
        import.writeInto(server);
        // Reached only when writeInto() has returned, its comparison of the figures included; any
        // exception leaves the block without the commit.
        importing.commit();
    } catch (const db::Error& e) {
        failedWriting(oldPath, e);
    }
    return import.summary();
}

} // namespace data
