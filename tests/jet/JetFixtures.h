#pragma once

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <cstring>

// The Jet files of tests/jet/fixtures (made by MakeJetFixtures.java) and the
// values their generator was given, which the tests hold the imported rows
// against: the values are never learnt by reading the Jet file back.
namespace jetfixtures {

inline QString path(const QString& name)
{
    return QStringLiteral(OSTREL_JET_FIXTURES "/") + name;
}

struct Table
{
    QStringList columns;
    QList<QJsonArray> rows; // in the order they were written
};

// loja.mdb's tables, by name, in the generator's order.
inline const QList<QPair<QString, Table>>& shop()
{
    static const QList<QPair<QString, Table>> tables = [] {
        QList<QPair<QString, Table>> all;
        QFile file(path(QStringLiteral("loja.expected.json")));
        if (!file.open(QIODevice::ReadOnly))
            return all;
        const QJsonObject root = QJsonDocument::fromJson(file.readAll()).object();
        // The generator writes the tables in order; a JSON object keeps
        // them sorted, so the order is taken from the text itself.
        QStringList names = root.keys();
        file.seek(0);
        const QByteArray text = file.readAll();
        std::sort(names.begin(), names.end(), [&](const QString& a, const QString& b) {
            return text.indexOf(("\"" + a + "\": {").toUtf8()) < text.indexOf(("\"" + b + "\": {").toUtf8());
        });
        for (const QString& name : names) {
            const QJsonObject t = root.value(name).toObject();
            Table table;
            for (const QJsonValue& c : t.value(QStringLiteral("columns")).toArray())
                table.columns << c.toString();
            for (const QJsonValue& r : t.value(QStringLiteral("rows")).toArray())
                table.rows << r.toArray();
            all << qMakePair(name, table);
        }
        return all;
    }();
    return tables;
}

// One expected value: its kind ('i' integer, 'm' money in ten-thousandths,
// 'f' a double's bits, 'd' date-time text, 't' text; 'n' for NULL) and
// what follows the kind.
struct Expected
{
    char kind = 'n';
    QString text;
    qint64 integer() const { return text.toLongLong(); }
    quint64 bits() const { return text.toULongLong(nullptr, 16); }
};

inline Expected expected(const QJsonValue& v)
{
    if (v.isNull())
        return {};
    const QString s = v.toString();
    return Expected{char(s.at(0).toLatin1()), s.mid(2)};
}

inline quint64 bitsOf(double d)
{
    quint64 bits = 0;
    std::memcpy(&bits, &d, sizeof bits);
    return bits;
}

} // namespace jetfixtures
