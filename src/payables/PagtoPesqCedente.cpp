/*
 * Adds a creditor chooser and two search buttons to the shared DueListScreen, so that its month
 * and date consultations can be limited to one creditor. readyToConsult demands a choice, narrow
 * copies its key into the consultation, and describe puts the creditor's name before the base
 * description. The constructor also fills the list once without any choice.
 */
#include "payables/PagtoPesqCedente.h"

#include "data/Dados.h"
#include "payables/PagtoLists.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Messages.h"
#include "platform/widgets/DateEdit.h"
#include "platform/widgets/DbGrid.h"
#include "platform/widgets/DbLookupComboBox.h"
#include "platform/widgets/Forms.h"
#include "platform/widgets/SpinEdit.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

TFPagtoPesqFornec::TFPagtoPesqFornec(QWidget* parent)
    : payables::DueListScreen(u"Consulta Agenda de Pagamentos por Fornecedor"_s, false, parent)
{
    LookupCedente = widgets::chooser(this, "LookupCedente", Tab->dsCedente, 35);
    LookupCedente->setMinimumWidth(240);
    ButPesquisarMes = new QPushButton(u"Pesquisar Mês"_s, this);
    ButPesquisarMes->setObjectName(u"ButPesquisarMes"_s);
    ButPesquisaData = new QPushButton(u"Pesquisa Data"_s, this);
    ButPesquisaData->setObjectName(u"ButPesquisaData"_s);

    auto* creditor = new QVBoxLayout;
    creditor->addWidget(widgets::buddyLabel(u"Cedente"_s, LookupCedente));
    creditor->addWidget(LookupCedente);
    creditor->addStretch(1);
    // Index 0 puts the creditor column ahead of what the base constructor has already placed in
    // the row.
    topRow_->insertLayout(0, creditor);
    periodGrid_->addWidget(ButPesquisarMes, 1, 2);
    periodGrid_->addWidget(ButPesquisaData, 3, 2);

    widgets::setTabOrder({LookupCedente, SpinAno, ComboMes, ButPesquisarMes, DateInicial, DateFinal, ButPesquisaData,
                          RadioTodos, RadioPagas, RadioPendentes, DBGrid1});
    connect(ButPesquisarMes, &QPushButton::clicked, this, ui::guard([this] { monthConsultation(); }));
    connect(ButPesquisaData, &QPushButton::clicked, this, ui::guard([this] { dateConsultation(); }));

    // At first the open instalments of every creditor.
    if (openData({Tab->TbOstrel, Tab->TbCedente})) {
        ui::runGuarded([this] {
            Consulta->run(payables::Consultation::of({}, payables::Status::Pending));
        });
    }
}

// True means there is a key for narrow to copy. Otherwise the user is told first and the focus
// then goes to the chooser, ready for the missing entry.
bool TFPagtoPesqFornec::readyToConsult()
{
    if (!LookupCedente->currentKey().isNull())
        return true;
    ui::messages().information(u"Escolha o Cedente!"_s);
    LookupCedente->setFocus(Qt::OtherFocusReason);
    return false;
}

void TFPagtoPesqFornec::narrow(payables::Consultation& consultation) const
{
    consultation.creditor = LookupCedente->currentKey();
}

QString TFPagtoPesqFornec::describe(const payables::Consultation& consultation) const
{
    // The base class is named explicitly, since a plain describe would call this method again
    // without end.
    return LookupCedente->currentText() + u" - "_s + DueListScreen::describe(consultation);
}
