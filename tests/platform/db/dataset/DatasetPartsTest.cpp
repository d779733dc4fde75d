// The dataset's collaborators that pay for tests of their own: the SQL text
// helpers, the statements it writes and the order of its rows. The rest of
// their behaviour is tested through Dataset (DatasetTest.cpp).

#include "platform/db/engine/Connection.h"
#include "platform/db/dataset/Dataset.h"
#include "platform/db/dataset/Field.h"
#include "platform/db/dataset/LookupCache.h"
#include "platform/db/dataset/RowIndex.h"
#include "platform/db/dataset/RowOrder.h"
#include "platform/db/dataset/RowStore.h"
#include "platform/db/engine/SqlText.h"
#include "platform/db/dataset/StatementBuilder.h"
#include "support/Printers.h"
#include "support/TestDatabase.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <map>
#include <numeric>
#include <random>

using namespace Qt::StringLiterals;
using db::Value;

TEST(SqlText, FilterWordsBecomeNumbersOutsideTextAndParameters)
{
    const struct
    {
        QString filter, sql;
    } cases[] = {
        {u"Pago = False"_s, u"Pago = 0"_s},
        {u"Concluido = TRUE and Pago = false"_s, u"Concluido = 1 and Pago = 0"_s},
        {u"Nome = 'True' or Obs = \"false\""_s, u"Nome = 'True' or Obs = \"false\""_s},
        {u"Ativo = :true"_s, u"Ativo = :true"_s},
        {u"Trueness = 1 and x_false = 2"_s, u"Trueness = 1 and x_false = 2"_s},
        {u"Nome = 'it''s true' and A = true"_s, u"Nome = 'it''s true' and A = 1"_s},
    };
    for (const auto& c : cases)
        EXPECT_EQ(db::sql::translateFilter(c.filter), c.sql) << c.filter.toStdString();
}

TEST(SqlText, NamesQuotesAndWholeWords)
{
    EXPECT_EQ(db::sql::quoted(u"Nome"_s), u"\"Nome\""_s);
    EXPECT_EQ(db::sql::quoted(u"a\"b"_s), u"\"a\"\"b\""_s);
    EXPECT_EQ(db::sql::splitNames(u" Nome; Cod,,Data DESC ;"_s), (QStringList{u"Nome"_s, u"Cod"_s, u"Data DESC"_s}));
    EXPECT_TRUE(db::sql::namesColumn(u"Pago = False"_s, u"pago"_s));
    EXPECT_TRUE(db::sql::namesColumn(u"(Concluido=0) and Pago"_s, u"Pago"_s));
    EXPECT_FALSE(db::sql::namesColumn(u"Pagos = 1"_s, u"Pago"_s));
    EXPECT_FALSE(db::sql::namesColumn(u"NaoPago = 1"_s, u"Pago"_s));
    EXPECT_FALSE(db::sql::namesColumn(u"Pago = 1"_s, QString()));
}

TEST(StatementBuilder, TableSelectWithFilterMasterAndOrder)
{
    db::StatementBuilder b;
    b.setTable(u"Conta2"_s);
    EXPECT_EQ(b.select(), u"SELECT * FROM \"Conta2\" ORDER BY rowid"_s);
    b.setColumns({u"Cod"_s, u"Nome"_s});
    b.setFilter(u"Pago = False"_s);
    b.setDetailFields({u"CDConta1"_s});
    b.setIndexFieldNames(u"Nome;Cod"_s);
    EXPECT_EQ(b.select(db::StatementBuilder::keyIn(u"Cod"_s, 2)),
              u"SELECT \"Cod\", \"Nome\" FROM \"Conta2\" WHERE (Pago = 0) AND \"CDConta1\" = :__master0 AND "
              "\"Cod\" IN (:__rowkey0, :__rowkey1) ORDER BY \"Nome\", \"Cod\""_s);
    b.setSqlLines({u"SELECT 1"_s, u"WHERE 1"_s});
    EXPECT_FALSE(b.isTable());
    EXPECT_EQ(b.select(), u"SELECT 1\nWHERE 1"_s);
}

