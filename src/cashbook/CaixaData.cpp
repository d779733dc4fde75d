#include "cashbook/CaixaData.h"

#include "data/Dados.h"
#include "platform/db/dataset/Dataset.h"

using namespace Qt::StringLiterals;

namespace cashbook {

const QString InvalidPeriod = u"Período Inválido, confira as datas!"_s;
const QString OpenCondition = u"WHERE Ok = 0 AND CdTipo IN (2, 3)"_s;

namespace {

const QString MoneyFormat = u",0.00"_s;

} // namespace

db::Dataset* newEntriesQuery(db::Connection* connection, QObject* parent)
{
    auto* entries = new db::Dataset(connection, parent, u"QryCaixa"_s);
    entries->setSqlLines({u"SELECT * FROM Caixa"_s, OpenCondition, u"ORDER BY Data, Cod"_s});
    // Conta3 is not in this list, so an entry may stop at the second account level.
    for (const char* column : {"Historico", "Conta1", "Conta2"})
        entries->field(QString::fromLatin1(column)).setRequired(true);
    for (const char* column : {"Credito", "Debito", "Saldo"})
        entries->field(QString::fromLatin1(column)).setDisplayFormat(MoneyFormat);
    entries->addLookupField(u"Forma_Pagto"_s, u"CdFormaPagto"_s, Tab->TbFormaPagto, u"Cod"_s, u"Nome"_s, 30);
    return entries;
}

db::Dataset* newPeriodQuery(db::Connection* connection, QObject* parent)
{
    auto* period = new db::Dataset(connection, parent, u"QryCaixaFech"_s);
    period->setSql(u"SELECT * FROM CaixaFech WHERE Ativo = 1 ORDER BY Cod"_s);
    period->setReadOnly(true);
    for (const char* column : {"SaldoInicial", "VrCreditos", "VrDebitos", "SaldoFinal"})
        period->field(QString::fromLatin1(column)).setDisplayFormat(MoneyFormat);
    return period;
}

db::Dataset* newSumQuery(db::Connection* connection, QObject* parent)
{
    auto* sums = new db::Dataset(connection, parent, u"QryCaixaSum"_s);
    // The aliases repeat the column names of Caixa, so editors bind to Credito and Debito as they
    // do for an entry. Over no rows SQL still returns one row, with both sums null, which moneyOf
    // turns into 0.
    sums->setSqlLines({u"SELECT SUM(Credito) AS Credito, SUM(Debito) AS Debito FROM Caixa"_s, OpenCondition});
    sums->setReadOnly(true);
    for (const char* column : {"Credito", "Debito"})
        sums->declareField(QString::fromLatin1(column), db::FieldKind::Currency).setDisplayFormat(MoneyFormat);
    return sums;
}

db::Dataset* newAccountQuery(int level, db::Connection* connection, QObject* parent)
{
    // The level must be 1, 2 or 3, as it picks the statement at level - 1: level 2 reads Conta2
    // and names the dataset QryConta2.
    static const char* const selects[] = {
        "SELECT Cod, Nome, CdTipo, Ativo FROM Conta1",
        "SELECT Cod, Nome, CdConta1, CdTipo, Ativo FROM Conta2",
        "SELECT Cod, Nome, CdConta2, CdTipo, Ativo FROM Conta3",
    };
    auto* accounts = new db::Dataset(connection, parent, u"QryConta%1"_s.arg(level));
    // Inactive accounts are listed too; Ativo comes along as a column for whoever needs to tell
    // them apart.
    accounts->setSqlLines({QString::fromLatin1(selects[level - 1]), u"WHERE CdTipo IN (1, 2, 3)"_s, u"ORDER BY Nome"_s});
    accounts->setReadOnly(true);
    return accounts;
}

db::Dataset* newKindsTable(db::Connection* connection, QObject* parent)
{
    auto* kinds = new db::Dataset(connection, parent, u"TbContaTipo"_s);
    kinds->setTableName(u"ContaTipo"_s);
    // Leaves out kind 1, the one a removed entry is blanked to.
    kinds->setFilter(u"Cod > 1"_s);
    kinds->setReadOnly(true);
    return kinds;
}

db::Money moneyOf(const db::Field& field)
{
    return field.isNull() ? db::Money() : field.asMoney();
}

} // namespace cashbook
