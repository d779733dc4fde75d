#pragma once

#include "payables/PagtoConsulta.h"
#include "platform/ui/Screen.h"

class QGroupBox;
class QPushButton;
class QRadioButton;

namespace db {
class DataSource;
class Dataset;
} // namespace db

namespace payables {
class AccountChooser;
}

namespace widgets {
class CountPanel;
class DateEdit;
class DbCalcEdit;
class DbEdit;
class DbGrid;
class DbLookupComboBox;
class StatusPanels;
} // namespace widgets

// The instalments booked to one account of the chart, at any of its three
// levels ("Consulta de Pagamentos / Contas"), falling due from "Data Ini."
// to "Data Fim" (three months back to today at first), open ("Abertas"),
// paid ("Pagas") or all ("Tudo"), with interest, discount and total per row
// and over the list, and how many rows it lists.
//
// Each level lists the accounts under the one chosen above it; the buttons
// "Conta1" to "Conta3" consult the account chosen at their level (nothing
// without one). Choosing an account, or a status, empties the list, so
// that it never shows the rows of a choice no longer on the screen; the
// total and the count keep the last consultation's until the next one.
class TFPagtoPesConta : public ui::Screen
{
    Q_OBJECT

public:
    explicit TFPagtoPesConta(QWidget* parent = nullptr);

    // The consultation of the account chosen at level 1 to 3; errors reach
    // the caller.
    void consult(int level);
    payables::Status status() const;

    payables::InstalmentList* Consulta;
    payables::AccountChooser* Accounts;
    db::Dataset* TbConta1;
    db::DataSource* dsConta1;
    db::Dataset* TbConta2;
    db::DataSource* dsConta2;
    db::Dataset* TbConta3;
    db::DataSource* dsConta3;
    db::Dataset* QryPagtos;
    db::DataSource* dsPagtos;
    db::Dataset* QryTotal;
    db::DataSource* dsTotal;

    widgets::DbLookupComboBox* LookupConta1;
    widgets::DbLookupComboBox* LookupConta2;
    widgets::DbLookupComboBox* LookupConta3;
    QPushButton* ButConta1;
    QPushButton* ButConta2;
    QPushButton* ButConta3;
    widgets::DateEdit* DateIni;
    widgets::DateEdit* DateFim;
    QGroupBox* RadioMostrar;
    QRadioButton* RadioAbertas;
    QRadioButton* RadioPagas;
    QRadioButton* RadioTudo;
    widgets::DbGrid* DBGrid1;
    widgets::DbEdit* DbEditObs;
    widgets::DbCalcEdit* DbCalcTotal;
    widgets::CountPanel* Panel1;
    widgets::StatusPanels* StatusBar1;

protected:
    void closingSteps() override;

private:
    void emptyList();
};
