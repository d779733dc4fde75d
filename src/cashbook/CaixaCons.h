#pragma once

#include "platform/ui/Screen.h"

class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QToolButton;

namespace db {
class DataSource;
class Dataset;
} // namespace db

namespace widgets {
class DateEdit;
class DbEdit;
class DbGrid;
class DbLookupComboBox;
class DbNavigator;
class ScreenToolBar;
} // namespace widgets

// The cash consultation ("Caixa: Consulta"): the entries a closing
// confirmed, between two dates (both days included), all of them or only
// the credits or the debits, of one payment form or of any, each with the
// running balance its closing stored, and the sums of the selection. The
// second page lists the removal log: the entries the cash screen removed
// whose removal falls between the two dates, with what they held. Nothing
// is changed here.
class TFCaixaCons : public ui::Screen
{
    Q_OBJECT

public:
    explicit TFCaixaCons(QWidget* parent = nullptr);

    // "Pesquisar"; errors reach the caller.
    void search();
    void startCalculator();

    db::Dataset* QryCaixa;
    db::Dataset* QryCaixaSum;
    db::Dataset* QryExclusao;
    db::Dataset* QryConta1;
    db::Dataset* QryConta2;
    db::Dataset* QryConta3;
    db::Dataset* TbContaTipo;
    db::DataSource* dsCaixa;
    db::DataSource* dsCaixaSum;
    db::DataSource* dsExclusao;
    db::DataSource* dsContaTipo;

    widgets::ScreenToolBar* ToolBar1;
    widgets::DbNavigator* DbNavigator1;
    QToolButton* ButCalculadora;
    QToolButton* ButRelatorio;
    QToolButton* ButSair;

    widgets::DateEdit* EditDataInicial;
    widgets::DateEdit* EditDataFinal;
    widgets::DbLookupComboBox* ComboFormaPagto;
    QGroupBox* RadioFiltrar;
    QRadioButton* RadioTodos;
    QRadioButton* RadioCreditos;
    QRadioButton* RadioDebitos;
    QPushButton* ButPesquisar;

    widgets::DbEdit* DbEditData;
    widgets::DbEdit* DbEditDoc;
    widgets::DbEdit* DbEditHistorico;
    widgets::DbEdit* DbEditObs;
    widgets::DbEdit* DbEditTipo;
    widgets::DbEdit* DbEditConta1;
    widgets::DbEdit* DbEditConta2;
    widgets::DbEdit* DbEditConta3;
    widgets::DbEdit* DbEditFormaPagto;
    widgets::DbEdit* DbEditCredito;
    widgets::DbEdit* DbEditDebito;

    QTabWidget* PageControl1;
    widgets::DbGrid* DbGrid1;
    widgets::DbGrid* DbGridExclusao;
    QLabel* PanelRegistros;
    QLabel* PanelExclusao;
    widgets::DbEdit* DbEditCreditos;
    widgets::DbEdit* DbEditDebitos;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showCounts();
};
