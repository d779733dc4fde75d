/*
 * Shows in the status bar how much is due, hides when there is nothing to tell, and opens the due
 * screen on a click. addDueNotice places the notice and calls refresh, which takes the figures
 * from DueList::count and has describe turn them into text; later changes appear only when refresh
 * is called again.
 */
#include "agenda/DueNotice.h"

#include "agenda/DueList.h"
#include "data/Dados.h"
#include "platform/db/values/Errors.h"
#include "platform/db/values/Formats.h"
#include "platform/ui/Guard.h"
#include "platform/ui/ScreenRegistry.h"

#include <QStatusBar>

using namespace Qt::StringLiterals;

namespace agenda {

DueNotice::DueNotice(QWidget* parent)
    : widgets::LinkLabel(QString(), parent)
{
    setObjectName(u"DueNotice"_s);
    setAccessibleName(u"Vencimentos"_s);
    setToolTip(u"Abre a Consulta: Tarefas / Pagtos"_s);
    setVisible(false);
    connect(this, &widgets::LinkLabel::clicked, this,
            ui::guard([] { ui::screens().open(u"TFConsTarefaPgto"_s); }));
}

// A kind with a count of 0 is left out. With both at 0 only the opening words would remain, so
// refresh asks for the text only when something is due.
QString DueNotice::describe(const DueCount& due)
{
    QStringList parts;
    if (due.tasks > 0)
        parts << (due.tasks == 1 ? u"1 tarefa"_s : u"%1 tarefas"_s.arg(due.tasks));
    if (due.instalments > 0)
        parts << (due.instalments == 1 ? u"1 conta a pagar"_s : u"%1 contas a pagar"_s.arg(due.instalments))
                     + u" (R$ %1)"_s.arg(db::formatMoney(u",0.00"_s, due.total));
    return u"Para hoje ou atrasados: "_s + parts.join(u" e "_s);
}

void DueNotice::refresh()
{
    DueCount due;
    // Without an open connection the counts stay 0 and the notice hides.
    db::Connection* connection = Tab ? Tab->ADOConnection1 : nullptr;
    if (connection && connection->isOpen()) {
        try {
            due = DueList::count(*connection, QDate::currentDate());
        } catch (const db::Error&) {
            due = {}; // the screens report a database that does not answer
        }
    }
    setText(due.isEmpty() ? QString() : describe(due));
    setVisible(!due.isEmpty());
}

DueNotice* addDueNotice(QStatusBar* bar)
{
    auto* notice = new DueNotice(bar);
    bar->addWidget(notice, 2);
    notice->refresh();
    return notice;
}

} // namespace agenda
