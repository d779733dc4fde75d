#pragma once

#include "data/Dados.h"
#include "data/NewDatabase.h"
#include "platform/db/engine/Connection.h"
#include "platform/ui/Messages.h"
#include "support/JoinedRows.h"
#include "support/Printers.h"
#include "support/TempDir.h"
#include "support/TestServer.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

// A new shop database with its data module (Tab), messages scripted: the
// fixture of rules tested without screens, and the base of the program
// fixture (support/ProgramFixture.h). Rows are written with exec() and
// checked with sql() and dump().
//
// With a test server configured (support/TestServer.h) the database is a
// new one on the server, unless the fixture is about the file itself
// (ShopTest(OnFile)).
class ShopTest : public ::testing::Test
{
protected:
    enum Place { OnServerWhenConfigured, OnFile };
    explicit ShopTest(Place place = OnServerWhenConfigured)
    {
        settings.folder = dir.path();
        settings.password = QStringLiteral("senha da loja");
        if (place == OnServerWhenConfigured && testserver::enabled()) {
            serverDatabase.emplace();
            settings.server = serverDatabase->settings();
            data::initServerDatabase(settings.server);
        } else {
            if (place == OnFile)
                testserver::keepToFile();
            data::createDatabase(settings.databasePath(), settings.password);
        }
        tab = std::make_unique<TTab>(settings);
    }
    bool onServer() const { return settings.server.isSet(); }
    ~ShopTest() override { tab.reset(); }

    db::Connection& connection() { return *tab->ADOConnection1; }
    // One value of a query as text: NULL, a text, or an integer.
    QString sql(const QString& query, const QList<db::Value>& params = {})
    {
        const db::Value v = tab->ADOConnection1->scalar(query, params);
        return v.isNull() ? QStringLiteral("NULL") : v.isText() ? v.toText() : QString::number(v.toInt());
    }
    void exec(const QString& statement) { tab->ADOConnection1->exec(statement); }
    // Every row of a query, its columns joined (support/JoinedRows.h).
    QString joined(const QString& query, const QList<db::Value>& params = {}, const QString& columns = QStringLiteral("|"),
                   const QString& rows = QStringLiteral(","), const QString& null = QStringLiteral("NULL"))
    {
        return joinedRows(connection(), query, params, columns, rows, null);
    }
    // Every row of a table, columns joined by '|', in key order.
    QStringList dump(const QString& table)
    {
        db::Statement st = tab->ADOConnection1->prepare(QStringLiteral("SELECT * FROM %1 ORDER BY 1").arg(table), false);
        QStringList rows;
        while (st.step()) {
            QStringList values;
            for (int c = 0; c < st.columnCount(); ++c)
                values << (st.isNull(c) ? QStringLiteral("NULL") : st.textAt(c));
            rows << values.join(u'|');
        }
        return rows;
    }
    // Every row of each table.
    QList<QStringList> dump(const QStringList& tables)
    {
        QList<QStringList> all;
        for (const QString& t : tables)
            all << dump(t);
        return all;
    }

    TempDir dir;
    std::optional<testserver::Database> serverDatabase;
    os::DatabaseSettings settings;
    ui::ScriptedMessages messages;
    ui::ScopedMessageService scopedMessages{messages};
    std::unique_ptr<TTab> tab;
};