TEST(StatementBuilder, WritesNumberTheirParametersKeyLast)
{
    using B = db::StatementBuilder;
    EXPECT_EQ(B::insert(u"T"_s, {}), u"INSERT INTO \"T\" DEFAULT VALUES"_s);
    EXPECT_EQ(B::insert(u"T"_s, {u"A"_s, u"B"_s}), u"INSERT INTO \"T\" (\"A\", \"B\") VALUES (?1, ?2)"_s);
    EXPECT_EQ(B::update(u"T"_s, {u"A"_s, u"B"_s}, u"Cod"_s), u"UPDATE \"T\" SET \"A\" = ?1, \"B\" = ?2 WHERE \"Cod\" = ?3"_s);
    EXPECT_EQ(B::remove(u"T"_s, u"Cod"_s), u"DELETE FROM \"T\" WHERE \"Cod\" = ?1"_s);
}

TEST(StatementBuilder, BindsParametersMasterValuesAndKeys)
{
    TestDatabase database({u"CREATE TABLE T (A INTEGER)"_s});
    db::StatementBuilder b;
    b.setParam(u"Nome"_s, Value(u"Ana"_s));
    db::Statement stmt = database.connection.prepare(u"SELECT :nome, :__master0, :__rowkey1, :outro"_s);
    b.bind(stmt, {Value(qint64(7))}, {Value(qint64(1)), Value(qint64(2))});
    ASSERT_TRUE(stmt.step());
    EXPECT_EQ(stmt.textAt(0), u"Ana"_s);
    EXPECT_EQ(stmt.intAt(1), 7);
    EXPECT_EQ(stmt.intAt(2), 2);
    EXPECT_TRUE(stmt.isNull(3));
}

namespace {

// Rows of (name, code), placed by a RowOrder over two fields of a closed
// dataset: the order only reads their kinds and columns.
class RowOrderTest : public ::testing::Test
{
protected:
    RowOrderTest()
    {
        store.reset({db::RowStore::Storage::Text, db::RowStore::Storage::Int});
        name.setColumn(0, false, false, u"Nome"_s);
        code.setColumn(1, true, false, u"Cod"_s);
    }
    int add(const QString& n, qint64 c)
    {
        const int row = store.appendRow();
        store.set(row, 0, Value(n));
        store.set(row, 1, Value(c));
        return row;
    }
    const db::Field* find(const QString& n) const
    {
        return n.compare(u"nome"_s, Qt::CaseInsensitive) == 0 ? &name : n.compare(u"cod"_s, Qt::CaseInsensitive) == 0 ? &code : nullptr;
    }

    db::RowStore store;
    db::Dataset dataset;
    db::Field& name = dataset.declareField(u"Nome"_s, db::FieldKind::String, 20);
    db::Field& code = dataset.declareField(u"Cod"_s, db::FieldKind::Integer);
    db::RowOrder order{store};
};

} // namespace

TEST_F(RowOrderTest, ParsesNamesAndDirections)
{
    const auto finder = [this](const QString& n) { return find(n); };
    const auto keys = db::RowOrder::parse(u"Nome DESC; cod asc"_s, finder);
    ASSERT_EQ(keys.size(), 2u);
    EXPECT_EQ(keys[0], db::RowOrder::Key(&name, true));
    EXPECT_EQ(keys[1], db::RowOrder::Key(&code, false));
    for (const QString& bad : {u"Nome;Preco"_s, u"Nome DOWN"_s, u"Nome DESC x"_s}) {
        QString unknown;
        EXPECT_TRUE(db::RowOrder::parse(bad, finder, &unknown).empty()) << bad.toStdString();
        EXPECT_FALSE(unknown.isEmpty()) << bad.toStdString();
    }
}

