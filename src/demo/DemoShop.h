#pragma once

#include "platform/os/Settings.h"

#include <QDate>

namespace demo {

// How much of a shop the demo makes: months of movement before today and
// orders on each working day. The test makes a small one.
struct DemoSize
{
    int months = 3;        // full months before the current one
    int ordersPerDay = 10; // orders concluded on each working day
    int productVariants = 0; // 0: every variant of every product (a few hundred products)
    QDate today = QDate::currentDate();

    static DemoSize small();
};

// Creates a new database of the settings with a believable small hardware
// and grocery shop (fixed seed: the same rows for the same size and day):
// registers, a chart of accounts, salespeople with their accounts, the
// months' purchases posted to stock with their instalments, orders
// concluded and received each working day with their cash credits, the
// cash expenses, the instalments due paid into the cash book, each past
// month's cash closed, and today's open quotes, concluded orders awaiting
// payment, tasks and contacts.
//
// Every row is written through the rules the screens use (the order,
// receipt, purchase, cash and payables rules classes and the data module's
// tables), so totals, stock, profits and balances agree with the
// consultations. The whole shop is one transaction, made beside the file
// and moved into place when whole: a failure (or a kill) leaves no file.
// Refuses, changing nothing, when the file exists (db::Error).
void createDemoShop(os::DatabaseSettings& settings, const DemoSize& size = {});

} // namespace demo
