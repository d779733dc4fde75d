#pragma once

#include "data/NewDatabase.h"
#include "platform/db/engine/Connection.h"
#include "support/TempDir.h"
#include "support/TestServer.h"

#include <optional>

// A new shop database (its schema and starting rows) opened on a
// connection of the test's own: a file in a folder of its own, or, with a
// test server configured (support/TestServer.h), a database of its own
// there. For rules tested on a bare connection; ShopTest gives the data
// module too.
class ShopDatabase
{
public:
    // On the server when one is configured, unless told otherwise.
    explicit ShopDatabase(db::Connection& connection, bool onServer = testserver::enabled())
    {
        if (onServer) {
            server_.emplace();
            data::initServerDatabase(server_->settings());
            connection.openServer(server_->settings());
        } else {
            const QString path = dir_.file(QStringLiteral("bd_Ostrel.mdb"));
            data::createDatabase(path, QStringLiteral("senha"));
            connection.open(path, QStringLiteral("senha"));
        }
    }

private:
    TempDir dir_;
    std::optional<testserver::Database> server_;
};
