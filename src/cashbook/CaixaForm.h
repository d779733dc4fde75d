#pragma once

#include <QString>

class QGridLayout;
class QLabel;
class QWidget;

namespace db {
class DataSource;
}

namespace ui {
class Screen;
}

namespace widgets {
class CalcEdit;
class DbCalcEdit;
class DbDateEdit;
class DbEdit;
class DbGrid;
class DbLookupComboBox;
} // namespace widgets

// The parts the cash screens show alike: one entry's controls, the list of
// entries, its count and the period's totals, laid out and coloured the
// same way on each.
namespace cashbook {

// The controls of the current entry of a list of cash entries.
struct EntryForm
{
    widgets::DbDateEdit* DbDateData;
    widgets::DbEdit* DbEditDoc;
    widgets::DbEdit* DbEditHistorico;
    widgets::DbEdit* DbEditObs;
    widgets::DbLookupComboBox* DbLookupTipo;
    widgets::DbLookupComboBox* DbLookupConta1;
    widgets::DbLookupComboBox* DbLookupConta2;
    widgets::DbLookupComboBox* DbLookupConta3;
    widgets::DbLookupComboBox* DbLookupFormaPagto;
    widgets::DbCalcEdit* DbCalcCredito;
    widgets::DbCalcEdit* DbCalcDebito;
    QGridLayout* layout;
};

// The lists the entry's drop-down boxes choose from.
struct EntryLists
{
    db::DataSource* kinds;
    db::DataSource* conta1;
    db::DataSource* conta2;
    db::DataSource* conta3;
    db::DataSource* forms;
};

// On the movement screen the entry is edited and the labels of the account
// and payment-form boxes open their registers from the screen; elsewhere
// the controls only show the entry and the labels open nothing.
enum class EntryUse { Edit, Show };

EntryForm buildEntryForm(ui::Screen* screen, db::DataSource* entries, const EntryLists& lists, EntryUse use);

// Credits on light green, debits on light pink.
void paintCredit(QWidget* amount);
void paintDebit(QWidget* amount);

// The row-select list of entries: "Data", "Doc", "Historico", "Obs",
// "Forma Pagto", "Credito" in green, "Debito" in maroon and, where asked,
// "Saldo".
widgets::DbGrid* entriesGrid(QWidget* parent, db::DataSource* entries, const QString& name, bool withBalance);

// The panel that counts the listed entries.
QLabel* countPanel(QWidget* parent, const QString& name);
void showCount(QLabel* panel, int count);

// The current period and the balance of the listed entries: "Data
// Inicial", "Saldo Inicial", "Creditos", "Debitos" and "Saldo Final".
struct TotalsForm
{
    widgets::DbEdit* DbEditDataInicial;
    widgets::DbEdit* DbEditSaldoInicial;
    widgets::DbEdit* DbEditCreditos;
    widgets::DbEdit* DbEditDebitos;
    widgets::CalcEdit* EditSaldoFinal;
    QGridLayout* layout; // one row of labelled controls, columns 0 to 4
};
TotalsForm buildTotals(QWidget* parent, db::DataSource* period, db::DataSource* sums);

// A read-only control that shows a field of source and takes no input.
widgets::DbEdit* fieldDisplay(QWidget* parent, db::DataSource* source, const QString& field, const QString& name);

} // namespace cashbook
