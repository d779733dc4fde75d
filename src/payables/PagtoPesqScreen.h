#pragma once

#include "payables/PagtoConsulta.h"
#include "platform/ui/Screen.h"

class QComboBox;
class QGridLayout;
class QHBoxLayout;
class QGroupBox;
class QRadioButton;
class QToolButton;

namespace db {
class DataSource;
class Dataset;
} // namespace db

namespace widgets {
class BarChart;
class DateEdit;
class DbCalcEdit;
class DbEdit;
class DbGrid;
class DbNavigator;
class ScreenToolBar;
class SpinEdit;
class StatusPanels;
} // namespace widgets

namespace payables {

// What the two agendas of payments share (the general one and the one of a
// creditor): the instalments falling due in a month, a whole year ("Geral")
// or between two dates, all, paid or pending, with their total, printed as
// the detailed report.
//
// Choosing a month or a filter consults the month chosen in the year
// typed; without a month, "Escolha o período!". The dates consult from
// the initial to the final date, both asked for when empty. The period
// consulted is the second panel of the status bar and the report's
// subtitle. Above the list, a month shows what is still owed in each of
// its weeks and what is overdue today. An empty list is not printed
// ("Não existe registro para impressão!").
class DueListScreen : public ui::Screen
{
    Q_OBJECT

public:
    // The consultations, run by the screen's controls; errors reach the
    // caller.
    void monthConsultation();
    void dateConsultation();
    // The print button: the report previewed.
    void print();

    Status status() const;

    InstalmentList* Consulta;
    db::Dataset* QryPgto;
    db::DataSource* dsPgto;
    db::Dataset* QryPgtoSum;
    db::DataSource* dsPgtoSum;

    widgets::ScreenToolBar* ToolBar1;
    widgets::DbNavigator* DbNavigator1;
    QToolButton* ButPesquisar; // the general agenda only
    QToolButton* ButImprimir;
    QToolButton* ButSair;
    widgets::SpinEdit* SpinAno;
    QComboBox* ComboMes;
    widgets::DateEdit* DateInicial;
    widgets::DateEdit* DateFinal;
    QGroupBox* RadioFiltro;
    QRadioButton* RadioTodos;
    QRadioButton* RadioPagas;
    QRadioButton* RadioPendentes;
    widgets::BarChart* ChartSemanas;
    widgets::DbGrid* DBGrid1;
    widgets::DbEdit* DbEditObs;
    widgets::DbEdit* DbEditPagamento;
    widgets::DbCalcEdit* DbCalcTotal;
    widgets::StatusPanels* StatusBar1;

protected:
    // withConsultButton: the toolbar's consult button (image 41) runs the
    // date consultation.
    DueListScreen(const QString& title, bool withConsultButton, QWidget* parent = nullptr);

    // Before a consultation: false when the screen refuses it (it said
    // why).
    virtual bool readyToConsult() { return true; }
    // Adds the screen's own terms to a consultation.
    virtual void narrow(Consultation&) const {}
    // The period as the status bar and the report show it.
    virtual QString describe(const Consultation& consultation) const;

    void consult(const Consultation& consultation);
    void closingSteps() override;

    // Where a screen adds its controls: the period's grid (labels on rows
    // 0 and 2, controls on rows 1 and 3; column 2 is free) and the row
    // above it.
    QGridLayout* periodGrid_;
    QHBoxLayout* topRow_;

private:
    void showOwed(const Consultation& consultation);
};

} // namespace payables
