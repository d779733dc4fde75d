/*
 * Drives db::Dataset the way a form would and compares two views after each step: what the dataset
 * shows through its fields, and what the database holds, read by plain SQL on the same connection.
 * Each test runs on its own fixture object, so it starts from a new TestDatabase built from the
 * one schema and can rely on keys counting from 1. Rows are put in by SQL first, since a dataset
 * holds the rows it read when it opened; SQL run after that plays the part of another writer.
 * Expected texts are in Brazilian form, with a decimal comma, and money is stored as an integer
 * count of ten-thousandths.
 */
#include "platform/db/dataset/DataSource.h"
#include "platform/db/dataset/Dataset.h"
#include "support/TestDatabase.h"
#include "support/Printers.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <memory>
#include <stdexcept>

using namespace Qt::StringLiterals;
using db::Dataset;
using db::DatasetState;
using db::Field;
using db::FieldKind;
using db::LocateOptions;
using db::Money;
using db::Value;

namespace {

// A product table with a column of every kind, a master and a detail table,
// and a list of groups for lookups.
const QStringList schema = {
    u"CREATE TABLE Produtos (Cod INTEGER PRIMARY KEY AUTOINCREMENT, Nome VARCHAR(20) COLLATE PTBR NOT NULL, "
    "Qtd INTEGER, Caixa WORD INTEGER, Nivel SMALLINT, Peso FLOAT, Preco CURRENCY INTEGER, Despesa CURRENCY INTEGER, "
    "Data DATETIME TEXT, Validade DATETIME TEXT, Ativo BOOLEAN INTEGER NOT NULL DEFAULT 0, "
    "Promocao BOOLEAN INTEGER NOT NULL DEFAULT 0, Obs MEMO TEXT COLLATE PTBR, Grupo VARCHAR(5) COLLATE PTBR)"_s,
    u"CREATE TABLE Conta1 (Cod INTEGER PRIMARY KEY AUTOINCREMENT, Nome VARCHAR(30) COLLATE PTBR)"_s,
    u"CREATE TABLE Conta2 (Cod INTEGER PRIMARY KEY AUTOINCREMENT, CDConta1 INTEGER, Nome VARCHAR(30) COLLATE PTBR, "
    "Valor CURRENCY INTEGER, Data DATETIME TEXT, Pago BOOLEAN INTEGER NOT NULL DEFAULT 0)"_s,
    u"CREATE TABLE Grupos (Cod INTEGER PRIMARY KEY AUTOINCREMENT, Nome VARCHAR(20) COLLATE PTBR)"_s,
};

// The text of one field on every row, in the dataset's order, without
// moving the cursor.
QStringList column(const Dataset& d, const QString& name)
{
    // One pointer serves for every row, because a field gives the value of whichever row
    // atPosition has made current during the callback. Positions count from 0 here, while recNo
    // and setRecNo count from 1.
    const Field* f = d.findField(name);
    QStringList out;
    for (int p = 0; p < d.recordCount(); ++p)
        out << d.atPosition(p, [&] { return f->asString(); });
    return out;
}

// The message of the DataError fn throws.
QString dataError(const std::function<void()>& fn)
{
    // Only DataError is turned into text. Another exception type goes through to the test and
    // fails it, so a wrong kind of error cannot pass as a wrong message.
    try {
        fn();
    } catch (const db::DataError& e) {
        return e.message();
    }
    // A call that throws nothing gives this text, which differs from every expected message, so a
    // missing refusal shows up in the comparison itself.
    return u"(no error)"_s;
}

// The fixture shared by all suites below. GoogleTest builds a new one for each test, so no rows,
// keys or triggers carry over, and datasets declared in a test body are destroyed before the
// connection they point to.
class DatasetTest : public ::testing::Test
{
protected:
    // Must stay declared above the reference c, which binds to a member of this object; members
    // are initialised in the order of their declaration.
    TestDatabase database{schema};
    db::Connection& c = database.connection;