TEST_F(RowOrderTest, PlacesRowsAndKeepsTheirPlaceAmongEqualKeys)
{
    const int bia = add(u"Bia"_s, 2), ana = add(u"ana"_s, 1), bia2 = add(u"Bia"_s, 3), caio = add(u"Caio"_s, 4);
    std::vector<int> rows{bia, ana, bia2, caio};
    order.setKeys({{&name, false}});
    order.sort(rows);
    EXPECT_EQ(rows, (std::vector<int>{ana, bia, bia2, caio})); // equal names stay as read, case folded
    // A row among equal keys stays where it is; a changed key moves it.
    EXPECT_EQ(order.place(rows, bia2, 0), 2);
    store.set(bia2, 0, Value(u"Abel"_s));
    EXPECT_EQ(order.place(rows, bia2, 3), 0);
    EXPECT_EQ(rows, (std::vector<int>{bia2, ana, bia, caio}));
    // Without keys a new row goes where it is asked, and sorting goes back
    // to the order the rows were read in.
    order.setKeys({});
    const int davi = add(u"Davi"_s, 5);
    EXPECT_EQ(order.place(rows, davi, 1), 1);
    order.sort(rows);
    EXPECT_EQ(rows, (std::vector<int>{bia, ana, bia2, caio, davi}));
    EXPECT_TRUE(order.isEmpty());
}

// Text cells live in one buffer per column: what the database's UTF-8
// decodes to is what QString::fromUtf8 makes of it, and cells changed
// longer, shorter, to null and back keep their neighbours intact while the
// buffer is packed again behind them.
TEST(RowStoreTexts, DecodeAsQtDoesAndSurviveChangesAndPacking)
{
    const QByteArray texts[] = {
        "Arroz Tipo 1",          "Feij\xC3\xA3o Org\xC3\xA2nico", "\xE2\x82\xAC 10",    "\xF0\x9F\x98\x80 emoji",
        "\xEF\xBB\xBF" "com BOM",    "corte \xC3",               "solto \xA3 byte",    "\xC0\x80 longo demais",
        "\xED\xA0\x80 metade", "",                          "a\xC3\xA3\xE2\x82\xAC" "b",
    };
    db::RowStore store;
    store.reset({db::RowStore::Storage::Int, db::RowStore::Storage::Text});
    for (const QByteArray& t : texts) {
        const int row = store.appendRow();
        store.setTextUtf8(row, 1, t.constData(), int(t.size()));
        EXPECT_EQ(store.get(row, 1), Value(QString::fromUtf8(t))) << t.toStdString();
        EXPECT_FALSE(store.isNull(row, 1));
    }
    const int blank = store.appendRow();
    EXPECT_TRUE(store.get(blank, 1).isNull());
    EXPECT_TRUE(store.textAt(blank, 1).isEmpty());

    // Many rewrites of a few cells, each longer or shorter than before:
    // every cell reads what was last written to it.
    std::vector<QString> expected;
    for (int row = 0; row < store.rowCount(); ++row)
        expected.push_back(store.get(row, 1).toText());
    for (int round = 0; round < 3000; ++round) {
        const int row = round % 4;
        const QString text = round % 7 == 0 ? QString() : QString(round % 50 + 1, QChar(u'a' + round % 26));
        store.set(row, 1, round % 7 == 0 ? Value() : Value(text));
        expected[size_t(row)] = text;
        EXPECT_EQ(store.isNull(row, 1), round % 7 == 0);
    }
    for (int row = 0; row < store.rowCount(); ++row)
        EXPECT_EQ(store.textAt(row, 1).toString(), expected[size_t(row)]) << row;
    EXPECT_EQ(store.get(5, 1), Value(QString::fromUtf8("corte \xC3")));
}

