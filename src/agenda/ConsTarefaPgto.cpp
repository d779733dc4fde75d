/*
 * Shows the tasks and the instalments due up to a day in two lists, with the instalments' total
 * below. The due list supplies both datasets, and a data source carries each one to its grid. The
 * constructor and the button both end in read(), which fills the lists before it asks for their
 * total. Nothing is written back.
 */
#include "agenda/ConsTarefaPgto.h"

#include "agenda/DueList.h"
#include "data/Dados.h"
#include "platform/db/dataset/DataSource.h"
#include "platform/db/dataset/Dataset.h"
#include "platform/ui/Guard.h"
#include "platform/widgets/CalcEdit.h"
#include "platform/widgets/DateEdit.h"
#include "platform/widgets/DbGrid.h"
#include "platform/widgets/Forms.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

TFConsTarefaPgto::TFConsTarefaPgto(QWidget* parent)
    : ui::Screen(u"Consulta: Tarefas / Pagtos"_s, parent)
{
    // Created before the two data sources, which take its datasets.
    Due = new agenda::DueList(Tab->ADOConnection1, this);
    dsTarefas = new db::DataSource(Due->TbTarefas, this, u"dsTarefas"_s);
    dsPgto = new db::DataSource(Due->TbPgto, this, u"dsPgto"_s);

    const auto grid = [this](const char* name, const QString& accessibleName, db::DataSource* source,
                             const QList<widgets::GridColumn>& columns) {
        return widgets::DbGrid::list(QString::fromLatin1(name), accessibleName, source, columns, this);
    };
    DBGridTarefas = grid("DBGridTarefas", u"Tarefas"_s, dsTarefas,
                         {{u"Data"_s, {}, 120}, {u"Descricao"_s, {}, 200}, {u"Obs"_s, {}, 120}});
    DBGridPgto = grid("DBGridPgto", u"Contas a Pagar"_s, dsPgto,
                      {{u"DataVcto"_s, u"Data Vcto"_s, 85},
                       {u"Ce_dente"_s, u"Cedente"_s, 160},
                       {u"Obs"_s, {}, 110},
                       {u"Parcela"_s, {}, 55},
                       {u"Valor"_s, {}, 90}});

    DateEdit1 = new widgets::DateEdit(this);
    DateEdit1->setObjectName(u"DateEdit1"_s);
    DateEdit1->setAccessibleName(u"Data"_s);
    DateEdit1->setDate(QDate::currentDate());
    ButAtualizar = new QPushButton(u"Atualizar"_s, this);
    ButAtualizar->setObjectName(u"ButAtualizar"_s);
    EditTotal = new widgets::CalcEdit(this);
    EditTotal->setObjectName(u"EditTotal"_s);
    // The total is computed, so it can't be typed over, and without focus it is skipped when
    // tabbing through the screen.
    EditTotal->setReadOnly(true);
    EditTotal->setFocusPolicy(Qt::NoFocus);

    const auto framed = [this](const QString& title, QWidget* content) {
        auto* box = new QGroupBox(title, this);
        auto* inside = new QVBoxLayout(box);
        inside->setContentsMargins(4, 4, 4, 4);
        inside->addWidget(content);
        return box;
    };
    auto* lists = new QHBoxLayout;
    // Both frames have a stretch of 1, so they share the width equally as the screen grows.
    lists->addWidget(framed(u"Tarefas"_s, DBGridTarefas), 1);
    lists->addWidget(framed(u"Contas a Pagar"_s, DBGridPgto), 1);

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(widgets::buddyLabel(u"Data"_s, DateEdit1));
    bottom->addWidget(DateEdit1);
    bottom->addWidget(ButAtualizar);
    bottom->addStretch(1);
    bottom->addWidget(widgets::buddyLabel(u"Total"_s, EditTotal));
    bottom->addWidget(EditTotal);

    auto* main = new QVBoxLayout(this);
    main->setContentsMargins(8, 8, 8, 8);
    main->addLayout(lists, 1);
    main->addLayout(bottom);

    // refresh() lets its errors through, so the click calls it under the guard.
    connect(ButAtualizar, &QPushButton::clicked, this, ui::guard([this] { refresh(); }));

    setPreferredSize(QSize(960, 460));
    // The first read comes last because it writes to EditTotal and fills the grids' datasets. It
    // runs guarded too, and takes today directly, the same day the date field was given above.
    ui::runGuarded([this] { read(QDate::currentDate()); });
}

void TFConsTarefaPgto::refresh()
{
    const QDate day = DateEdit1->date();
    // An empty or unreadable date counts as today for the query; the date field itself is left as
    // it is.
    read(day.isValid() ? day : QDate::currentDate());
}

void TFConsTarefaPgto::read(const QDate& day)
{
    // Emptied before reading, so that if the read fails, the total of an earlier day doesn't stay
    // on the screen as if it belonged to this one.
    EditTotal->setMoney({});
    Due->read(day);
    EditTotal->setMoney(Due->total());
}
