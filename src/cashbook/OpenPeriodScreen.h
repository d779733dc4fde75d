#pragma once

#include "cashbook/CaixaForm.h"
#include "platform/ui/Screen.h"

class QLabel;

namespace db {
class DataSource;
class Dataset;
} // namespace db

namespace widgets {
class DbNavigator;
class ScreenToolBar;
} // namespace widgets

namespace cashbook {

class OpenPeriod;

// What the movement and the closing screens share over the open period:
// the rules' datasets with their data sources, the account lists and kinds
// that show an entry's names, the toolbar with its navigator over the list,
// the entry's controls, the period's totals, the list and its count, shown
// again whenever the rules read the list or the sums. Enter moves to the
// next control.
class OpenPeriodScreen : public ui::Screen
{
    Q_OBJECT

public:
    db::Dataset* QryCaixa;
    db::Dataset* QryCaixaFech;
    db::Dataset* QryCaixaSum;
    db::Dataset* QryConta1;
    db::Dataset* QryConta2;
    db::Dataset* QryConta3;
    db::Dataset* TbContaTipo;
    db::DataSource* dsCaixa;
    db::DataSource* dsCaixaFech;
    db::DataSource* dsCaixaSum;
    db::DataSource* dsConta1;
    db::DataSource* dsConta2;
    db::DataSource* dsConta3;
    db::DataSource* dsContaTipo;

    widgets::ScreenToolBar* ToolBar1;
    widgets::DbNavigator* DbNavigator1;
    EntryForm entry;
    TotalsForm totals;
    widgets::DbGrid* DbGrid1;
    QLabel* PanelRegistros;

    // "Calculadora".
    void startCalculator();

protected:
    // The screen takes the rules as its child.
    OpenPeriodScreen(const QString& title, OpenPeriod* rules, EntryUse use, QWidget* parent);

    // Opens the lists, then the rules' data (errors in the error box).
    void openPeriodData();
    void showTotals();
    void closeAllData();

private:
    OpenPeriod* rules_;
};

} // namespace cashbook
