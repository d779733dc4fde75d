#pragma once

#include "payables/PagtoPesqScreen.h"

class QPushButton;

namespace widgets {
class DbLookupComboBox;
}

// The agenda of payments of one creditor ("Consulta Agenda de Pagamentos
// por Fornecedor"): the creditor chosen in "Cedente", by month ("Pesquisar
// Mês", or choosing a month or a filter), year or dates ("Pesquisa Data"),
// printed as the detailed report. It opens on the open instalments of
// every creditor; a consultation without a creditor chosen is refused
// ("Escolha o Cedente!"), so that the list never shows one creditor's
// instalments under another's name.
class TFPagtoPesqFornec : public payables::DueListScreen
{
    Q_OBJECT

public:
    explicit TFPagtoPesqFornec(QWidget* parent = nullptr);

    widgets::DbLookupComboBox* LookupCedente;
    QPushButton* ButPesquisarMes;
    QPushButton* ButPesquisaData;

protected:
    bool readyToConsult() override;
    void narrow(payables::Consultation& consultation) const override;
    QString describe(const payables::Consultation& consultation) const override;
};
