#pragma once

// A new shop database with its data module, for the cash rules tested
// without screens; messages are scripted.
#include "CashRows.h"

#include "data/Dados.h"
#include "data/NewDatabase.h"
#include "platform/ui/Messages.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <memory>

class CashDataTest : public ::testing::Test
{
protected:
    CashDataTest()
    {
        settings.folder = dir.path();
        settings.password = QStringLiteral("senha da loja");
        data::createDatabase(settings.databasePath(), settings.password);
        tab = std::make_unique<TTab>(settings);
        cashrows::addChart(connection());
    }

    db::Connection& connection() { return *tab->ADOConnection1; }
    QString sql(const QString& query, const QList<db::Value>& params = {})
    {
        return cashrows::text(connection().scalar(query, params));
    }
    void exec(const QString& statement) { connection().exec(statement); }

    TempDir dir;
    db::DatabaseSettings settings;
    ui::ScriptedMessages messages;
    ui::ScopedMessageService scopedMessages{messages};
    std::unique_ptr<TTab> tab;
};