// Integer cells are kept in 32 bits until a value needs 64: every cell
// reads what was written, before and after the column grows.
TEST(RowStoreInts, KeepEveryValueAcrossTheWideningOfTheColumn)
{
    db::RowStore store;
    store.reset({db::RowStore::Storage::Int});
    const qint64 values[] = {0, 1, -1, 2147483647, -2147483647 - 1, 123456, 2147483648LL, -2147483649LL,
                             20261220143000LL, std::numeric_limits<qint64>::max(), std::numeric_limits<qint64>::min(), 7};
    std::vector<qint64> written;
    for (const qint64 v : values) {
        const int row = store.appendRow();
        store.setInt(row, 0, v);
        written.push_back(v);
        store.set(0, 0, Value(v)); // the first cell changed as well
        written[0] = v;
        for (int r = 0; r <= row; ++r)
            ASSERT_EQ(store.intAt(r, 0), written[size_t(r)]) << v << " row " << r;
        EXPECT_EQ(store.get(row, 0), Value(v));
    }
    const int blank = store.appendRow();
    EXPECT_TRUE(store.get(blank, 0).isNull());
    EXPECT_EQ(store.intAt(blank, 0), 0);
}

// Cells of one store compared with and copied from another's as stored:
// the comparison says what comparing their Values says (a null only equals
// a null, an empty text is not a null, 0.0 equals -0.0 and NaN nothing), and
// a copy reads back as the cell copied, narrow and wide integer columns
// alike. The last row taken out leaves the others as they were.
TEST(RowStoreCells, CompareAndCopyAsTheirValuesDo)
{
    using S = db::RowStore::Storage;
    const std::vector<S> storages{S::Int, S::Int, S::Real, S::Text};
    const QList<Value> cells[] = {
        {Value(), Value(qint64(0)), Value(qint64(7)), Value(qint64(-7)), Value(qint64(1) << 40)},
        {Value(), Value(qint64(0)), Value(qint64(20261220143000LL)), Value(qint64(-1))},
        {Value(), Value(0.0), Value(-0.0), Value(2.5), Value(std::numeric_limits<double>::quiet_NaN())},
        {Value(), Value(QString()), Value(u"Feijão"_s), Value(u"feijão"_s), Value(u"Feijão preto"_s)},
    };
    db::RowStore a, b;
    a.reset(storages);
    b.reset(storages);
    for (int column = 0; column < int(storages.size()); ++column) {
        const QList<Value>& values = cells[column];
        for (const Value& x : values) {
            for (const Value& y : values) {
                const int ra = a.appendRow(), rb = b.appendRow();
                a.set(ra, column, x);
                b.set(rb, column, y);
                SCOPED_TRACE(testing::Message() << "column " << column << " row " << ra);
                EXPECT_EQ(a.sameCell(ra, column, b, rb), a.get(ra, column) == b.get(rb, column));
                a.copyCell(ra, column, b, rb);
                EXPECT_EQ(a.isNull(ra, column), b.isNull(rb, column));
                if (!y.isReal() || y.toReal() == y.toReal()) {
                    EXPECT_EQ(a.get(ra, column), b.get(rb, column));
                }
            }
        }
    }
    const int rows = a.rowCount();
    const Value before = a.get(rows - 2, 3);
    const int extra = a.appendRow();
    a.set(extra, 3, Value(u"a sair"_s));
    a.set(extra, 0, Value(qint64(5)));
    a.removeLastRow();
    EXPECT_EQ(a.rowCount(), rows);
    EXPECT_EQ(a.get(rows - 2, 3), before);
    const int again = a.appendRow();
    EXPECT_EQ(again, rows);
    EXPECT_TRUE(a.get(again, 3).isNull());
    EXPECT_TRUE(a.get(again, 0).isNull());
}

