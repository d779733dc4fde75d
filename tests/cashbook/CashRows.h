#pragma once

// Rows of the cash book written and read with plain SQL, so that what the
// cash rules and screens did is checked in the file itself. Amounts are in
// ten-thousandths (50,00 is 500000), dates 'yyyy-MM-dd'.
#include "platform/db/engine/Connection.h"
#include "support/Printers.h"

#include <QStringList>

namespace cashrows {

inline QString text(const db::Value& v)
{
    return v.isNull() ? QStringLiteral("NULL") : v.isText() ? v.toText() : QString::number(v.toInt());
}

// The current period starts on this day with this balance.
inline void setCurrentPeriod(db::Connection& c, const QString& start, qint64 initial)
{
    c.exec(QStringLiteral("UPDATE CaixaFech SET DataInicial = ?1, SaldoInicial = ?2 WHERE Ativo = 1"),
           {start + QStringLiteral(" 00:00:00"), initial});
}

// An open entry of kind 2 (credit) or 3 (debit), booked under accounts
// 1/10 and payment form 1.
inline void addEntry(db::Connection& c, qint64 cod, const QString& date, int kind, qint64 amount,
                     const QString& historico = QStringLiteral("Lançamento"))
{
    c.exec(QStringLiteral("INSERT INTO Caixa (Cod, Data, Doc, Historico, Obs, Conta1, Conta2, Conta3, CdFormaPagto, CdTipo, "
                          "Credito, Debito, Ok) VALUES (?1, ?2, ?3, ?4, 'obs', 1, 10, NULL, 1, ?5, ?6, ?7, 0)"),
           {cod, date + QStringLiteral(" 00:00:00"), QStringLiteral("D%1").arg(cod), historico, kind,
            kind == 2 ? db::Value(amount) : db::Value(), kind == 3 ? db::Value(amount) : db::Value()});
}

// "Ok|Saldo" of an entry.
inline QString entryState(db::Connection& c, qint64 cod)
{
    db::Statement st = c.prepare(QStringLiteral("SELECT Ok, Saldo FROM Caixa WHERE Cod = ?1"), false);
    st.bind(1, cod);
    if (!st.step())
        return QStringLiteral("NULL");
    return st.textAt(0) + u'|' + (st.isNull(1) ? QStringLiteral("NULL") : st.textAt(1));
}

// Every period in order: "DataInicial|DataFinal|SaldoInicial|VrCreditos|VrDebitos|SaldoFinal|Ativo", dates
// as days.
inline QStringList periods(db::Connection& c)
{
    db::Statement st = c.prepare(QStringLiteral(
        "SELECT substr(DataInicial, 1, 10), substr(DataFinal, 1, 10), SaldoInicial, VrCreditos, VrDebitos, SaldoFinal, "
        "Ativo FROM CaixaFech ORDER BY Cod"), false);
    QStringList rows;
    while (st.step()) {
        QStringList values;
        for (int i = 0; i < st.columnCount(); ++i)
            values << (st.isNull(i) ? QStringLiteral("NULL") : st.textAt(i));
        rows << values.join(u'|');
    }
    return rows;
}

// A small chart: kinds 1 neutral, 2 credit, 3 debit.
inline void addChart(db::Connection& c)
{
    c.exec(QStringLiteral("INSERT INTO Conta1 (Cod, Nome, Ativo, CdTipo) VALUES "
                          "(1, 'Receitas', 1, 2), (2, 'Despesas', 1, 3), (3, 'Geral', 1, 1)"));
    c.exec(QStringLiteral("INSERT INTO Conta2 (Cod, Nome, CDConta1, Ativo, CdTipo) VALUES "
                          "(10, 'Vendas balcão', 1, 1, 2), (11, 'Serviços', 1, 1, 1), (14, 'Estornos', 1, 1, 3), "
                          "(12, 'Aluguel', 2, 1, 3), (15, 'Energia', 2, 0, 1), (13, 'Outras', 3, 1, 1)"));
    c.exec(QStringLiteral("INSERT INTO Conta3 (Cod, Nome, CdConta2, Ativo, CdTipo) VALUES "
                          "(20, 'Dinheiro', 10, 1, 2), (21, 'Cartão', 10, 1, 1), (23, 'Taxas', 10, 1, 3), "
                          "(24, 'Centro', 12, 1, 3), (22, 'Diversos', 13, 1, 1)"));
    c.exec(QStringLiteral("INSERT INTO FormaPagto (Cod, CdTipo, Nome, Despesa, Ativo) VALUES "
                          "(1, 1, 'Dinheiro', 0, 1), (2, 2, 'Cartão', 0, 1), (3, 3, 'Boleto', 0, 1)"));
}

} // namespace cashrows
