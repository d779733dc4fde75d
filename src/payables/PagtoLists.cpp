/*
 * Supplies what the payables screens share: the table of open instalments with names beside its
 * codes, the grid that shows it, and helpers for display-only fields and required dates. The
 * account names come from one read-only query per level, which the table's lookup columns read.
 * Queries and table are set up here without being opened; that is left to the screen. Once the
 * chart has been read again, followChart refreshes the names and then the lists that depend on
 * them.
 */
#include "payables/PagtoLists.h"

#include "data/Dados.h"
#include "platform/db/dataset/Dataset.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Messages.h"
#include "platform/widgets/DateEdit.h"
#include "platform/widgets/DbGrid.h"
#include "platform/widgets/FieldLink.h"

#include <QLineEdit>

using namespace Qt::StringLiterals;

namespace payables {

AccountNames::AccountNames(db::Connection* connection, QObject* parent)
    : QObject(parent)
{
    for (int n = 1; n <= 3; ++n) {
        auto* names = new db::Dataset(connection, this, u"QryNomeConta%1"_s.arg(n));
        names->setSql(u"SELECT Cod, Nome FROM Conta%1"_s.arg(n));
        names->setReadOnly(true);
        // Level n sits at index n - 1, the shift level() undoes; neither checks the range, so
        // callers must keep to 1 to 3.
        levels_[n - 1] = names;
    }
}

// With levels 2, CdConta1 and CdConta2 get name columns and CdConta3 gets none. More than 3 would
// run past levels_.
void AccountNames::addLookups(db::Dataset& pagtos, int levels) const
{
    pagtos.addLookupField(u"Ce_dente"_s, u"CdCedente"_s, Tab->TbCedente, u"Cod"_s, u"Nome"_s, 50);
    for (int n = 1; n <= levels; ++n)
        pagtos.addLookupField(u"Con_ta%1"_s.arg(n), u"CdConta%1"_s.arg(n), levels_[n - 1], u"Cod"_s, u"Nome"_s, 50);
}

void AccountNames::reread()
{
    for (db::Dataset* names : levels_)
        if (names->isActive())
            names->reopen();
}

void followChart(QObject* receiver, AccountNames* names, const QList<db::Dataset*>& lists)
{
    // Guarded pointers let the callback skip a list destroyed in the meantime. names is kept as a
    // plain pointer and must live as long as receiver, whose destruction ends the connection.
    QList<QPointer<db::Dataset>> own;
    for (db::Dataset* list : lists)
        own.append(list);
    // The shared level-3 table is the last one the register opens again.
    QObject::connect(Tab->dsConta3, &db::DataSource::layoutChanged, receiver, [names, own] {
        if (!Tab->TbConta3->isActive())
            return;
        // Names are read before the lists, so that the lists' lookup columns find the new names
        // when they reopen. Closed lists stay closed.
        ui::runGuarded([&] {
            if (names)
                names->reread();
            for (const QPointer<db::Dataset>& list : own)
                if (list && list->isActive())
                    list->reopen();
        });
    });
}

db::Dataset* openInstalments(db::Connection* connection, QObject* owner, const QString& name, const AccountNames& names,
                             int levels)
{
    auto* pagtos = new db::Dataset(connection, owner, name);
    pagtos->setTableName(u"Pagtos"_s);
    pagtos->setFilter(u"PgtoOk = False"_s);
    pagtos->setIndexFieldNames(u"DataVcto"_s);
    pagtos->field(u"Valor"_s).setDisplayFormat(u",0.00"_s);
    names.addLookups(*pagtos, levels);
    return pagtos;
}

void showOnly(QLineEdit* edit, widgets::FieldLink& link)
{
    edit->setReadOnly(true);
    edit->setFocusPolicy(Qt::NoFocus);
    link.setDisplayOnly(true);
}

// The loop stops at the first invalid date, so one question is asked at a time. Whether initial
// comes before final is not checked here.
bool datesGiven(widgets::DateEdit* initial, widgets::DateEdit* final)
{
    for (const auto& [edit, question] : {std::pair{initial, u"Qual a data inicial de consulta?"_s},
                                         std::pair{final, u"Qual a data final de consulta?"_s}}) {
        if (!edit->date().isValid()) {
            ui::messages().information(question);
            edit->setFocus(Qt::OtherFocusReason);
            return false;
        }
    }
    return true;
}

// The source's dataset must have the columns Ce_dente, Con_ta1 and Con_ta2, which addLookups
// creates when called with at least 2 levels.
widgets::DbGrid* instalmentsGrid(const QString& accessibleName, db::DataSource* source, const QString& account1Title,
                                 const QString& account2Title, QWidget* parent)
{
    return widgets::DbGrid::list(u"DBGrid1"_s, accessibleName, source,
                                 {{u"Doc"_s, {}, 90},
                                  {u"Ce_dente"_s, u"Cedente"_s, 200},
                                  {u"Con_ta1"_s, account1Title, 140},
                                  {u"Con_ta2"_s, account2Title, 140},
                                  {u"DataVcto"_s, {}, 90},
                                  {u"Parcela"_s, {}, 60},
                                  {u"Valor"_s, {}, 100}},
                                 parent);
}

} // namespace payables