    void sql(const QString& statement) { c.exec(statement); }
    // Gives the raw stored value, past any formatting a Field does: money of 8,3332 comes out as
    // 83332 and true as 1. A null gives the word NULL, which keeps it apart from an empty text.
    QString sqlText(const QString& query, const QList<Value>& params = {})
    {
        const Value v = c.scalar(query, params);
        // QString::number writes a double with six significant digits, enough for 1234.56 but not
        // for telling 0.30000000000000004 from 0.3. Compare Value objects where the last bits
        // matter.
        return v.isNull() ? u"NULL"_s : v.isText() ? v.toText() : v.isReal() ? QString::number(v.toReal()) : QString::number(v.toInt());
    }
    // Every row of a table as text, to compare the file before and after.
    QStringList dump(const QString& table)
    {
        QStringList rows;
        // Ordering by Cod makes two dumps comparable, so the table must have that column. Cells
        // keep the order of the CREATE TABLE, which the checks that cut out a section by its
        // column number count on.
        db::Statement stmt = c.prepare(u"SELECT * FROM %1 ORDER BY Cod"_s.arg(table));
        while (stmt.step()) {
            QStringList cells;
            // The word NULL stands for a null cell, so that a change between null and empty text
            // is seen in a comparison of dumps.
            for (int i = 0; i < stmt.columnCount(); ++i)
                cells << (stmt.isNull(i) ? u"NULL"_s : stmt.textAt(i));
            rows << cells.join(u'|');
        }
        return rows;
    }
    // Opens a dataset on a whole table, ordered by index when one is given. The rows are read
    // here, so whatever the dataset should show must be in the table before the call. The caller
    // owns the result, which keeps the address of the fixture's connection.
    std::unique_ptr<Dataset> table(const QString& name, const QString& index = {})
    {
        auto d = std::make_unique<Dataset>(&c);
        d->setTableName(name);
        d->setIndexFieldNames(index);
        d->open();
        return d;
    }
    // Inserts by SQL, behind the back of any open dataset. On an unused table the names get Cod 1,
    // 2, 3 in the order given, and many tests use those numbers. The name is a bound parameter, so
    // quotes inside it arrive unchanged; the table name is pasted into the statement.
    void names(const QString& table, const QStringList& list)
    {
        for (const QString& n : list)
            c.exec(u"INSERT INTO %1 (Nome) VALUES (?1)"_s.arg(table), {n});
    }
};

// These empty classes only give GoogleTest a suite name for each topic, for filtering and for
// reports. They inherit the whole fixture, so a helper added to DatasetTest is at hand in each
// suite.
class DatasetFields : public DatasetTest {};
class DatasetStates : public DatasetTest {};
class DatasetChecks : public DatasetTest {};
class DatasetRows : public DatasetTest {};
class DatasetLinks : public DatasetTest {};
class DatasetLocate : public DatasetTest {};
class DatasetQuery : public DatasetTest {};
class DatasetTransaction : public DatasetTest {};
class DatasetConnection : public DatasetTest {};
class DatasetChangedElsewhere : public DatasetTest {};

// ------------------------------------------------------------------ fields

TEST_F(DatasetFields, EveryKindRoundTripsThroughTheFile)
{
    // Each case holds one value twice, as typed text and as a setter call, and both ways must end
    // in the same text and the same stored value. In typed numbers the point separates thousands
    // and the comma decimals: 'R$ 1.234,5' is 1234.5, stored as 1234.5 x 10000 = 12345000.
    const struct
    {
        const char* column;
        QString typed;                       // as the operator types it
        std::function<void(Field&)> setter; // the same value through a typed setter
        QString text;                        // read back
        QString stored;                      // in the file
        // The storage class given by SQLite's typeof(). It catches a value that reads back well
        // but was stored in another form, such as money kept as a real.
        const char* type;
    } cases[] = {
        {"Nome", u"Maçã Fuji"_s, [](Field& f) { f.setString(u"Maçã Fuji"_s); }, u"Maçã Fuji"_s, u"Maçã Fuji"_s, "text"},
        {"Qtd", u"-1.234"_s, [](Field& f) { f.setInteger(-1234); }, u"-1234"_s, u"-1234"_s, "integer"},
        {"Caixa", u"65535"_s, [](Field& f) { f.setInteger(65535); }, u"65535"_s, u"65535"_s, "integer"},
        {"Nivel", u"-32768"_s, [](Field& f) { f.setInteger(-32768); }, u"-32768"_s, u"-32768"_s, "integer"},
        {"Peso", u"1.234,56"_s, [](Field& f) { f.setFloat(1234.56); }, u"1234,56"_s, u"1234.56"_s, "real"},
        {"Preco", u"8,3332"_s, [](Field& f) { f.setFloat(8.3332); }, u"8,3332"_s, u"83332"_s, "integer"},
        {"Despesa", u"R$ 1.234,5"_s, [](Field& f) { f.setMoney(Money::fromRaw(12345000)); }, u"1234,5"_s, u"12345000"_s,
         "integer"},
        {"Data", u"20/12/2026 14:30"_s, [](Field& f) { f.setDateTime(QDateTime(QDate(2026, 12, 20), QTime(14, 30))); },
         u"20/12/2026 14:30:00"_s, u"2026-12-20 14:30:00"_s, "text"},
        {"Validade", u"20/12/2026"_s, [](Field& f) { f.setDate(QDate(2026, 12, 20)); }, u"20/12/2026"_s,
         u"2026-12-20 00:00:00"_s, "text"},
        {"Ativo", u"T"_s, [](Field& f) { f.setBoolean(true); }, u"True"_s, u"1"_s, "integer"},
        {"Promocao", u"False"_s, [](Field& f) { f.setBoolean(false); }, u"False"_s, u"0"_s, "integer"},
        {"Obs", u"linha 1\nlinha 2"_s, [](Field& f) { f.setString(u"linha 1\nlinha 2"_s); }, u"linha 1\nlinha 2"_s,
         u"linha 1\nlinha 2"_s, "text"},
    };

    // Both rounds append to the same table, so the second leaves two rows with equal contents; the
    // key taken after each post tells them apart.
    for (const bool typedText : {true, false}) {
        SCOPED_TRACE(typedText ? "typed text" : "typed setters");
        auto p = table(u"Produtos"_s);
        p->append();
        for (const auto& k : cases) {
            if (typedText)
                p->field(QString::fromLatin1(k.column)).setText(k.typed);
            else
                k.setter(p->field(QString::fromLatin1(k.column)));
        }
        p->post();
        const Value cod = p->field(u"Cod"_s).value();
        ASSERT_FALSE(cod.isNull());
        // Closing and opening again drops the rows held in memory, so the texts compared below
        // come from the file and not from what was just typed.
        p->close();
        p->open();
        // An assertion and not an expectation: if the row is not found, every check below would be
        // reading some other row.
        ASSERT_TRUE(p->locate(u"Cod"_s, cod));
        for (const auto& k : cases) {
            SCOPED_TRACE(k.column);
            EXPECT_EQ(p->field(QString::fromLatin1(k.column)).asString(), k.text);
            EXPECT_EQ(sqlText(u"SELECT %1 FROM Produtos WHERE Cod = ?1"_s.arg(QLatin1String(k.column)), {cod}), k.stored);
            EXPECT_EQ(sqlText(u"SELECT typeof(%1) FROM Produtos WHERE Cod = ?1"_s.arg(QLatin1String(k.column)), {cod}),
                      QLatin1String(k.type));
        }
        EXPECT_EQ(p->field(u"Preco"_s).asMoney(), Money::fromRaw(83332));
        // A date without a time is stored and read as midnight, though its text leaves the time
        // out.
        EXPECT_EQ(p->field(u"Validade"_s).asDateTime(), QDateTime(QDate(2026, 12, 20), QTime(0, 0)));
        EXPECT_EQ(p->field(u"Data"_s).asDateTime(), QDateTime(QDate(2026, 12, 20), QTime(14, 30)));
    }
}

// Covers a row whose flag came from the column default, a row not yet posted, the accepted words,
// and a clear.
TEST_F(DatasetFields, BooleansTakeTheirWordsAndAreNeverNull)
{
    sql(u"INSERT INTO Produtos (Nome) VALUES ('Sem marca')"_s);
    auto p = table(u"Produtos"_s);
    Field& ativo = p->field(u"Ativo"_s);
    EXPECT_FALSE(ativo.isNull());
    EXPECT_FALSE(ativo.asBoolean());

    p->append();
    p->field(u"Nome"_s).setText(u"Novo"_s);
    // The new row has not been written yet, so the false seen here comes from the dataset and not
    // from the column's default.
    EXPECT_FALSE(ativo.isNull());
    p->post();
    EXPECT_FALSE(ativo.isNull());
    EXPECT_EQ(sqlText(u"SELECT Ativo FROM Produtos WHERE Nome = 'Novo'"_s), u"0"_s);

    // Mixed case is deliberate: 't' and 'FALSE' must work like 'T' and 'False'. True and false
    // alternate, so each round really changes the stored flag.
    const struct
    {
        const char* text;
        bool value;
    } words[] = {{"T", true}, {"F", false}, {"True", true}, {"False", false}, {"t", true}, {"FALSE", false}};
    for (const auto& w : words) {
        SCOPED_TRACE(w.text);
        p->edit();
        ativo.setText(QString::fromLatin1(w.text));
        p->post();
        EXPECT_EQ(ativo.asBoolean(), w.value);
        EXPECT_EQ(sqlText(u"SELECT Ativo FROM Produtos WHERE Nome = 'Novo'"_s), w.value ? u"1"_s : u"0"_s);
    }

    // Clearing a boolean makes it false, in memory as in the file.
    p->edit();
    // The last word of the loop left the flag false, so it is set to true first; otherwise clear
    // would have nothing to change.
    ativo.setBoolean(true);
    ativo.clear();
    EXPECT_FALSE(ativo.isNull());
    p->post();
    EXPECT_FALSE(ativo.isNull());
    EXPECT_FALSE(ativo.asBoolean());
    EXPECT_EQ(sqlText(u"SELECT Ativo FROM Produtos WHERE Nome = 'Novo'"_s), u"0"_s);
}

// Total is price times quantity, computed in onCalcFields. It must follow the row being read, an
// edit not yet posted, and a cancel.
TEST_F(DatasetFields, CalculatedFieldFollowsTheRowBeingRead)
{
    sql(u"INSERT INTO Produtos (Nome, Qtd, Preco) VALUES ('Arroz', 3, 13333), ('Feijão', 2, 5000)"_s);
    Dataset p(&c);
    p.setTableName(u"Produtos"_s);
    p.addCalculatedField(u"Total"_s, FieldKind::Currency);
    // The handler sets a field that is refused to other code (see the check below), and it reads
    // the other fields through the dataset it is given, so the result belongs to the row being
    // calculated at that moment.
    p.onCalcFields = [](Dataset& d) {
        d.field(u"Total"_s).setMoney(d.field(u"Preco"_s).asMoney().times(double(d.field(u"Qtd"_s).asInteger())));
    };
    p.open();
    // column visits rows without moving the cursor, so the handler has to run for rows that are
    // not current. 13333 x 3 = 39999 ten-thousandths gives 3,9999, and 5000 x 2 = 10000 gives 1.
    EXPECT_EQ(column(p, u"Total"_s), (QStringList{u"3,9999"_s, u"1"_s}));

    p.edit();
    // Changing a field is enough to bring Total up to date, with no post: 13333 x 10 = 133330
    // ten-thousandths, shown as 13,333.
    p.field(u"Qtd"_s).setInteger(10);
    EXPECT_EQ(p.field(u"Total"_s).asString(), u"13,333"_s);
    EXPECT_EQ(dataError([&] { p.field(u"Total"_s).setMoney(Money::fromUnits(1)); }), u"Field 'Total' cannot be modified"_s);
    p.cancel();
    EXPECT_EQ(p.field(u"Total"_s).asString(), u"3,9999"_s);
    p.next();
    EXPECT_EQ(p.field(u"Total"_s).asString(), u"1"_s);
}

// ------------------------------------------------------------------ states

TEST_F(DatasetStates, EditThenCancelRestoresAndPostWrites)
{
    sql(u"INSERT INTO Produtos (Nome, Qtd) VALUES ('Arroz', 5), ('Feijão', 7)"_s);
    auto p = table(u"Produtos"_s);
    // One reference is kept through edit, cancel and post: the field object stays and only the
    // value behind it changes.
    Field& qtd = p->field(u"Qtd"_s);

    p->edit();
    EXPECT_EQ(p->state(), DatasetState::Edit);
    qtd.setInteger(9);
    EXPECT_TRUE(p->isModified());
    EXPECT_EQ(qtd.asInteger(), 9);
    p->cancel();
    EXPECT_EQ(p->state(), DatasetState::Browse);
    EXPECT_EQ(qtd.asInteger(), 5);
    EXPECT_EQ(sqlText(u"SELECT Qtd FROM Produtos WHERE Nome = 'Arroz'"_s), u"5"_s);

    p->edit();
    qtd.setInteger(9);
    p->post();
    EXPECT_EQ(p->state(), DatasetState::Browse);
    EXPECT_EQ(qtd.asInteger(), 9);
    EXPECT_EQ(p->recordCount(), 2);
    EXPECT_EQ(sqlText(u"SELECT Qtd FROM Produtos WHERE Nome = 'Arroz'"_s), u"9"_s);
}

// With no row to edit, edit() starts a new one, so a caller must look at state() and not assume
// Edit after the call.
TEST_F(DatasetStates, EditOnAnEmptyTableInserts)
{
    auto p = table(u"Produtos"_s);
    p->edit();
    EXPECT_EQ(p->state(), DatasetState::Insert);
    p->field(u"Nome"_s).setText(u"Primeiro"_s);
    p->post();
    EXPECT_EQ(p->recordCount(), 1);
    EXPECT_EQ(sqlText(u"SELECT Nome FROM Produtos"_s), u"Primeiro"_s);
}

// Cancelling returns to the row that was current before the insert. For append this matters most:
// the new row was at the end, yet the cursor must come back to row 2 and not stay on the last one.
TEST_F(DatasetStates, CancelOfInsertLeavesNoRowAndReturnsToThePreviousRow)
{
    names(u"Produtos"_s, {u"A"_s, u"B"_s, u"C"_s});
    auto p = table(u"Produtos"_s);
    for (const bool atEnd : {false, true}) {
        SCOPED_TRACE(atEnd ? "append" : "insert");
        p->setRecNo(2);
        atEnd ? p->append() : p->insert();
        EXPECT_EQ(p->state(), DatasetState::Insert);
        p->field(u"Nome"_s).setText(u"X"_s);
        p->cancel();
        EXPECT_EQ(p->state(), DatasetState::Browse);
        EXPECT_EQ(column(*p, u"Nome"_s), (QStringList{u"A"_s, u"B"_s, u"C"_s}));
        EXPECT_EQ(p->recNo(), 2);
        EXPECT_EQ(p->field(u"Nome"_s).asString(), u"B"_s);
    }
    EXPECT_EQ(sqlText(u"SELECT count(*) FROM Produtos"_s), u"3"_s);
}

// Each way of moving is tried against three pending rows: an edit with a change, an untouched
// append and an insert with a value. The first and third must be written by the move, the second
// must vanish.
TEST_F(DatasetStates, MovingPostsAChangedRowAndDropsAnUntouchedInsert)
{
    names(u"Produtos"_s, {u"A"_s, u"B"_s, u"C"_s});
    // A method that moves the cursor is checked for these rules only if it has an entry here.
    const struct
    {
        const char* move;
        std::function<void(Dataset&)> run;
    } moves[] = {
        {"next", [](Dataset& d) { d.next(); }},
        {"prior", [](Dataset& d) { d.prior(); }},
        {"first", [](Dataset& d) { d.first(); }},
        {"last", [](Dataset& d) { d.last(); }},
        {"moveBy", [](Dataset& d) { d.moveBy(1); }},
        {"setRecNo", [](Dataset& d) { d.setRecNo(1); }},
        {"locate", [](Dataset& d) { d.locate(u"Nome"_s, u"A"_s); }},
        {"locateAtOrAfter", [](Dataset& d) { d.locateAtOrAfter(u"Nome"_s, u"C"_s); }},
    };
    auto p = table(u"Produtos"_s);
    // qtd grows in each round so that every edit writes a new value, and finding it in the file
    // proves that this very move posted it.
    int rows = 3, qtd = 0;
    for (const auto& m : moves) {
        SCOPED_TRACE(m.move);
        ASSERT_TRUE(p->locate(u"Nome"_s, u"B"_s));
        p->edit();
        p->field(u"Qtd"_s).setInteger(++qtd);
        m.run(*p);
        EXPECT_EQ(p->state(), DatasetState::Browse);
        EXPECT_EQ(sqlText(u"SELECT Qtd FROM Produtos WHERE Nome = 'B'"_s), QString::number(qtd));

        // No field is written, so the move has nothing worth posting and drops the row. Nome is
        // required, so an attempt to post this row would throw instead.
        p->append();
        m.run(*p);
        EXPECT_EQ(p->state(), DatasetState::Browse);
        EXPECT_EQ(p->recordCount(), rows);

        // One written field turns the same move into a post. The row count goes from 3 to 4 in the
        // first round and reaches 11 after the eighth.
        p->insert();
        p->field(u"Nome"_s).setText(QString::fromLatin1(m.move));
        m.run(*p);
        EXPECT_EQ(p->state(), DatasetState::Browse);
        EXPECT_EQ(p->recordCount(), ++rows);
        EXPECT_EQ(sqlText(u"SELECT count(*) FROM Produtos"_s), QString::number(rows));
    }
}

// Without an index, a new row stays where it was put: X gets Cod 4 but is shown in second place.
// Reading the table again would be another matter, so the order is checked before any reopen.
TEST_F(DatasetStates, InsertGoesBeforeTheCurrentRowAndAppendAtTheEnd)
{
    names(u"Produtos"_s, {u"A"_s, u"B"_s, u"C"_s});
    auto p = table(u"Produtos"_s);
    p->setRecNo(2);
    p->insert();
    p->field(u"Nome"_s).setText(u"X"_s);
    p->post();
    EXPECT_EQ(column(*p, u"Nome"_s), (QStringList{u"A"_s, u"X"_s, u"B"_s, u"C"_s}));
    EXPECT_EQ(p->recNo(), 2);

    p->append();
    p->field(u"Nome"_s).setText(u"Y"_s);
    p->post();
    EXPECT_EQ(column(*p, u"Nome"_s), (QStringList{u"A"_s, u"X"_s, u"B"_s, u"C"_s, u"Y"_s}));
    EXPECT_EQ(p->recNo(), 5);
    EXPECT_EQ(p->field(u"Cod"_s).asString(), sqlText(u"SELECT Cod FROM Produtos WHERE Nome = 'Y'"_s));
}

// After a delete the following row becomes current, or the preceding one when the last row was
// deleted: removing B shows C, and removing C shows A. Once the table is empty, remove is refused
// with an error.
TEST_F(DatasetStates, RemoveDeletesTheCurrentRow)
{
    names(u"Produtos"_s, {u"A"_s, u"B"_s, u"C"_s});
    auto p = table(u"Produtos"_s);
    p->setRecNo(2);
    p->remove();
    EXPECT_EQ(column(*p, u"Nome"_s), (QStringList{u"A"_s, u"C"_s}));
    EXPECT_EQ(p->field(u"Nome"_s).asString(), u"C"_s);
    p->remove();
    EXPECT_EQ(p->field(u"Nome"_s).asString(), u"A"_s);
    p->remove();
    EXPECT_TRUE(p->isEmpty());
    EXPECT_EQ(sqlText(u"SELECT count(*) FROM Produtos"_s), u"0"_s);
    EXPECT_EQ(dataError([&] { p->remove(); }), u"Esta operação não pode ser feita numa tabela vazia"_s);
}

// Writing a field does not start an edit by itself; edit, insert or append must come first. A
// closed dataset gives its own message, different from the one for browsing.
TEST_F(DatasetStates, WritingAFieldInBrowseIsRefused)
{
    names(u"Produtos"_s, {u"A"_s});
    auto p = table(u"Produtos"_s);
    EXPECT_EQ(dataError([&] { p->field(u"Qtd"_s).setInteger(1); }), u"A tabela não está em edição nem em inclusão"_s);
    EXPECT_EQ(dataError([&] { p->field(u"Nome"_s).setText(u"B"_s); }), u"A tabela não está em edição nem em inclusão"_s);
    EXPECT_EQ(p->field(u"Nome"_s).asString(), u"A"_s);
    p->close();
    EXPECT_EQ(dataError([&] { p->edit(); }), u"Esta operação não pode ser feita com a tabela fechada"_s);
}

// Logs each event with the state the dataset is in while the handler runs, because handlers depend
// on that state as much as on the order.
TEST_F(DatasetStates, InsertAndPostEventsRunInOrder)
{
    auto p = table(u"Produtos"_s);
    QStringList log;
    // Returns a handler that outlives this call, so event is captured by value; by reference it
    // would dangle. log belongs to the test body and is shared by all the handlers.
    auto note = [&](const char* event) { return [&log, event](Dataset& d) { log << QString::fromLatin1(event) + u' ' + QString::number(int(d.state())); }; };
    p->beforeInsert = note("beforeInsert");
    // Defaults can be written here because the dataset is already in Insert. They do not count as
    // a change by the operator, as the isModified check after the append shows.
    p->onNewRecord = [&](Dataset& d) {
        note("onNewRecord")(d);
        d.field(u"Nome"_s).setText(u"Padrão"_s);
        d.field(u"Qtd"_s).setInteger(1);
    };
    p->afterInsert = note("afterInsert");
    p->beforePost = note("beforePost");
    p->afterPost = note("afterPost");
    const QString browse = QString::number(int(DatasetState::Browse)), insert = QString::number(int(DatasetState::Insert));

    p->append();
    // beforeInsert still runs in Browse, on the dataset as it was; the two later events run with
    // the new row in place.
    EXPECT_EQ(log, (QStringList{u"beforeInsert "_s + browse, u"onNewRecord "_s + insert, u"afterInsert "_s + insert}));
    EXPECT_FALSE(p->isModified());
    EXPECT_EQ(p->field(u"Nome"_s).asString(), u"Padrão"_s);
    p->first(); // defaults alone are no change: the row is dropped
    EXPECT_EQ(p->recordCount(), 0);
    // The log still has only the three insert entries: dropping the untouched row ran neither of
    // the post events.
    EXPECT_EQ(log.size(), 3);

    log.clear();
    p->append();
    p->field(u"Qtd"_s).setInteger(2);
    EXPECT_TRUE(p->isModified());
    p->post();
    // mid(3) skips the insert events logged by the append. beforePost sees the row still in
    // Insert, while afterPost runs once the dataset is back in Browse.
    EXPECT_EQ(log.mid(3), (QStringList{u"beforePost "_s + insert, u"afterPost "_s + browse}));
    // The default name was kept, and the typed 2 replaced the default quantity of 1.
    EXPECT_EQ(sqlText(u"SELECT Nome || ' ' || Qtd FROM Produtos"_s), u"Padrão 2"_s);
}

// ------------------------------------------------------------------ checks

TEST_F(DatasetChecks, RefusedValuesLeaveTheRowInEditWithItsValue)
{
    sql(u"INSERT INTO Produtos (Nome, Qtd, Caixa, Nivel, Peso, Preco, Despesa, Data, Ativo) "
        "VALUES ('Arroz', 5, 6, 7, 1.5, 25000, 500000, '2026-12-20 00:00:00', 1)"_s);
    auto p = table(u"Produtos"_s);
    // A range set on the field narrows what its kind allows. It is given in money units, not in
    // ten-thousandths: the stored 500000 is 50, halfway up the range.
    p->field(u"Despesa"_s).setRange(0, 100);
    // Makes a writer that goes through setText, as typing does. The table below mixes these with
    // typed setters, since the same rules hold for both.
    auto text = [](const char* t) { return [t](Field& f) { f.setText(QString::fromUtf8(t)); }; };
    // The refusal comes from the write itself, not from post. Text that cannot be parsed gets the
    // message for its kind, and a number that parses but does not fit gets the range message. The
    // long name has 21 characters, one more than VARCHAR(20) takes.
    const struct
    {
        const char* column;
        std::function<void(Field&)> write;
        QString message;
    } cases[] = {
        {"Qtd", text("abc"), u"'abc' não é um número inteiro válido"_s},
        {"Qtd", text("1,5"), u"'1,5' não é um número inteiro válido"_s},
        {"Qtd", text("3000000000"), u"3000000000 não é um valor válido para o campo 'Qtd'. Os valores permitidos vão de -2147483648 a 2147483647"_s},
        {"Caixa", text("70000"), u"70000 não é um valor válido para o campo 'Caixa'. Os valores permitidos vão de 0 a 65535"_s},
        {"Caixa", [](Field& f) { f.setInteger(-1); }, u"-1 não é um valor válido para o campo 'Caixa'. Os valores permitidos vão de 0 a 65535"_s},
        {"Nivel", text("40000"), u"40000 não é um valor válido para o campo 'Nivel'. Os valores permitidos vão de -32768 a 32767"_s},
        {"Nivel", [](Field& f) { f.setFloat(2.5); }, u"'2,5' não é um número inteiro válido"_s},
        {"Peso", text("1,2,3"), u"'1,2,3' não é um número válido"_s},
        {"Preco", text("12,3x"), u"'12,3x' não é um número válido"_s},
        {"Despesa", text("150"), u"150 não é um valor válido para o campo 'Despesa'. Os valores permitidos vão de 0 a 100"_s},
        {"Despesa", [](Field& f) { f.setMoney(Money::fromRaw(-100)); }, u"-0,01 não é um valor válido para o campo 'Despesa'. Os valores permitidos vão de 0 a 100"_s},
        {"Data", text("32/12/2026"), u"'32/12/2026' não é uma data e hora válida"_s},
        {"Data", text("20/12/2026 25:00"), u"'20/12/2026 25:00' não é uma data e hora válida"_s},
        {"Data", text("2026-02-31"), u"'2026-02-31' não é uma data e hora válida"_s},
        {"Data", text("2026-12-20 14:30xyz"), u"'2026-12-20 14:30xyz' não é uma data e hora válida"_s},
        {"Data", text("2026-12-20xyz"), u"'2026-12-20xyz' não é uma data e hora válida"_s},
        {"Ativo", text("talvez"), u"'talvez' não é um valor lógico válido"_s},
        {"Nome", text("Nome de vinte e um ch"), u"O campo 'Nome' aceita no máximo 20 caracteres."_s},
    };

    p->edit();
    for (const auto& k : cases) {
        SCOPED_TRACE(k.column + (u" "_s + k.message).toStdString());
        Field& f = p->field(QString::fromLatin1(k.column));
        const QString before = f.asString();
        EXPECT_EQ(dataError([&] { k.write(f); }), k.message);
        EXPECT_EQ(p->state(), DatasetState::Edit);
        EXPECT_EQ(f.asString(), before);
    }
    // A refused write must not mark the row as changed, or a later move would post a row the
    // operator never altered.
    EXPECT_FALSE(p->isModified());
    p->field(u"Despesa"_s).setText(u"100"_s); // the limit itself is allowed
    p->post();
    // Sections 0 to 9 are the columns Cod to Validade. Only Despesa differs from the inserted row:
    // 100 is stored as 1000000.
    EXPECT_EQ(dump(u"Produtos"_s).value(0).section(u'|', 0, 9), u"1|Arroz|5|6|7|1.5|25000|1000000|2026-12-20 00:00:00|NULL"_s);
}

// Past the 64 bits of a large integer or of money, a value is refused with
// the range error of the data layer (never a wrap, never another kind of
// error), and the field keeps what it had.
TEST_F(DatasetChecks, ValuesPastSixtyFourBitsGetTheRangeError)
{
    sql(u"INSERT INTO Produtos (Nome, Qtd, Peso, Preco) VALUES ('Arroz', 5, 1.5, 25000), "
        "('Sal', 1000000000000000, 1e300, 0)"_s);
    auto p = std::make_unique<Dataset>(&c);
    p->setTableName(u"Produtos"_s);
    // Ordering by Cod makes 'Sal' the last row, which the final part of the test reaches with
    // last().
    p->setIndexFieldNames(u"Cod"_s);
    // The column's own type gives a 32-bit field. Declaring the kind before the table opens widens
    // it to 64 bits, which the limits below need.
    p->declareField(u"Qtd"_s, FieldKind::LargeInt);
    p->open();
    const QString int64Range = u"Os valores permitidos vão de -9223372036854775808 a 9223372036854775807"_s;
    // The 64-bit limits divided by 10000, since money is a 64-bit count of ten-thousandths.
    const QString moneyRange = u"Os valores permitidos vão de -922337203685477,5808 a 922337203685477,5807"_s;
    // 9223372036854775808.0 is exactly 2^63, one past the largest integer, so a check that rounds
    // the limit to a double and tests with 'greater than' would let it in. For money,
    // 922337203685478 x 10000 passes the 64-bit limit, while 922337203685477 x 10000 still fits.
    const struct
    {
        const char* column;
        std::function<void(Field&)> write;
        QString message;
    } refused[] = {
        {"Qtd", [](Field& f) { f.setFloat(9.3e18); }, u"9,3E18 não é um valor válido para o campo 'Qtd'. "_s + int64Range},
        {"Qtd", [](Field& f) { f.setFloat(1e19); }, u"1E19 não é um valor válido para o campo 'Qtd'. "_s + int64Range},
        {"Qtd", [](Field& f) { f.setFloat(-1e30); }, u"-1E30 não é um valor válido para o campo 'Qtd'. "_s + int64Range},
        {"Qtd", [](Field& f) { f.setFloat(1e300); }, u"1E300 não é um valor válido para o campo 'Qtd'. "_s + int64Range},
        {"Qtd", [](Field& f) { f.setFloat(9223372036854775808.0); },
         u"9,22337203685478E18 não é um valor válido para o campo 'Qtd'. "_s + int64Range},
        {"Preco", [](Field& f) { f.setInteger(922337203685478); },
         u"922337203685478 não é um valor válido para o campo 'Preco'. "_s + moneyRange},
        {"Preco", [](Field& f) { f.setFloat(1e300); }, u"1E300 não é um valor válido para o campo 'Preco'. "_s + moneyRange},
    };
    p->edit();
    for (const auto& k : refused) {
        SCOPED_TRACE(k.column + (u" "_s + k.message).toStdString());
        Field& f = p->field(QString::fromLatin1(k.column));
        // Kept as a Value and not as text, so the comparison does not depend on how the number is
        // formatted.
        const Value before = f.value();
        EXPECT_EQ(dataError([&] { k.write(f); }), k.message);
        EXPECT_EQ(f.value(), before);
    }
    EXPECT_FALSE(p->isModified());

    // The limits themselves are taken.
    Field& qtd = p->field(u"Qtd"_s);
    // -2^63 is exact as a double, so the lower limit can be reached through setFloat. The upper
    // one cannot: doubles just below 2^63 are 1024 apart, which makes 2^63 - 1024 the largest that
    // fits.
    qtd.setFloat(-9223372036854775808.0);
    EXPECT_EQ(qtd.asInteger(), std::numeric_limits<qint64>::min());
    qtd.setFloat(9223372036854774784.0); // the last double below 2^63
    EXPECT_EQ(qtd.asInteger(), 9223372036854774784);
    p->field(u"Preco"_s).setInteger(922337203685477);
    EXPECT_EQ(p->field(u"Preco"_s).asMoney(), Money::fromUnits(922337203685477));
    // Needed before last(), because moving away from a changed row would post these extreme
    // values.
    p->cancel();

    // Read as money or as an integer, a stored value past them is refused too.
    p->last();
    // The stored 1000000000000000 is a valid large integer, but as money it would need 10^19
    // ten-thousandths. The refusal depends on the type asked for, not on the stored value alone.
    EXPECT_EQ(dataError([&] { p->field(u"Qtd"_s).asMoney(); }),
              u"1000000000000000 não é um valor válido para o campo 'Qtd'. "_s + moneyRange);
    EXPECT_EQ(dataError([&] { p->field(u"Peso"_s).asMoney(); }),
              u"1E300 não é um valor válido para o campo 'Peso'. "_s + moneyRange);
    EXPECT_EQ(dataError([&] { p->field(u"Peso"_s).asInteger(); }),
              u"1E300 não é um valor válido para o campo 'Peso'. "_s + int64Range);
}

// The missing value is found by post, not while the row is being filled. The failed post loses
// nothing: the state and the other fields stay, so the operator can fill in the name and post
// again.
TEST_F(DatasetChecks, RequiredFieldKeepsTheRowUntilItHasAValue)
{
    auto p = table(u"Produtos"_s);
    p->append();
    p->field(u"Qtd"_s).setInteger(3);
    EXPECT_EQ(dataError([&] { p->post(); }), u"Field 'Nome' must have a value"_s);
    EXPECT_EQ(p->state(), DatasetState::Insert);
    EXPECT_EQ(p->field(u"Qtd"_s).asInteger(), 3);
    p->field(u"Nome"_s).setText(u"Arroz"_s);
    p->post();

    p->edit();
    // In a required field an empty text counts as no value, although the database's NOT NULL would
    // accept it.
    p->field(u"Nome"_s).setText(u""_s);
    EXPECT_EQ(dataError([&] { p->post(); }), u"Field 'Nome' must have a value"_s);
    EXPECT_EQ(p->state(), DatasetState::Edit);
    p->cancel();
    EXPECT_EQ(sqlText(u"SELECT Nome FROM Produtos"_s), u"Arroz"_s);
}

// Cod belongs to the engine. Writing it is refused even in Edit, a new row shows it as null, and
// post brings back the number the table gave.
TEST_F(DatasetChecks, AutoIncrementKeyIsReadOnlyAndFilledByPost)
{
    names(u"Produtos"_s, {u"A"_s});
    auto p = table(u"Produtos"_s);
    p->edit();
    EXPECT_EQ(dataError([&] { p->field(u"Cod"_s).setInteger(99); }), u"Field 'Cod' cannot be modified"_s);
    EXPECT_EQ(p->state(), DatasetState::Edit);
    EXPECT_EQ(p->field(u"Cod"_s).asInteger(), 1);
    p->cancel();

    p->append();
    EXPECT_TRUE(p->field(u"Cod"_s).isNull());
    p->field(u"Nome"_s).setText(u"B"_s);
    p->post();
    EXPECT_EQ(p->field(u"Cod"_s).asInteger(), 2);
    EXPECT_EQ(sqlText(u"SELECT Nome FROM Produtos WHERE Cod = 2"_s), u"B"_s);
}

// -------------------------------------------------------------------- rows

TEST_F(DatasetRows, OtherWritersAreSeenOnlyAfterReopening)
{
    names(u"Produtos"_s, {u"A"_s});
    auto mine = table(u"Produtos"_s);
    auto other = table(u"Produtos"_s);

    other->append();
    other->field(u"Nome"_s).setText(u"Outro"_s);
    other->post();
    sql(u"INSERT INTO Produtos (Nome) VALUES ('Por SQL')"_s);
    sql(u"UPDATE Produtos SET Nome = 'A mudado' WHERE Nome = 'A'"_s);
    // Neither the new rows nor the changed name show up; the copy read on opening stays as it was.
    EXPECT_EQ(column(*mine, u"Nome"_s), (QStringList{u"A"_s}));

    mine->append();
    mine->field(u"Nome"_s).setText(u"Meu"_s);
    mine->post();
    // Posting adds only the dataset's own row and does not bring in the rows others wrote
    // meanwhile.
    EXPECT_EQ(column(*mine, u"Nome"_s), (QStringList{u"A"_s, u"Meu"_s}));

    mine->close();
    mine->open();
    EXPECT_EQ(column(*mine, u"Nome"_s), (QStringList{u"A mudado"_s, u"Outro"_s, u"Por SQL"_s, u"Meu"_s}));
}

// Reading again some rows by their key: a changed row takes the file's
// values and its place in the order, a new one comes in, a deleted one
// leaves; the other rows and the current row stay as they were.
TEST_F(DatasetRows, RowsReadAgainByKeyShowTheFileForThoseKeysOnly)
{
    sql(u"INSERT INTO Produtos (Nome, Qtd) VALUES ('A', 1), ('B', 2), ('C', 3), ('D', 4)"_s);
    auto d = table(u"Produtos"_s, u"Nome"_s);
    ASSERT_TRUE(d->locate(u"Nome"_s, Value(u"D"_s)));
    // The generation number lets a caller see that the rows have changed. It is compared before
    // and after, never with a fixed value.
    const quint64 generation = d->generation();

    sql(u"UPDATE Produtos SET Qtd = 10 WHERE Nome = 'A'"_s);              // not asked for
    sql(u"UPDATE Produtos SET Nome = 'Z', Qtd = 20 WHERE Nome = 'B'"_s); // moves to the end
    sql(u"DELETE FROM Produtos WHERE Nome = 'C'"_s);
    sql(u"INSERT INTO Produtos (Cod, Nome, Qtd) VALUES (9, 'E', 5)"_s);
    // Keys 2, 3 and 9 stand for a changed, a deleted and a new row; 77 is in neither the file nor
    // the dataset and must be passed over without an error.
    d->refreshRows({Value(2), Value(3), Value(9), Value(77)});

    EXPECT_EQ(column(*d, u"Nome"_s), (QStringList{u"A"_s, u"D"_s, u"E"_s, u"Z"_s}));
    // The 1 for A is the old quantity, although the file already has 10, because key 1 was not
    // asked for.
    EXPECT_EQ(column(*d, u"Qtd"_s), (QStringList{u"1"_s, u"4"_s, u"5"_s, u"20"_s}));
    EXPECT_EQ(d->field(u"Nome"_s).asString(), u"D"_s);
    EXPECT_EQ(d->state(), DatasetState::Browse);
    EXPECT_GT(d->generation(), generation);

    // One row by its key, given as text; nothing changed leaves it alone.
    sql(u"UPDATE Produtos SET Qtd = 40 WHERE Cod = 4"_s);
    d->refreshRow(Value(u"4"_s));
    EXPECT_EQ(d->field(u"Qtd"_s).asInteger(), 40);
    // The second read of key 4 finds the row as the dataset already has it, so the generation must
    // stand still; otherwise anything watching it would refresh for nothing.
    const quint64 after = d->generation();
    d->refreshRow(Value(4));
    EXPECT_EQ(d->generation(), after);

    // Edited rows are posted first.
    d->edit();
    d->field(u"Qtd"_s).setInteger(41);
    d->refreshRow(Value(1));
    EXPECT_EQ(d->state(), DatasetState::Browse);
    EXPECT_EQ(sqlText(u"SELECT Qtd FROM Produtos WHERE Cod = 4"_s), u"41"_s);
    // The call asked for row 1, so A now shows the 10 from the file, while the 41 was posted from
    // the pending edit of D.
    EXPECT_EQ(column(*d, u"Qtd"_s), (QStringList{u"10"_s, u"41"_s, u"5"_s, u"20"_s}));
}

// Rows read again keep to the table's filter, and a query cannot read rows
// again by key.
TEST_F(DatasetRows, RowsReadAgainKeepToTheFilter)
{
    sql(u"INSERT INTO Produtos (Nome, Ativo) VALUES ('A', 1), ('B', 1), ('C', 0)"_s);
    auto d = table(u"Produtos"_s);
    d->setFilter(u"Ativo = True"_s);
    EXPECT_EQ(column(*d, u"Nome"_s), (QStringList{u"A"_s, u"B"_s}));
    // Turns every flag round: A and B leave the filter and C enters it. Only keys 1 and 3 are read
    // again, so A goes and C comes, while B stays listed on its old value.
    sql(u"UPDATE Produtos SET Ativo = 1 - Ativo"_s);
    d->refreshRows({Value(1), Value(3)});
    EXPECT_EQ(column(*d, u"Nome"_s), (QStringList{u"B"_s, u"C"_s}));

    Dataset q(&c);
    q.setSql(u"SELECT Cod, Nome FROM Produtos"_s);
    q.open();
    EXPECT_FALSE(dataError([&] { q.refreshRow(Value(1)); }).isEmpty());
}

// Within a transaction that does not end, the rows read again (or
// forgotten) come back as they were: values, order and the rows added and
// dropped.
TEST_F(DatasetTransaction, RowsReadAgainAreUndoneByARollback)
{
    sql(u"INSERT INTO Produtos (Nome, Qtd) VALUES ('A', 1), ('B', 2), ('C', 3)"_s);
    auto d = table(u"Produtos"_s, u"Nome"_s);
    d->setRecNo(2);
    // Copies taken before the transaction, to compare with what is shown after it.
    const QStringList names = column(*d, u"Nome"_s), qtd = column(*d, u"Qtd"_s);
    {
        // The block ends without a commit, so the destructor of t rolls back. The checks inside
        // see the changed rows, and those after the block see them restored.
        db::Transaction t(c);
        sql(u"UPDATE Produtos SET Nome = 'Z', Qtd = 9 WHERE Cod = 1"_s);
        sql(u"DELETE FROM Produtos WHERE Cod = 3"_s);
        sql(u"INSERT INTO Produtos (Cod, Nome) VALUES (5, 'E')"_s);
        d->refreshRows({Value(1), Value(3), Value(5)});
        EXPECT_EQ(column(*d, u"Nome"_s), (QStringList{u"B"_s, u"E"_s, u"Z"_s}));
        EXPECT_EQ(d->field(u"Nome"_s).asString(), u"B"_s);
        // Forgotten without reading: it leaves though the file still has it.
        d->forgetRows({Value(5), Value(7)});
        // Only E leaves; key 7 was not listed and changes nothing.
        EXPECT_EQ(column(*d, u"Nome"_s), (QStringList{u"B"_s, u"Z"_s}));
        EXPECT_EQ(d->field(u"Nome"_s).asString(), u"B"_s);
    }
    EXPECT_EQ(column(*d, u"Nome"_s), names);
    EXPECT_EQ(column(*d, u"Qtd"_s), qtd);
    EXPECT_EQ(d->field(u"Nome"_s).asString(), u"B"_s);
    EXPECT_EQ(d->state(), DatasetState::Browse);
}

// Posting places the row by the index fields, and the cursor goes with it. The three posts cover a
// new row, a change of the second index field and a change of the first.
TEST_F(DatasetRows, IndexOrderHoldsAndAPostedRowMovesToItsPlace)
{
    sql(u"INSERT INTO Conta2 (CDConta1, Nome) VALUES (1, 'Fevereiro'), (2, 'Abril'), (1, 'Janeiro'), (1, 'Água')"_s);
    auto d = table(u"Conta2"_s, u"CDConta1;Nome"_s);
    // Reads both index fields of a row in one callback, so a row put in the wrong place is seen
    // together with its key.
    auto rows = [&] {
        QStringList out;
        for (int p = 0; p < d->recordCount(); ++p)
            out << d->atPosition(p, [&] { return d->field(u"CDConta1"_s).asString() + u' ' + d->field(u"Nome"_s).asString(); });
        return out;
    };
    // The PTBR collation places 'Água' before 'Fevereiro'; by plain character codes it would come
    // after 'Janeiro'.
    EXPECT_EQ(rows(), (QStringList{u"1 Água"_s, u"1 Fevereiro"_s, u"1 Janeiro"_s, u"2 Abril"_s}));

    d->append();
    d->field(u"CDConta1"_s).setInteger(1);
    d->field(u"Nome"_s).setText(u"Dezembro"_s);
    d->post();
    EXPECT_EQ(rows(), (QStringList{u"1 Água"_s, u"1 Dezembro"_s, u"1 Fevereiro"_s, u"1 Janeiro"_s, u"2 Abril"_s}));
    EXPECT_EQ(d->recNo(), 2);

    d->first();
    d->edit();
    d->field(u"Nome"_s).setText(u"Março"_s);
    d->post();
    EXPECT_EQ(rows(), (QStringList{u"1 Dezembro"_s, u"1 Fevereiro"_s, u"1 Janeiro"_s, u"1 Março"_s, u"2 Abril"_s}));
    // 'Água' became 'Março' and went from first to fourth place. recNo must name the new place, or
    // the next edit would land on another row.
    EXPECT_EQ(d->recNo(), 4);
    EXPECT_EQ(d->field(u"Nome"_s).asString(), u"Março"_s);

    d->last();
    d->edit();
    d->field(u"CDConta1"_s).setInteger(0);
    d->post();
    EXPECT_EQ(rows().first(), u"0 Abril"_s);
    EXPECT_EQ(d->recNo(), 1);
}

// The filter is applied when reading and again when a row is posted, so a row can leave the list
// while its change is still written to the file.
TEST_F(DatasetRows, FilterUnderstandsTrueAndFalseAndDropsRowsThatNoLongerMeetIt)
{
    sql(u"INSERT INTO Conta2 (Nome, Pago) VALUES ('A', 0), ('B', 1), ('False', 0), ('C', 0)"_s);
    Dataset d(&c);
    d.setTableName(u"Conta2"_s);
    // The bare word False is the boolean, while 'False' in quotes is text. The row named 'False'
    // is there to show that quoted text is not turned into a number.
    d.setFilter(u"Pago = False and Nome <> 'False'"_s);
    d.open();
    EXPECT_EQ(column(d, u"Nome"_s), (QStringList{u"A"_s, u"C"_s}));

    d.edit();
    d.field(u"Pago"_s).setText(u"True"_s);
    d.post();
    EXPECT_EQ(column(d, u"Nome"_s), (QStringList{u"C"_s}));
    // Row A left the list when it was posted, so the cursor is on the row that followed it.
    EXPECT_EQ(d.field(u"Nome"_s).asString(), u"C"_s);
    EXPECT_EQ(sqlText(u"SELECT Pago FROM Conta2 WHERE Nome = 'A'"_s), u"1"_s);
    d.edit(); // a column the filter does not name keeps the row listed
    d.field(u"Data"_s).setText(u"01/03/2026"_s);
    d.post();
    EXPECT_EQ(column(d, u"Nome"_s), (QStringList{u"C"_s}));

    sql(u"INSERT INTO Conta2 (Nome, Pago) VALUES ('D', 1)"_s);
    // A new filter on an open dataset reads the file again: D, inserted by SQL just before, is
    // listed without a reopen.
    d.setFilter(u"Pago = True"_s);
    EXPECT_TRUE(d.isActive());
    EXPECT_EQ(column(d, u"Nome"_s), (QStringList{u"A"_s, u"B"_s, u"D"_s}));

    d.append(); // a new row outside the filter is written but not listed
    d.field(u"Nome"_s).setText(u"E"_s);
    d.post();
    EXPECT_EQ(column(d, u"Nome"_s), (QStringList{u"A"_s, u"B"_s, u"D"_s}));
    EXPECT_EQ(sqlText(u"SELECT count(*) FROM Conta2 WHERE Nome = 'E'"_s), u"1"_s);
}

// The names differ only in case, so the expected orders show how ties are settled: with
// 'Nome;Cod', A and a count as equal and Cod puts row 2 before row 4.
TEST_F(DatasetRows, SortTakesTheOperatorsFieldNames)
{
    sql(u"INSERT INTO Conta2 (Nome, Data) VALUES ('b', '2026-03-01 09:00:00'), ('A', '2026-03-01 10:00:00'), "
        "('B', '2025-12-31 00:00:00'), ('a', '2026-01-05 00:00:00')"_s);
    auto d = table(u"Conta2"_s);
    d->setRecNo(3);
    // Field names may come in any case and with spaces around them, and the direction is optional.
    // An empty sort goes back to the order of the key.
    const struct
    {
        const char* sort;
        QStringList cods;
    } cases[] = {
        {"Nome;Cod", {u"2"_s, u"4"_s, u"1"_s, u"3"_s}},
        {"Data DESC", {u"2"_s, u"1"_s, u"4"_s, u"3"_s}},
        {" nome desc ; cod asc", {u"1"_s, u"3"_s, u"2"_s, u"4"_s}},
        {"Data", {u"3"_s, u"4"_s, u"1"_s, u"2"_s}},
        {"", {u"1"_s, u"2"_s, u"3"_s, u"4"_s}},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.sort);
        d->setSort(QString::fromLatin1(k.sort));
        EXPECT_EQ(column(*d, u"Cod"_s), k.cods);
        EXPECT_EQ(d->field(u"Cod"_s).asInteger(), 3); // the current row stays current
    }
}

