#pragma once

// The set-up the benchmarks of the program's rules and screens share: a
// folder of their own, the program's settings for it, a shop database in it
// and the data module open over it, with the messages answered as the
// benchmark says from before the data module opens. Everything goes with
// the shop, the data module first.
#include "data/Dados.h"
#include "data/NewDatabase.h"
#include "platform/db/engine/Connection.h"
#include "platform/os/Settings.h"
#include "platform/ui/Messages.h"

#include <QString>
#include <QTemporaryDir>

#include <functional>
#include <memory>
#include <optional>

namespace bench {

class Shop
{
public:
    // What writes the shop's database into the folder instead of a new,
    // empty one (bench::productDatabase), before the data module opens it.
    using Build = std::function<void(const os::DatabaseSettings&)>;

    explicit Shop(ui::MessageService* messages = nullptr, const Build& build = {})
    {
        settings.folder = dir.path();
        settings.password = QStringLiteral("bench");
        if (build)
            build(settings);
        else
            data::createDatabase(settings.databasePath(), settings.password);
        if (messages)
            scopedMessages.emplace(*messages);
        tab = std::make_unique<TTab>(settings);
    }
    Shop(const Shop&) = delete;
    Shop& operator=(const Shop&) = delete;

    db::Connection& connection() const { return *tab->ADOConnection1; }
    QString file(const QString& name) const { return dir.filePath(name); }

    QTemporaryDir dir;
    os::DatabaseSettings settings;
    std::optional<ui::ScopedMessageService> scopedMessages;
    std::unique_ptr<TTab> tab;
};

} // namespace bench
