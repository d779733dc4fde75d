// Finding rows by key without walking the list: a locate by an integer
// column and the lookups into a list are answered from an index the dataset
// keeps row by row. Every step that changes rows is followed by a check of
// both against a walk of the list, the first row in order winning.

#include "platform/db/Connection.h"
#include "platform/db/Dataset.h"
#include "platform/db/Field.h"
#include "support/Printers.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using db::Dataset;
using db::Value;

namespace {

const QStringList schema = {
    u"CREATE TABLE Itens (Cod INTEGER PRIMARY KEY AUTOINCREMENT, Codigo INTEGER, Nome VARCHAR(20) COLLATE NOCASE)"_s,
    u"CREATE TABLE Linhas (Cod INTEGER PRIMARY KEY AUTOINCREMENT, Item VARCHAR(5))"_s,
};

constexpr int Keys = 14;

class DatasetIndex : public ::testing::Test
{
protected:
    void SetUp() override
    {
        c.exec(u"INSERT INTO Itens (Codigo, Nome) VALUES (1, 'Arroz'), (2, 'Feijão'), (3, 'Café'), (3, 'Açúcar'), "
               "(4, 'Sal'), (5, 'Óleo'), (NULL, 'Sem código')"_s);
        for (int k = 0; k < Keys; ++k)
            c.exec(u"INSERT INTO Linhas (Item) VALUES (?1)"_s, {QString::number(k)});
        itens.setTableName(u"Itens"_s);
        itens.setIndexFieldNames(u"Nome"_s);
        itens.setFilter(u"Codigo IS NULL OR Codigo < 100"_s);
        itens.open();
        linhas.setTableName(u"Linhas"_s);
        linhas.addLookupField(u"NomeItem"_s, u"Item"_s, &itens, u"Codigo"_s, u"Nome"_s);
        linhas.open();
    }

    // The locate by Codigo and the lookup of every line agree with a walk
    // of the list for each key.
    void expectFoundAsByWalking()
    {
        const db::Field& codigo = itens.field(u"Codigo"_s);
        const db::Field& nome = itens.field(u"Nome"_s);
        const db::Field& nomeItem = linhas.field(u"NomeItem"_s);
        for (int k = 0; k < Keys; ++k) {
            SCOPED_TRACE(k);
            int position = -1;
            for (int p = 0; p < itens.recordCount() && position < 0; ++p)
                if (itens.atPosition(p, [&] { return !codigo.isNull() && codigo.asInteger() == k; }))
                    position = p;
            const QString name = position < 0 ? QString() : itens.atPosition(position, [&] { return nome.asString(); });
            itens.first();
            EXPECT_EQ(itens.locate(u"Codigo"_s, k), position >= 0);
            EXPECT_EQ(itens.recNo(), position >= 0 ? position + 1 : 1);
            EXPECT_EQ(linhas.atPosition(k, [&] { return nomeItem.asString(); }), name);
        }
    }

    void setCodigo(const QString& name, const Value& codigo)
    {
        ASSERT_TRUE(itens.locate(u"Nome"_s, name));
        itens.edit();
        itens.field(u"Codigo"_s).setValue(codigo);
        itens.post();
    }

    TestDatabase database{schema};
    db::Connection& c = database.connection;
    Dataset itens{&c};
    Dataset linhas{&c};
};

} // namespace

TEST_F(DatasetIndex, PostsInsertsAndRemovesAreFollowedRowByRow)
{
    expectFoundAsByWalking(); // 3 twice: 'Açúcar' comes first by name

    setCodigo(u"Óleo"_s, 9); // a key changed: 5 is gone, 9 found
    expectFoundAsByWalking();
    setCodigo(u"Açúcar"_s, 6); // one of a shared key left it
    expectFoundAsByWalking();
    setCodigo(u"Sem código"_s, 1); // a key shared again, by a row before it
    expectFoundAsByWalking();

    ASSERT_TRUE(itens.locate(u"Codigo"_s, 2));
    itens.edit();
    itens.field(u"Nome"_s).setText(u"Zimbro"_s); // moves to the end of the list
    itens.post();
    expectFoundAsByWalking();

    itens.append();
    itens.field(u"Codigo"_s).setInteger(7);
    itens.field(u"Nome"_s).setText(u"Batata"_s);
    itens.post();
    itens.insert();
    itens.field(u"Codigo"_s).setInteger(8);
    itens.field(u"Nome"_s).setText(u"Maçã"_s);
    itens.post();
    expectFoundAsByWalking();

    ASSERT_TRUE(itens.locate(u"Codigo"_s, 4));
    itens.remove();
    expectFoundAsByWalking();

    setCodigo(u"Café"_s, 500); // past the filter: the row leaves the list
    EXPECT_FALSE(itens.locate(u"Nome"_s, u"Café"_s));
    expectFoundAsByWalking();
}

TEST_F(DatasetIndex, RowsReadAgainAndRolledBackAreFollowed)
{
    expectFoundAsByWalking();
    const Value arroz = c.scalar(u"SELECT Cod FROM Itens WHERE Nome = 'Arroz'"_s);
    const Value sal = c.scalar(u"SELECT Cod FROM Itens WHERE Nome = 'Sal'"_s);
    const Value oleo = c.scalar(u"SELECT Cod FROM Itens WHERE Nome = 'Óleo'"_s);
    // Another writer: a key changed, a row deleted, a row added, a row moved
    // out of the filter.
    c.exec(u"UPDATE Itens SET Codigo = 11 WHERE Cod = ?1"_s, {arroz});
    c.exec(u"DELETE FROM Itens WHERE Cod = ?1"_s, {sal});
    c.exec(u"INSERT INTO Itens (Codigo, Nome) VALUES (12, 'Trigo')"_s);
    const Value trigo = c.lastInsertId();
    c.exec(u"UPDATE Itens SET Codigo = 300 WHERE Cod = ?1"_s, {oleo});
    itens.refreshRows({arroz, sal, trigo, oleo});
    expectFoundAsByWalking();

    {
        db::Transaction t(c);
        setCodigo(u"Feijão"_s, 13);
        itens.append();
        itens.field(u"Codigo"_s).setInteger(10);
        itens.field(u"Nome"_s).setText(u"Milho"_s);
        itens.post();
        expectFoundAsByWalking();
        // Left without a commit: the rows come back as they were.
    }
    expectFoundAsByWalking();
    EXPECT_TRUE(itens.locate(u"Codigo"_s, 2));

    itens.close();
    EXPECT_EQ(linhas.atPosition(2, [&] { return linhas.field(u"NomeItem"_s).asString(); }), QString());
    itens.open();
    expectFoundAsByWalking();
}