TEST_F(DatasetRows, SortRefusesNamesThatAreNotFields)
{
    // This table exists so that the hasTable check below can show that a sort text is not run as a
    // statement.
    sql(u"CREATE TABLE x (a INTEGER)"_s);
    sql(u"INSERT INTO Conta2 (Nome) VALUES ('b'), ('c'), ('a')"_s);
    auto d = table(u"Conta2"_s);
    d->setSort(u"Nome DESC"_s);
    d->setRecNo(2);
    // The wrong part stands in different places: the only name, after a semicolon, after a comma,
    // in the direction, and stuck to a valid name. One bad part refuses the whole text.
    for (const char* sort : {"Nomx", "Nome; DROP TABLE x", "Nome DESC, x", "Nome DESCENDING", "Nome)--"}) {
        SCOPED_TRACE(sort);
        EXPECT_THROW(d->setSort(QString::fromLatin1(sort)), db::DataError);
        // The refusal comes before anything is changed, so the former sort, the order of the rows
        // and the current row all remain.
        EXPECT_EQ(d->sort(), u"Nome DESC"_s);
        EXPECT_EQ(column(*d, u"Nome"_s), (QStringList{u"c"_s, u"b"_s, u"a"_s}));
        EXPECT_EQ(d->recNo(), 2);
    }
    EXPECT_TRUE(c.hasTable(u"x"_s));
    EXPECT_THROW(d->setIndexFieldNames(u"Nomx"_s), db::DataError);
    EXPECT_EQ(d->indexFieldNames(), u""_s);

    // Given to a closed table, the name is refused when it opens.
    Dataset closed(&c);
    closed.setTableName(u"Conta2"_s);
    // A closed table has no fields to check against, so the bad name is accepted here and open()
    // throws. The dataset then stays closed and can be opened after a new sort is set.
    closed.setSort(u"Nomx"_s);
    EXPECT_THROW(closed.open(), db::DataError);
    EXPECT_FALSE(closed.isActive());
    closed.setSort(u"Nome"_s);
    closed.open();
    EXPECT_EQ(column(closed, u"Nome"_s), (QStringList{u"a"_s, u"b"_s, u"c"_s}));
}

