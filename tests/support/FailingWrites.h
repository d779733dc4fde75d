#pragma once

#include "platform/db/engine/Connection.h"

#include <QString>

// Writes that fail on purpose, to show that an action failing in its middle
// leaves nothing half-written: a trigger raising an error before each write
// of event ("UPDATE ON Caixa", "UPDATE OF Saldo ON Caixa", "INSERT ON
// Pagtos", "DELETE ON Pedido") for which the condition holds (SQL over NEW,
// or over the tables), on either engine. It stays until stop() or the end
// of the object.
class FailingWrites
{
public:
    FailingWrites(db::Connection& c, const QString& event, const QString& when = {},
                  const QString& message = QStringLiteral("falha"), const QString& name = QStringLiteral("falha"))
        : c_(c), name_(name), table_(event.section(QLatin1Char(' '), -1))
    {
        const QString condition = when.isEmpty() ? QStringLiteral("1 = 1") : when;
        if (c.isServer()) {
            // The server's triggers take no subqueries in WHEN: the condition
            // is asked inside the function.
            c.exec(QStringLiteral("CREATE FUNCTION %1_f() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN "
                                  "IF %2 THEN RAISE EXCEPTION '%3'; END IF; "
                                  "IF TG_OP = 'DELETE' THEN RETURN OLD; END IF; RETURN NEW; END $$; "
                                  "CREATE TRIGGER %1 BEFORE %4 FOR EACH ROW EXECUTE FUNCTION %1_f();")
                       .arg(name_, condition, message, event));
        } else {
            c.exec(QStringLiteral("CREATE TEMP TRIGGER %1 BEFORE %2 WHEN %3 BEGIN SELECT RAISE(ABORT, '%4'); END")
                       .arg(name_, event, condition, message));
        }
        active_ = true;
    }
    ~FailingWrites()
    {
        if (active_ && c_.isOpen())
            stop();
    }
    FailingWrites(const FailingWrites&) = delete;
    FailingWrites& operator=(const FailingWrites&) = delete;

    void stop()
    {
        if (c_.isServer())
            c_.exec(QStringLiteral("DROP TRIGGER %1 ON %2; DROP FUNCTION %1_f();").arg(name_, table_));
        else
            c_.exec(QStringLiteral("DROP TRIGGER %1").arg(name_));
        active_ = false;
    }

private:
    db::Connection& c_;
    QString name_;
    QString table_;
    bool active_ = false;
};
