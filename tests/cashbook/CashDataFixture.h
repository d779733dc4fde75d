#pragma once

// A new shop database with its data module, for the cash rules tested
// without screens; messages are scripted.
#include "CashRows.h"

#include "support/ShopFixture.h"

class CashDataTest : public ShopTest
{
protected:
    CashDataTest() { cashrows::addChart(connection()); }

    QString sql(const QString& query, const QList<db::Value>& params = {})
    {
        return cashrows::text(connection().scalar(query, params));
    }
};