// ------------------------------------------------------------------- links

TEST_F(DatasetLinks, DetailFollowsTheMastersCurrentRow)
{
    names(u"Conta1"_s, {u"Luz"_s, u"Água"_s, u"Vazia"_s});
    sql(u"INSERT INTO Conta2 (CDConta1, Nome) VALUES (1, 'Janeiro'), (2, 'Março'), (1, 'Fevereiro')"_s);
    auto master = table(u"Conta1"_s, u"Cod"_s);
    db::DataSource source(master.get());
    Dataset detail(&c);
    detail.setTableName(u"Conta2"_s);
    detail.setIndexFieldNames(u"Nome"_s);
    // The first name is the master's field and the second is the detail's own field that must
    // match it.
    detail.setMasterLink(&source, u"Cod"_s, u"CDConta1"_s);
    detail.open();

    EXPECT_EQ(column(detail, u"Nome"_s), (QStringList{u"Fevereiro"_s, u"Janeiro"_s}));
    master->next();
    EXPECT_EQ(column(detail, u"Nome"_s), (QStringList{u"Março"_s}));
    master->next();
    EXPECT_TRUE(detail.isEmpty());

    detail.append();
    // The link field is filled from the master's current row, so the new row is listed under the
    // account on screen without the caller setting it.
    EXPECT_EQ(detail.field(u"CDConta1"_s).asInteger(), 3);
    detail.field(u"Nome"_s).setText(u"Abril"_s);
    detail.post();
    EXPECT_EQ(sqlText(u"SELECT CDConta1 FROM Conta2 WHERE Nome = 'Abril'"_s), u"3"_s);

    master->first();
    EXPECT_EQ(column(detail, u"Nome"_s), (QStringList{u"Fevereiro"_s, u"Janeiro"_s}));
    // With no current master row there is no key to match. The detail must then be empty but still
    // open, not closed and not showing all rows.
    master->setFilter(u"Cod < 0"_s);
    EXPECT_TRUE(master->isEmpty());
    EXPECT_TRUE(detail.isActive());
    EXPECT_TRUE(detail.isEmpty());
}

