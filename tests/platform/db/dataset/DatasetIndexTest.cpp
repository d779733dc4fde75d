// Finding rows by key without walking the list: a locate by an integer
// column and the lookups into a list are answered from an index the dataset
// keeps row by row. Every step that changes rows is followed by a check of
// both against a walk of the list, the first row in order winning.

#include "platform/db/engine/Connection.h"
#include "platform/db/dataset/DataSource.h"
#include "platform/db/dataset/Dataset.h"
#include "platform/db/dataset/Field.h"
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

// A table in an index order reads its rows in stored order and its order
// from the index: the list comes out as the one statement in that order
// gives it, equal names in key order, with filters, parameters, a master
// link, an order of two fields, and without a key to order by.
TEST(DatasetIndexOrder, ListsTheRowsAsTheStatementInIndexOrderDoes)
{
    TestDatabase database({u"CREATE TABLE Grupos (Cod INTEGER PRIMARY KEY)"_s,
                           u"CREATE TABLE Nomes (Cod INTEGER PRIMARY KEY AUTOINCREMENT, Grupo INTEGER, Nome VARCHAR(20) COLLATE NOCASE)"_s,
                           u"CREATE INDEX ix_Nomes_Nome ON Nomes (Nome)"_s,
                           u"CREATE TABLE Textos (Sigla VARCHAR(5) PRIMARY KEY, Nome VARCHAR(20) COLLATE NOCASE)"_s});
    db::Connection& c = database.connection;
    c.exec(u"INSERT INTO Grupos (Cod) VALUES (1), (2)"_s);
    const QStringList names = {u"Maçã"_s, u"banana"_s, u"água"_s, u"Banana"_s, u"Agua"_s, u"maca"_s, u"Zebra"_s, u"ÁGUA"_s};
    for (int round = 0; round < 3; ++round)
        for (int i = 0; i < names.size(); ++i)
            c.exec(u"INSERT INTO Nomes (Grupo, Nome) VALUES (?1, ?2)"_s, {qint64(1 + (i + round) % 2), names[i]});
    c.exec(u"INSERT INTO Nomes (Grupo, Nome) VALUES (1, NULL), (2, NULL)"_s);
    c.exec(u"DELETE FROM Nomes WHERE Cod IN (3, 9, 20)"_s);
    c.exec(u"INSERT INTO Nomes (Cod, Grupo, Nome) VALUES (3, 2, 'Banana')"_s); // a gap filled: stored order is key order
    c.exec(u"INSERT INTO Textos (Sigla, Nome) VALUES ('SP', 'São Paulo'), ('AC', 'Acre'), ('RJ', 'rio'), ('BA', 'Bahia')"_s);

    const auto listed = [](Dataset& d, const QString& key) {
        QStringList keys;
        for (int p = 0; p < d.recordCount(); ++p)
            keys.append(d.atPosition(p, [&] { return d.field(key).asString(); }));
        return keys;
    };
    const auto asRead = [&c](const QString& sql, const QList<Value>& params = {}) {
        QStringList keys;
        db::Statement stmt = c.prepare(sql);
        for (int i = 0; i < params.size(); ++i)
            stmt.bind(i + 1, params[i]);
        while (stmt.step())
            keys.append(stmt.textAt(0));
        return keys;
    };

    Dataset nomes(&c);
    nomes.setTableName(u"Nomes"_s);
    nomes.setIndexFieldNames(u"Nome"_s);
    nomes.open();
    EXPECT_EQ(listed(nomes, u"Cod"_s), asRead(u"SELECT Cod FROM Nomes ORDER BY Nome"_s));
    EXPECT_EQ(nomes.recordCount(), 24);

    nomes.close();
    nomes.setFilter(u"Nome LIKE :Texto AND Grupo = 1"_s);
    nomes.setParam(u"Texto"_s, Value(u"%a%"_s));
    nomes.open();
    EXPECT_EQ(listed(nomes, u"Cod"_s), asRead(u"SELECT Cod FROM Nomes WHERE Nome LIKE '%a%' AND Grupo = 1 ORDER BY Nome"_s));

    nomes.close();
    nomes.setFilter({});
    nomes.setIndexFieldNames(u"Grupo;Nome"_s);
    nomes.setColumnNames({u"Cod"_s, u"Grupo"_s, u"Nome"_s});
    nomes.open();
    EXPECT_EQ(listed(nomes, u"Cod"_s), asRead(u"SELECT Cod FROM Nomes ORDER BY Grupo, Nome"_s));

    // As the detail of a group.
    Dataset grupos(&c);
    grupos.setTableName(u"Grupos"_s);
    db::DataSource source(&grupos);
    Dataset detail(&c);
    detail.setTableName(u"Nomes"_s);
    detail.setIndexFieldNames(u"Nome"_s);
    detail.setMasterLink(&source, u"Cod"_s, u"Grupo"_s);
    grupos.open();
    detail.open();
    EXPECT_EQ(listed(detail, u"Cod"_s), asRead(u"SELECT Cod FROM Nomes WHERE Grupo = 1 ORDER BY Nome"_s));
    grupos.next();
    EXPECT_EQ(listed(detail, u"Cod"_s), asRead(u"SELECT Cod FROM Nomes WHERE Grupo = 2 ORDER BY Nome"_s));

    // Without the key among its columns, or keyed by a text, a table is
    // read in index order by the one statement.
    Dataset semChave(&c);
    semChave.setTableName(u"Nomes"_s);
    semChave.setColumnNames({u"Nome"_s, u"Grupo"_s});
    semChave.setIndexFieldNames(u"Nome"_s);
    semChave.open();
    EXPECT_EQ(listed(semChave, u"Nome"_s), asRead(u"SELECT Nome FROM Nomes ORDER BY Nome"_s));
    Dataset textos(&c);
    textos.setTableName(u"Textos"_s);
    textos.setIndexFieldNames(u"Nome"_s);
    textos.open();
    EXPECT_EQ(listed(textos, u"Sigla"_s), (QStringList{u"AC"_s, u"BA"_s, u"RJ"_s, u"SP"_s}));
}
