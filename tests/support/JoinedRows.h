#pragma once

#include "platform/db/engine/Connection.h"

#include <QStringList>

// Every row of a query, its columns as text (a real as the file's engine
// writes it, "2.0") joined by columns, NULL written as null, the rows
// joined by rows: what "SELECT group_concat(a || '|' || IFNULL(b, 'NULL'))"
// says on the file, on either engine.
inline QString joinedRows(db::Connection& c, const QString& query, const QList<db::Value>& params = {},
                          const QString& columns = QStringLiteral("|"), const QString& rows = QStringLiteral(","),
                          const QString& null = QStringLiteral("NULL"))
{
    db::Statement st = c.prepare(query, false);
    for (int i = 0; i < params.size(); ++i)
        st.bind(i + 1, params[i]);
    QStringList all;
    while (st.step()) {
        QStringList values;
        for (int column = 0; column < st.columnCount(); ++column)
            values << (st.isNull(column) ? null : st.textAt(column));
        all << values.join(columns);
    }
    return all.join(rows);
}