// The lookup finds its text through the list dataset each time it is read, so it follows an
// unposted key, a change posted in the list, and the list's closing and opening.
TEST_F(DatasetLinks, LookupFieldShowsTheListsResult)
{
    sql(u"INSERT INTO Grupos (Cod, Nome) VALUES (7, 'Bebidas'), (8, 'Frutas')"_s);
    // Grupo is text while Cod is an integer: '7' and ' 8' must both match, leading space included.
    // A key with no match and a null key both give an empty text, not an error.
    sql(u"INSERT INTO Produtos (Nome, Grupo) VALUES ('Suco', '7'), ('Pera', ' 8'), ('Pedra', '99'), ('Nada', NULL)"_s);
    auto grupos = table(u"Grupos"_s);
    Dataset p(&c);
    p.setTableName(u"Produtos"_s);
    p.addLookupField(u"NomeGrupo"_s, u"Grupo"_s, grupos.get(), u"Cod"_s, u"Nome"_s);
    p.open();
    EXPECT_EQ(column(p, u"NomeGrupo"_s), (QStringList{u"Bebidas"_s, u"Frutas"_s, u""_s, u""_s}));

    p.setRecNo(3);
    p.edit();
    p.field(u"Grupo"_s).setText(u"8"_s);
    EXPECT_EQ(p.field(u"NomeGrupo"_s).asString(), u"Frutas"_s);
    p.cancel();

    ASSERT_TRUE(grupos->locate(u"Cod"_s, 7));
    grupos->edit();
    grupos->field(u"Nome"_s).setText(u"Sucos"_s);
    grupos->post();
    // The list was changed through its own dataset, and the lookup shows the new name with no
    // reopen of p.
    EXPECT_EQ(column(p, u"NomeGrupo"_s).first(), u"Sucos"_s);

    grupos->close();
    EXPECT_EQ(column(p, u"NomeGrupo"_s), (QStringList{u""_s, u""_s, u""_s, u""_s}));
    grupos->open();
    EXPECT_EQ(column(p, u"NomeGrupo"_s).first(), u"Sucos"_s);
}

