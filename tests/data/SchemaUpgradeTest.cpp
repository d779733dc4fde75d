// Files and server databases made before the product code was widened to
// 64 bits and before the company had a PIX key: opened by the program, they
// get the column and the wider declaration, keep every row, and take a
// scanned 13-digit code.
#include "data/Dados.h"
#include "data/NewDatabase.h"
#include "data/Schema.h"
#include "platform/ui/Messages.h"
#include "support/TempDir.h"
#include "support/TestServer.h"

#include <gtest/gtest.h>

#include <optional>

using namespace Qt::StringLiterals;

namespace {

class SchemaUpgrade : public ::testing::Test
{
protected:
    SchemaUpgrade()
    {
        settings.folder = dir.path();
        settings.password = u"senha da loja"_s;
        if (testserver::enabled()) {
            server.emplace();
            settings.server = server->settings();
            data::initServerDatabase(settings.server);
        } else {
            data::createDatabase(settings.databasePath(), settings.password);
        }
    }

    // The database as the program made it before: Produtos.Cod a 32-bit
    // integer, Ostrel without ChavePix, one product and the company row.
    void makeOlder()
    {
        db::Connection old;
        if (settings.server.isSet()) {
            old.openServer(settings.server);
            old.exec(u"ALTER TABLE ostrel DROP COLUMN chavepix"_s);
            old.exec(u"COMMENT ON COLUMN produtos.cod IS 'Cod INTEGER'"_s);
        } else {
            old.open(settings.databasePath(), settings.password);
            for (const QString& table : {u"Produtos"_s, u"Ostrel"_s}) {
                QString create = old.scalar(u"SELECT sql FROM sqlite_master WHERE name = ?1"_s, {db::Value(table)}).toText();
                create.replace(u"\"Cod\" BIGINT"_s, u"\"Cod\" INTEGER"_s);
                create.replace(u", \"ChavePix\" VARCHAR(77) COLLATE PTBR"_s, QString());
                create.replace(u"CREATE TABLE \"%1\""_s.arg(table), u"CREATE TABLE \"%1Old\""_s.arg(table));
                old.exec(create);
                QStringList columns;
                for (const db::ColumnInfo& c : old.columns(table + u"Old"_s))
                    columns << u'"' + c.name + u'"';
                old.exec(u"INSERT INTO \"%1Old\" SELECT %2 FROM \"%1\""_s.arg(table, columns.join(u", "_s)));
                old.exec(u"DROP TABLE \"%1\""_s.arg(table));
                old.exec(u"ALTER TABLE \"%1Old\" RENAME TO \"%1\""_s.arg(table));
                const QStringList statements = data::schema::createStatements(table);
                for (qsizetype i = 1; i < statements.size(); ++i)
                    old.exec(statements[i]);
            }
        }
        old.exec(u"INSERT INTO Produtos (Reg, Cod, Nome, Ativo) VALUES (5, 1234, 'Prego', 1)"_s);
        old.exec(u"UPDATE Ostrel SET Nome = 'Loja Antiga'"_s);
        EXPECT_FALSE(hasColumn(old, u"Ostrel"_s, u"ChavePix"_s));
    }

    static bool hasColumn(db::Connection& c, const QString& table, const QString& column)
    {
        for (const db::ColumnInfo& info : c.columns(table))
            if (info.name.compare(column, Qt::CaseInsensitive) == 0)
                return true;
        return false;
    }
    static QString declaredType(db::Connection& c, const QString& table, const QString& column)
    {
        for (const db::ColumnInfo& info : c.columns(table))
            if (info.name.compare(column, Qt::CaseInsensitive) == 0)
                return info.declaredType;
        return {};
    }

    TempDir dir;
    std::optional<testserver::Database> server;
    os::DatabaseSettings settings;
    ui::ScriptedMessages messages;
    ui::ScopedMessageService scoped{messages};
};

TEST_F(SchemaUpgrade, AnOlderDatabaseGetsThePixKeyAndTheWideCodeWithItsRowsKept)
{
    makeOlder();
    {
        TTab tab(settings);
        EXPECT_TRUE(messages.shown().isEmpty()) << messages.texts().join(u'|').toStdString();
        db::Connection& c = *tab.ADOConnection1;
        EXPECT_TRUE(hasColumn(c, u"Ostrel"_s, u"ChavePix"_s));
        EXPECT_EQ(declaredType(c, u"Produtos"_s, u"Cod"_s), u"BIGINT"_s);
        EXPECT_EQ(tab.TbOstrel->field(u"Nome"_s).asString(), u"Loja Antiga"_s);
        EXPECT_TRUE(tab.TbOstrel->field(u"ChavePix"_s).isNull());
        if (!c.isServer()) {
            EXPECT_EQ(c.scalar(u"PRAGMA integrity_check"_s).toText(), u"ok"_s);
        }

        // A scanned EAN-13 is taken, and the old product is as it was.
        db::Dataset products(tab.ADOConnection1);
        products.setTableName(u"Produtos"_s);
        products.open();
        EXPECT_EQ(products.field(u"Cod"_s).kind(), db::FieldKind::LargeInt);
        ASSERT_TRUE(products.locate(u"Reg"_s, db::Value(5)));
        EXPECT_EQ(products.field(u"Cod"_s).asInteger(), 1234);
        products.edit();
        products.field(u"Cod"_s).setText(u"7891234567895"_s);
        EXPECT_NO_THROW(products.post());
        EXPECT_EQ(c.scalar(u"SELECT Cod FROM Produtos WHERE Reg = 5"_s).toInt(), Q_INT64_C(7891234567895));

        // The key is kept like any text of the company.
        tab.TbOstrel->edit();
        tab.TbOstrel->field(u"ChavePix"_s).setString(u"loja@exemplo.com.br"_s);
        tab.TbOstrel->post();
    }
    // Opened again: nothing more to do, and what was written is there.
    TTab again(settings);
    EXPECT_TRUE(messages.shown().isEmpty()) << messages.texts().join(u'|').toStdString();
    EXPECT_EQ(again.TbOstrel->field(u"ChavePix"_s).asString(), u"loja@exemplo.com.br"_s);
    EXPECT_EQ(declaredType(*again.ADOConnection1, u"Produtos"_s, u"Cod"_s), u"BIGINT"_s);
}

// A new database has both from the start; opening it writes nothing.
TEST_F(SchemaUpgrade, ANewDatabaseAlreadyHasThemAll)
{
    TTab tab(settings);
    EXPECT_TRUE(messages.shown().isEmpty());
    EXPECT_TRUE(hasColumn(*tab.ADOConnection1, u"Ostrel"_s, u"ChavePix"_s));
    EXPECT_EQ(declaredType(*tab.ADOConnection1, u"Produtos"_s, u"Cod"_s), u"BIGINT"_s);
    if (!tab.ADOConnection1->isServer()) {
        const qint64 version = tab.ADOConnection1->scalar(u"PRAGMA schema_version"_s).toInt();
        tab.connectDatabase();
        EXPECT_EQ(tab.ADOConnection1->scalar(u"PRAGMA schema_version"_s).toInt(), version);
    }
}

} // namespace
