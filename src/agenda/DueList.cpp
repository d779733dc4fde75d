/*
 * Reads the tasks not done and the instalments not paid up to the end of a day, either as two open
 * datasets with their total (read) or as bare figures over a connection (count). The constructor
 * only prepares the queries; the lists open once read has set their end date. Both ways use the
 * same conditions, the same end date and the same conversion to money, so their figures agree.
 */
#include "agenda/DueList.h"

#include "platform/db/engine/Connection.h"
#include "platform/db/dataset/Dataset.h"

using namespace Qt::StringLiterals;

namespace agenda {

namespace {

// Midnight at the start of the day after day, as the file keeps dates:
// everything before it is due by the end of day.
db::Value endOf(const QDate& day)
{
    // For 10 March this is 11 March at midnight, so with the strict < in the queries an open task
    // at 23:59 on the 10th is due and one at 00:00 on the 11th is not.
    return db::Value(db::sqlDate(day.addDays(1)));
}

const QString TasksDue = u" FROM Tarefas WHERE Realizado = 0 AND Data < :Fim"_s;
const QString InstalmentsDue = u" WHERE p.PgtoOk = 0 AND p.DataVcto < :Fim"_s;

db::Money valueOf(double valor)
{
    return db::Money::fromDouble(valor);
}

} // namespace

DueList::DueList(db::Connection* connection, QObject* parent)
    : QObject(parent), connection_(connection)
{
    TbTarefas = new db::Dataset(connection, this, u"TbTarefas"_s);
    TbTarefas->setSql(u"SELECT Cod, Data, Descricao, Obs"_s + TasksDue + u" ORDER BY Data, Cod"_s);
    TbTarefas->setReadOnly(true);
    // Shown with their time, as the task screen types them.
    TbTarefas->declareField(u"Data"_s, db::FieldKind::DateTime).setEditMask(u"!99/99/0000 90:00;1;_"_s);

    TbPgto = new db::Dataset(connection, this, u"TbPgto"_s);
    TbPgto->setSql(u"SELECT p.Reg, p.DataVcto, c.Nome AS Ce_dente, p.Obs, p.Parcela, p.Valor "
                   "FROM Pagtos p LEFT JOIN Cedente c ON c.Cod = p.CdCedente"_s
                   + InstalmentsDue + u" ORDER BY p.DataVcto, p.Reg"_s);
    TbPgto->setReadOnly(true);
    TbPgto->declareField(u"Valor"_s, db::FieldKind::Float).setDisplayFormat(u",0.00"_s);
}

void DueList::read(const QDate& day)
{
    day_ = day;
    total_ = {};
    for (db::Dataset* list : {TbTarefas, TbPgto}) {
        list->close();
        // The parameter is set while the list is closed, so that opening runs the query with the
        // new day.
        list->setParam(u"Fim"_s, endOf(day));
        list->open();
    }
    const db::Field& valor = TbPgto->field(u"Valor"_s);
    for (int row = 0; row < TbPgto->recordCount(); ++row)
        TbPgto->atPosition(row, [&] { total_ += valueOf(valor.asFloat()); });
}

DueCount DueList::count(db::Connection& connection, const QDate& day)
{
    DueCount due;
    const db::Value end = endOf(day);
    db::Statement tasks = connection.prepare(u"SELECT COUNT(*)"_s + TasksDue);
    tasks.bind(u"Fim"_s, end);
    if (tasks.step())
        due.tasks = int(tasks.intAt(0));
    db::Statement instalments = connection.prepare(u"SELECT p.Valor FROM Pagtos p"_s + InstalmentsDue);
    instalments.bind(u"Fim"_s, end);
    while (instalments.step()) {
        ++due.instalments;
        // An instalment without a value still counts, but adds nothing.
        if (!instalments.isNull(0))
            due.total += valueOf(instalments.realAt(0));
    }
    return due;
}

} // namespace agenda