// A lookup with a list behind it: the short list answers for the keys it
// holds (the snapshot it read, an empty name too), the list behind for the
// others; each closed, the other answers alone.
TEST_F(DatasetLinks, LookupLooksBehindForKeysTheListDoesNotHold)
{
    sql(u"INSERT INTO Grupos (Cod, Nome) VALUES (7, 'Bebidas'), (8, 'Frutas'), (9, NULL)"_s);
    sql(u"INSERT INTO Produtos (Nome, Grupo) VALUES ('Suco', '7'), ('Pera', '8'), ('Sal', '9'), ('Pedra', '99'), "
        "('Nada', NULL)"_s);
    Dataset inUse(&c);
    inUse.setTableName(u"Grupos"_s);
    inUse.setFilter(u"Cod IN (7, 9)"_s);
    inUse.open();
    // Run after inUse has read its rows and before 'all' opens, so the two lists hold different
    // names for the same key, and each text shows which list answered.
    sql(u"UPDATE Grupos SET Nome = 'Sucos' WHERE Cod = 7"_s);
    sql(u"UPDATE Grupos SET Nome = 'Temperos' WHERE Cod = 9"_s);
    auto all = table(u"Grupos"_s);
    Dataset p(&c);
    p.setTableName(u"Produtos"_s);
    p.addLookupField(u"NomeGrupo"_s, u"Grupo"_s, &inUse, u"Cod"_s, u"Nome"_s).setLookupFallback(all.get());
    p.open();
    // Key 9 gives an empty text although the list behind has 'Temperos': a key the short list
    // holds is answered there, even with no name. Only key 8, which it lacks, goes to the list
    // behind.
    EXPECT_EQ(column(p, u"NomeGrupo"_s), (QStringList{u"Bebidas"_s, u"Frutas"_s, u""_s, u""_s, u""_s}));

    inUse.close();
    EXPECT_EQ(column(p, u"NomeGrupo"_s), (QStringList{u"Sucos"_s, u"Frutas"_s, u"Temperos"_s, u""_s, u""_s}));
    inUse.open();
    all->close();
    EXPECT_EQ(column(p, u"NomeGrupo"_s), (QStringList{u"Sucos"_s, u""_s, u"Temperos"_s, u""_s, u""_s}));
}

// ------------------------------------------------------------------ locate

TEST_F(DatasetLocate, LocateMatchesWholeOrPartialWithCaseOnlyWhenAsked)
{
    sql(u"INSERT INTO Produtos (Nome, Qtd) VALUES ('Zeca', 1), ('JOSÉ', 7), ('Jose Carlos', 3), ('Maria', 1), ('maria', 2)"_s);
    auto p = table(u"Produtos"_s);
    // The first flag ignores case, the second accepts the beginning of the text; with both off,
    // the match must be whole and exact.
    const LocateOptions exact, anyCase{true, false}, partial{false, true}, partialAnyCase{true, true};
    // Accents count even when case does not: 'josé' finds JOSÉ but 'jose' does not. Numbers may be
    // given as text, and text that is no number, or a null, finds nothing without an error. Among
    // several matches the first row wins, so 'MARIA' gives 4, and adding Qtd 2 gives 5.
    const struct
    {
        const char* fields;
        QList<Value> values;
        LocateOptions options;
        int found; // Cod, 0 when nothing matches
    } cases[] = {
        {"Nome", {u"JOSÉ"_s}, exact, 2},
        {"Nome", {u"josé"_s}, exact, 0},
        {"Nome", {u"josé"_s}, anyCase, 2},
        {"Nome", {u"jose"_s}, anyCase, 0},
        {"Nome", {u"jose"_s}, partialAnyCase, 3},
        {"Nome", {u"JOS"_s}, partial, 2},
        {"Nome", {u"jos"_s}, partial, 0},
        {"Nome", {u"MARIA"_s}, anyCase, 4},
        {"Nome;Qtd", {u"MARIA"_s, 2}, anyCase, 5},
        {"Qtd", {7}, exact, 2},
        {"Qtd", {u"3"_s}, exact, 3},
        {"Qtd", {u"abc"_s}, exact, 0},
        {"Qtd", {Value()}, exact, 0},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(std::string(k.fields) + " " + k.values.first().toText().toStdString());
        // Each search starts from row 1, which no case expects to find. Still being on Cod 1
        // afterwards therefore means that a failed search left the cursor alone.
        p->setRecNo(1);
        EXPECT_EQ(p->locate(QString::fromLatin1(k.fields), k.values, k.options), k.found != 0);
        EXPECT_EQ(p->field(u"Cod"_s).asInteger(), k.found ? k.found : 1);
    }
}

// Finds the first row, in the dataset's own order, whose text is equal to or after the one given.
// The same text can give different rows in the two orders: 'MA' gives Maçã by name, but MARIA as
// stored, since it comes earlier there.
TEST_F(DatasetLocate, AtOrAfterFollowsTheProgramsTextOrder)
{
    names(u"Produtos"_s, {u"Banana"_s, u"MARIA"_s, u"Maçã"_s, u"água"_s, u"Agua"_s, u"Zeca"_s, u"mamão"_s});
    auto byName = table(u"Produtos"_s, u"Nome"_s);
    auto stored = table(u"Produtos"_s);
    EXPECT_EQ(column(*byName, u"Nome"_s),
              (QStringList{u"Agua"_s, u"água"_s, u"Banana"_s, u"Maçã"_s, u"mamão"_s, u"MARIA"_s, u"Zeca"_s}));
    const struct
    {
        Dataset* d;
        const char* text;
        const char* found; // nullptr: past every name
    } cases[] = {
        {byName.get(), "MA", "Maçã"},     {byName.get(), "mar", "MARIA"},  {byName.get(), "b", "Banana"},
        {byName.get(), "água", "água"},   {byName.get(), "AGUA", "Agua"},  {byName.get(), "", "Agua"},
        {byName.get(), "maçã", "Maçã"},   {byName.get(), "Zz", nullptr},  {stored.get(), "MA", "MARIA"},
        {stored.get(), "Ma", "MARIA"},    {stored.get(), "Zz", nullptr},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(std::string(k.d == stored.get() ? "stored order, " : "name order, ") + k.text);
        // Starting on row 3 shows that the search covers rows above the cursor too, as 'AGUA' is
        // found on row 1.
        k.d->setRecNo(3);
        const QString before = k.d->field(u"Nome"_s).asString();
        EXPECT_EQ(k.d->locateAtOrAfter(u"Nome"_s, QString::fromUtf8(k.text)), k.found != nullptr);
        EXPECT_EQ(k.d->field(u"Nome"_s).asString(), k.found ? QString::fromUtf8(k.found) : before);
    }
}

// ------------------------------------------------------------------ queries

TEST_F(DatasetQuery, ParametersAndReplacedLinesChangeTheRows)
{
    names(u"Produtos"_s, {u"D'Ávila \"Gota\""_s, u"Dávila"_s, u"Outro"_s});
    Dataset q(&c);
    q.setSql(u"SELECT Cod, Nome\nFROM Produtos\nWHERE Nome = :nome\nORDER BY Cod"_s);
    q.setParam(u"nome"_s, Value(u"D'Ávila \"Gota\""_s));
    q.open();
    EXPECT_EQ(column(q, u"Nome"_s), (QStringList{u"D'Ávila \"Gota\""_s}));

    // Replacing a line closes the query, since its rows no longer match its text. The parameter is
    // given again because LIKE needs a pattern where the first query had a whole name.
    q.setSqlLine(2, u"WHERE Nome LIKE :nome"_s);
    EXPECT_FALSE(q.isActive());
    q.setParam(u"nome"_s, Value(u"d%"_s));
    q.open();
    EXPECT_EQ(column(q, u"Nome"_s), (QStringList{u"D'Ávila \"Gota\""_s, u"Dávila"_s}));
    EXPECT_EQ(q.sqlLines().value(3), u"ORDER BY Cod"_s);
}