// The index of an integer column against a plain count of rows per key,
// through many rows joining and leaving and keys changing, some of them
// several at once before the index hears of the first (as a reread of rows
// changes them): every key finds its one row, None, or Ambiguous.
TEST(RowIndexInts, FollowsRowsAndKeysAsAWalkWould)
{
    db::RowStore store;
    store.reset({db::RowStore::Storage::Int});
    db::RowIndex index(store, 0);
    std::vector<bool> listed;
    const auto expectAsCounted = [&](int round) {
        std::map<qint64, std::vector<int>> rows;
        for (int r = 0; r < store.rowCount(); ++r)
            if (listed[size_t(r)] && !store.isNull(r, 0))
                rows[store.intAt(r, 0)].push_back(r);
        for (qint64 key = -2; key < 700; ++key) {
            const auto it = rows.find(key);
            const int want = it == rows.end() ? db::RowIndex::None : it->second.size() > 1 ? db::RowIndex::Ambiguous : it->second[0];
            const int found = index.findStored(key);
            // A key once shared stays ambiguous: the walk answers for it.
            if (!(found == db::RowIndex::Ambiguous && want != db::RowIndex::Ambiguous)) {
                ASSERT_EQ(found, want) << "round " << round << " key " << key;
            }
        }
    };
    std::mt19937 random(7);
    for (int r = 0; r < 1500; ++r) {
        const int row = store.appendRow();
        store.set(row, 0, Value(qint64(random() % 2 ? r : random() % 600)));
        listed.push_back(true);
    }
    std::vector<int> all(size_t(store.rowCount()));
    std::iota(all.begin(), all.end(), 0);
    index.build(all);
    expectAsCounted(-1);
    for (int round = 0; round < 300; ++round) {
        const int row = int(random() % unsigned(store.rowCount()));
        switch (random() % 4) {
        case 0: { // a new row
            const int added = store.appendRow();
            store.set(added, 0, Value(qint64(600 + round % 90)));
            listed.push_back(true);
            index.add(added);
            break;
        }
        case 1: // a row leaves the list, or comes back
            if (listed[size_t(row)])
                index.remove(row, store.get(row, 0));
            else
                index.add(row);
            listed[size_t(row)] = !listed[size_t(row)];
            break;
        default: { // keys change, up to three before the index hears of them
            std::vector<std::pair<int, Value>> before;
            for (int k = 0; k < 1 + round % 3; ++k) {
                const int changed = int(random() % unsigned(store.rowCount()));
                if (!listed[size_t(changed)] || std::any_of(before.begin(), before.end(), [&](const auto& b) { return b.first == changed; }))
                    continue;
                before.emplace_back(changed, store.get(changed, 0));
                store.set(changed, 0, random() % 10 == 0 ? Value() : Value(qint64(random() % 700)));
            }
            for (const auto& [changed, old] : before) {
                index.remove(changed, old);
                index.add(changed);
            }
            break;
        }
        }
        expectAsCounted(round);
    }
}

// The database layer runs in a program without a GUI application: this test
// program is started with a QCoreApplication and links no GUI library.
TEST(DatabaseLayer, NeedsNoGuiApplication)
{
    ASSERT_NE(QCoreApplication::instance(), nullptr);
    EXPECT_FALSE(QCoreApplication::instance()->inherits("QGuiApplication"));
    TestDatabase database({u"CREATE TABLE Nomes (Cod INTEGER PRIMARY KEY, Nome VARCHAR(10))"_s});
    db::Dataset names(&database.connection);
    names.setTableName(u"Nomes"_s);
    names.open();
    names.append();
    names.field(u"Nome"_s).setText(u"Ana"_s);
    names.post();
    EXPECT_EQ(names.recordCount(), 1);
}

TEST(LookupKeyText, RealKeysReadAsTheIntegersTheyStandForOnlyInsideSixtyFourBits)
{
    const struct
    {
        Value key;
        QString text;
    } cases[] = {
        {Value(42.0), u"42"_s},
        {Value(-7.0), u"-7"_s},
        {Value(2.5), u"2.5"_s},
        {Value(qint64(42)), u"42"_s},
        {Value(u" 0042 "_s), u"0042"_s},
        {Value(1e19), u"1e+19"_s},
        {Value(-1e300), u"-1.0000000000000001e+300"_s},
        {Value(std::numeric_limits<double>::quiet_NaN()), u"nan"_s},
    };
    for (const auto& c : cases)
        EXPECT_EQ(db::lookupKeyText(c.key), c.text) << c.text.toStdString();
}