TEST_F(DatasetQuery, SumColumnDeclaredAsCurrencyShowsMoney)
{
    sql(u"INSERT INTO Conta2 (CDConta1, Valor) VALUES (1, 83332), (1, 10000), (2, 5)"_s);
    Dataset q(&c);
    q.setSql(u"SELECT CDConta1, SUM(Valor) AS Total FROM Conta2 GROUP BY CDConta1 ORDER BY CDConta1"_s);
    // The result of SUM has no declared column type in SQLite, so the kind must be given before
    // opening. 83332 + 10000 = 93332 is then shown as 9,3332.
    q.declareField(u"Total"_s, FieldKind::Currency);
    q.open();
    EXPECT_EQ(q.field(u"Total"_s).kind(), FieldKind::Currency);
    EXPECT_EQ(column(q, u"Total"_s), (QStringList{u"9,3332"_s, u"0,0005"_s}));
    EXPECT_EQ(q.field(u"Total"_s).asMoney(), Money::fromRaw(93332));
    // A row of totals stands for no single row of the table, so the dataset refuses to edit it.
    EXPECT_EQ(dataError([&] { q.edit(); }), u"Esta tabela é somente para leitura e não pode ser alterada"_s);
}

// The query renames Nome and does not select Qtd. The post must write the real column behind the
// alias, find the row by its key and leave the columns outside the query as they were.
TEST_F(DatasetQuery, EditThroughAQueryWritesItsTable)
{
    sql(u"INSERT INTO Produtos (Nome, Qtd, Preco) VALUES ('Arroz', 0, 10000), ('Feijão', 2, 20000)"_s);
    Dataset q(&c);
    q.setSql(u"SELECT Cod, Nome AS Produto, Preco FROM Produtos WHERE Qtd > 0"_s);
    q.open();
    ASSERT_EQ(q.recordCount(), 1);
    q.edit();
    q.field(u"Produto"_s).setText(u"Feijão preto"_s);
    q.field(u"Preco"_s).setText(u"2,5"_s);
    q.post();
    EXPECT_EQ(dump(u"Produtos"_s).value(1).section(u'|', 0, 6), u"2|Feijão preto|2|NULL|NULL|NULL|25000"_s);
    EXPECT_EQ(dump(u"Produtos"_s).value(0).section(u'|', 0, 1), u"1|Arroz"_s);
}

// ------------------------------------------------ transactions, connection

TEST_F(DatasetTransaction, AnActionLeftByAnErrorLeavesFileAndRowsAsBefore)
{
    sql(u"INSERT INTO Produtos (Nome, Qtd) VALUES ('Arroz', 1), ('Feijão', 2), ('Macarrão', 3)"_s);
    names(u"Conta1"_s, {u"Luz"_s});
    for (const bool commit : {false, true}) {
        SCOPED_TRACE(commit ? "committed" : "rolled back");
        auto a = table(u"Produtos"_s, u"Nome"_s);
        auto b = table(u"Conta1"_s);
        auto empty = table(u"Conta2"_s);
        a->setRecNo(2);
        const QStringList fileA = dump(u"Produtos"_s), fileB = dump(u"Conta1"_s);
        const QStringList namesA = column(*a, u"Nome"_s), qtdA = column(*a, u"Qtd"_s), namesB = column(*b, u"Nome"_s);

        try {
            // The destructor runs while the exception leaves the try block, before the handler, so
            // all the checks after it see the rollback done.
            db::Transaction t(c);
            a->first();
            a->edit();
            a->field(u"Nome"_s).setText(u"Trigo"_s); // moves to the end of the name order
            a->field(u"Qtd"_s).setInteger(9);
            a->post();
            // Arroz, now Trigo, has moved to the end, so the first row is Feijão and that is the
            // one removed.
            a->first();
            a->remove();
            b->append();
            b->field(u"Nome"_s).setText(u"Nova"_s);
            b->post();
            // This edit is left pending on purpose. A rollback must drop it along with the posted
            // row, while after a commit it must still be there to be posted.
            b->edit();
            b->field(u"Nome"_s).setText(u"Nova conta"_s);
            empty->append();
            empty->field(u"Nome"_s).setText(u"Parcela"_s);
            empty->post();
            if (commit)
                t.commit();
            throw std::runtime_error("falha no meio da ação");
        } catch (const std::runtime_error&) {
        }

        if (commit) {
            EXPECT_EQ(column(*a, u"Nome"_s), (QStringList{u"Macarrão"_s, u"Trigo"_s}));
            EXPECT_EQ(a->recordCount(), int(dump(u"Produtos"_s).size()));
            EXPECT_EQ(b->field(u"Nome"_s).asString(), u"Nova conta"_s);
            b->post();
            // The number is 2 and not 3: the key used in the first round was given back by the
            // rollback.
            EXPECT_EQ(dump(u"Conta1"_s).last(), u"2|Nova conta"_s);
            break;
        }
        EXPECT_EQ(dump(u"Produtos"_s), fileA);
        EXPECT_EQ(dump(u"Conta1"_s), fileB);
        EXPECT_EQ(column(*a, u"Nome"_s), namesA);
        EXPECT_EQ(column(*a, u"Qtd"_s), qtdA);
        EXPECT_EQ(column(*b, u"Nome"_s), namesB);
        EXPECT_EQ(b->state(), DatasetState::Browse);
        EXPECT_TRUE(empty->isEmpty());
        EXPECT_TRUE(empty->eof());
        EXPECT_EQ(dump(u"Conta2"_s), QStringList());
        // The rows read back from the file are the ones shown.
        a->reopen();
        EXPECT_EQ(column(*a, u"Nome"_s), namesA);
    }
}

// Rows of equal order keys keep their places when one of them is saved
// with its keys unchanged, so a walk through them saving each one reaches
// every row once; a changed key still moves the row to its place.
TEST_F(DatasetTransaction, ASavedRowKeepsItsPlaceAmongEqualKeys)
{
    sql(u"INSERT INTO Produtos (Nome, Qtd) VALUES ('A', 1), ('B', 1), ('C', 1), ('D', 2)"_s);
    auto t = table(u"Produtos"_s, u"Qtd"_s);
    int saved = 0;
    // next() goes on from the place of the saved row. If a save moved the row behind its equals,
    // the walk would skip some rows and meet others twice; the count of 3 rules this out.
    for (t->first(); !t->eof() && t->field(u"Qtd"_s).asInteger() == 1; t->next(), ++saved) {
        t->edit();
        t->field(u"Nome"_s).setText(t->field(u"Nome"_s).asString().toLower());
        t->post();
    }
    EXPECT_EQ(saved, 3);
    EXPECT_EQ(column(*t, u"Nome"_s), (QStringList{u"a"_s, u"b"_s, u"c"_s, u"D"_s}));
    t->first();
    t->edit();
    t->field(u"Qtd"_s).setInteger(3);
    t->post();
    // The key went from 1 to 3, so the row now belongs after D, whose key is 2.
    EXPECT_EQ(column(*t, u"Nome"_s), (QStringList{u"b"_s, u"c"_s, u"D"_s, u"a"_s}));
    EXPECT_EQ(t->recNo(), 4);
}

// A row whose post is the failing step of an action is browsed again, as
// it was, once the action is rolled back: edited or new.
TEST_F(DatasetTransaction, ARowWhosePostFailsIsBrowsedAsBeforeAfterTheRollback)
{
    names(u"Conta1"_s, {u"Luz"_s, u"Água"_s});
    // The triggers make every later insert or update on Conta1 fail inside the engine, so the
    // error comes from the write itself. They must be created after the rows are inserted, and
    // being temporary they belong to this connection.
    sql(u"CREATE TEMP TRIGGER falha_upd BEFORE UPDATE ON Conta1 BEGIN SELECT RAISE(ABORT, 'falha'); END;"
        "CREATE TEMP TRIGGER falha_ins BEFORE INSERT ON Conta1 BEGIN SELECT RAISE(ABORT, 'falha'); END"_s);
    for (const bool editing : {true, false}) {
        SCOPED_TRACE(editing ? "edited" : "new");
        auto t = table(u"Conta1"_s);
        t->setRecNo(2);
        // The transaction is inside the statement, so it is already rolled back when the state is
        // checked. Neither the pending edit nor the new row may be left behind.
        EXPECT_THROW(
            {
                db::Transaction tr(c);
                if (editing)
                    t->edit();
                else
                    t->append();
                t->field(u"Nome"_s).setText(u"Gás"_s);
                t->post();
                tr.commit();
            },
            db::DatabaseError);
        EXPECT_EQ(t->state(), DatasetState::Browse);
        EXPECT_EQ(t->recNo(), 2);
        EXPECT_EQ(column(*t, u"Nome"_s), (QStringList{u"Luz"_s, u"Água"_s}));
    }
}

// A save the file refuses (a constraint of the table) writes nothing of
// its row and leaves the action going: the other saves of the action
// commit with it, and the refused row saves once its value is allowed.
TEST_F(DatasetTransaction, ASaveTheFileRefusesWritesNothingOfItsRowAndTheActionGoesOn)
{
    // CHECK (Qtd < 10) is a rule only the database knows, so the dataset accepts 99 and the file
    // refuses it at the post.
    sql(u"CREATE TABLE Faixa (Cod INTEGER PRIMARY KEY, Nome VARCHAR(10) COLLATE PTBR, Qtd INTEGER CHECK (Qtd < 10), "
        "Ativo BOOLEAN INTEGER NOT NULL DEFAULT 0);"
        "INSERT INTO Faixa (Nome, Qtd) VALUES ('a', 1), ('b', 2), ('c', 3)"_s);
    auto t = table(u"Faixa"_s);
    // Writes three columns, so a refused save that left part of its row behind would show in Nome
    // or Ativo.
    const auto save = [&](int recNo, const QString& name, int qtd) {
        t->setRecNo(recNo);
        t->edit();
        t->field(u"Nome"_s).setText(name);
        t->field(u"Qtd"_s).setInteger(qtd);
        t->field(u"Ativo"_s).setBoolean(true);
        t->post();
    };
    {
        db::Transaction action(c);
        save(1, u"A"_s, 5);
        EXPECT_THROW(save(2, u"B"_s, 99), db::DatabaseError);
        EXPECT_EQ(t->state(), DatasetState::Edit);
        // Needed before the next save: setRecNo would otherwise try to post the refused row again.
        t->cancel();
        save(3, u"C"_s, 7);
        action.commit();
    }
    // Row 2 keeps every old value, Ativo included, while the saves before and after it are
    // committed.
    EXPECT_EQ(dump(u"Faixa"_s), (QStringList{u"1|A|5|1"_s, u"2|b|2|0"_s, u"3|C|7|1"_s}));
    save(2, u"B"_s, 9);
    EXPECT_EQ(dump(u"Faixa"_s).value(1), u"2|B|9|1"_s);
    t->reopen();
    EXPECT_EQ(column(*t, u"Nome"_s), (QStringList{u"A"_s, u"B"_s, u"C"_s}));
}

// Closing the connection closes both a table and a query, even with an edit pending, and the
// dataset objects can be opened again once the connection is.
TEST_F(DatasetConnection, ClosingTheConnectionClosesItsDatasets)
{
    names(u"Produtos"_s, {u"A"_s});
    auto t = table(u"Produtos"_s);
    Dataset q(&c);
    q.setSql(u"SELECT count(*) AS n FROM Produtos"_s);
    q.open();
    int closes = 0;
    t->afterClose = [&](Dataset&) { ++closes; };
    t->edit();

    c.close();
    EXPECT_FALSE(t->isActive());
    EXPECT_FALSE(q.isActive());
    // The close event must run once for this close, so that a handler does not repeat its work.
    EXPECT_EQ(closes, 1);

    c.open(database.path(), database.password());
    t->open();
    EXPECT_EQ(column(*t, u"Nome"_s), (QStringList{u"A"_s}));
}

// ------------------------------------------------- rows changed elsewhere

// A row another writer changed after the dataset read it is not
// overwritten: the save is refused, the file keeps the other writer's
// values and the dataset shows them. Every kind of column counts, compared
// exactly: a text differing only in case, the last bit of a float, a
// ten-thousandth of money, a second of a date, a null either way.
TEST_F(DatasetChangedElsewhere, ASaveOverAChangedRowIsRefusedAndTheRowReadAgain)
{
    struct Case
    {
        const char* change;
        const char* column;
        const char* stored;
    };
    // Each change is the smallest one its column can show, and Validade and Qtd go from null to a
    // value and back the other way. None touches Caixa, the only column the dataset edits, so the
    // refusal must come from comparing the whole row.
    const Case cases[] = {
        {"Nome = 'caneta'", "Nome", "caneta"},
        {"Peso = 0.3", "Peso", "0.3"},
        {"Preco = 12346", "Preco", "12346"},
        {"Data = '2026-03-04 10:20:31'", "Data", "2026-03-04 10:20:31"},
        {"Validade = '2026-01-01 00:00:00'", "Validade", "2026-01-01 00:00:00"},
        {"Qtd = NULL", "Qtd", "NULL"},
        {"Ativo = 0", "Ativo", "0"},
        {"Obs = 'Obs' || char(10)", "Obs", "Obs\n"},
        {"Grupo = 'Ç'", "Grupo", "Ç"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.change);
        sql(u"DELETE FROM Produtos"_s);
        sql(u"INSERT INTO Produtos (Cod, Nome, Qtd, Peso, Preco, Data, Ativo, Obs, Grupo) "
            "VALUES (1, 'Caneta', 5, 0.30000000000000004, 12345, '2026-03-04 10:20:30', 1, 'Obs', 'ç')"_s);
        auto d = table(u"Produtos"_s);
        d->edit();
        d->field(u"Caixa"_s).setInteger(7);
        // Run after the edit has begun, so the dataset's copy of the row is already out of date
        // when it posts.
        sql(u"UPDATE Produtos SET %1 WHERE Cod = 1"_s.arg(QString::fromUtf8(k.change)));
        const QStringList before = dump(u"Produtos"_s);

        EXPECT_THROW(d->post(), db::ChangedElsewhere);
        EXPECT_EQ(dump(u"Produtos"_s), before);
        EXPECT_EQ(d->state(), DatasetState::Browse);
        // The typed 7 is gone: after a refusal the row shows the file, not a mix of the file and
        // the operator's changes.
        EXPECT_TRUE(d->field(u"Caixa"_s).isNull());
        // A dataset opened now gives the true state, and comparing every field by value finds
        // differences that formatted text would hide.
        auto stored = table(u"Produtos"_s);
        for (const Field* f : stored->fields())
            EXPECT_EQ(d->field(f->name()).value(), f->value()) << f->name().toStdString();
        EXPECT_EQ(sqlText(u"SELECT %1 FROM Produtos"_s.arg(QString::fromUtf8(k.column))), QString::fromUtf8(k.stored));

        // Read again, the row saves.
        d->edit();
        d->field(u"Caixa"_s).setInteger(8);
        d->post();
        EXPECT_EQ(sqlText(u"SELECT Caixa FROM Produtos"_s), u"8"_s);
    }
}

// The values the dataset itself wrote, read back or not, are what it checks
// next time: saves in a row of the same dataset all go through, with nulls,
// floats that are not exact in decimal, accents and dates.
TEST_F(DatasetChangedElsewhere, RowsSavedByTheDatasetItselfSaveAgain)
{
    sql(u"INSERT INTO Produtos (Nome, Peso, Data) VALUES ('Água', 0.1, '2026-03-04 00:00:00')"_s);
    auto d = table(u"Produtos"_s);
    // Values likely to fail an exact comparison if they went through decimal text: long fractions,
    // a tiny number, and -0.0, which equals 0.0 but has a different sign bit.
    const double weights[] = {0.1 + 0.2, 1.0 / 3.0, 1e-300, -0.0};
    for (const double w : weights) {
        d->edit();
        d->field(u"Peso"_s).setFloat(w);
        // Obs swaps between text and empty text, so the check before the next save meets the
        // column both filled and emptied.
        d->field(u"Obs"_s).setText(d->field(u"Obs"_s).isNull() ? u"Ação"_s : QString());
        d->post();
    }
    d->append();
    d->field(u"Nome"_s).setText(u"Nova"_s);
    d->field(u"Data"_s).setText(u"05/03/2026"_s);
    d->post();
    // Edited straight after the post with no reopen, so the check relies on the key and values the
    // dataset kept from its own insert.
    d->edit();
    d->field(u"Qtd"_s).setInteger(3);
    d->post();
    EXPECT_EQ(sqlText(u"SELECT Qtd FROM Produtos WHERE Nome = 'Nova'"_s), u"3"_s);
}

// A delete of a row changed or deleted elsewhere is refused the same way:
// the changed row stays, with its new values; the deleted one leaves the
// list.
TEST_F(DatasetChangedElsewhere, ADeleteOfAChangedOrDeletedRowIsRefused)
{
    names(u"Produtos"_s, {u"A"_s, u"B"_s});
    auto d = table(u"Produtos"_s, u"Nome"_s);
    sql(u"UPDATE Produtos SET Qtd = 9 WHERE Nome = 'A'"_s);
    EXPECT_THROW(d->remove(), db::ChangedElsewhere);
    EXPECT_EQ(sqlText(u"SELECT count(*) FROM Produtos"_s), u"2"_s);
    // The refusal has read the row again, which is also why the remove at the end of the test goes
    // through.
    EXPECT_EQ(d->field(u"Qtd"_s).asInteger(), 9);
    EXPECT_EQ(d->state(), DatasetState::Browse);

    d->last();
    sql(u"DELETE FROM Produtos WHERE Nome = 'B'"_s);
    EXPECT_THROW(d->remove(), db::ChangedElsewhere);
    // There is no row left to read again, so B is taken off the list and A becomes current.
    EXPECT_EQ(column(*d, u"Nome"_s), (QStringList{u"A"_s}));
    EXPECT_EQ(d->field(u"Nome"_s).asString(), u"A"_s);

    d->remove();
    EXPECT_EQ(sqlText(u"SELECT count(*) FROM Produtos"_s), u"0"_s);
}

// Refused inside an action, the row read again is what the dataset shows
// after the rollback, so that the operator's next try is not refused again
// over the same stale copy.
TEST_F(DatasetChangedElsewhere, TheRowReadAgainOutlivesTheRollback)
{
    names(u"Produtos"_s, {u"A"_s});
    auto d = table(u"Produtos"_s);
    sql(u"UPDATE Produtos SET Qtd = 9"_s);
    EXPECT_THROW(
        {
            db::Transaction t(c);
            d->edit();
            d->field(u"Caixa"_s).setInteger(1);
            d->post();
            t.commit();
        },
        db::ChangedElsewhere);
    // The rollback restores rows changed inside the action, but not to the stale copy: the 9
    // written elsewhere before the action must still be shown, or each new try would be refused
    // again.
    EXPECT_EQ(d->field(u"Qtd"_s).asInteger(), 9);
    d->edit();
    d->field(u"Caixa"_s).setInteger(1);
    d->post();
    EXPECT_EQ(sqlText(u"SELECT Qtd || '/' || Caixa FROM Produtos"_s), u"9/1"_s);
}

// A query that writes its table checks the row the same way, and reads its
// rows again when refused.
TEST_F(DatasetChangedElsewhere, AQueryWritingItsTableIsRefusedAndReopened)
{
    names(u"Produtos"_s, {u"A"_s});
    Dataset q(&c);
    q.setSql(u"SELECT Cod, Nome, Qtd FROM Produtos"_s);
    q.open();
    q.edit();
    q.field(u"Nome"_s).setText(u"Meu"_s);
    sql(u"UPDATE Produtos SET Qtd = 2"_s);
    EXPECT_THROW(q.post(), db::ChangedElsewhere);
    // Neither the name typed in the query nor a part of it reached the file; only the other
    // writer's quantity did.
    EXPECT_EQ(sqlText(u"SELECT Nome || Qtd FROM Produtos"_s), u"A2"_s);
    EXPECT_EQ(q.field(u"Qtd"_s).asInteger(), 2);
}

// The numbers handed out (orders, purchases, cash entries) are the table's
// own keys, taken by the engine when the row is written: two copies of the
// table read at the same time (two terminals) get distinct numbers, each
// the next one, and a number of a deleted last row is not given again.
TEST_F(DatasetChangedElsewhere, NewRowsTakeTheirNumbersFromTheTableNotFromTheRowsRead)
{
    names(u"Conta1"_s, {u"A"_s, u"B"_s});
    auto one = table(u"Conta1"_s);
    auto other = table(u"Conta1"_s);
    QList<qint64> numbers;
    // Neither dataset has read the other's new row. A number counted from the rows in memory would
    // give 3 to both, while the table gives 3, 4 and 5.
    for (Dataset* d : {one.get(), other.get(), one.get()}) {
        d->append();
        d->field(u"Nome"_s).setText(u"Novo"_s);
        d->post();
        numbers << d->field(u"Cod"_s).asInteger();
    }
    EXPECT_EQ(numbers, (QList<qint64>{3, 4, 5}));
    // The current row of 'one' is the one it just posted, number 5 and the highest. AUTOINCREMENT
    // does not hand that number out again, so the next row gets 6.
    one->remove();
    other->append();
    other->field(u"Nome"_s).setText(u"Outro"_s);
    other->post();
    EXPECT_EQ(other->field(u"Cod"_s).asInteger(), 6);
    EXPECT_EQ(sqlText(u"SELECT group_concat(Cod) FROM Conta1"_s), u"1,2,3,4,6"_s);
}

} // namespace
