/*
 * Builds the parts that the cash screens have in common: the entry form, the entries grid, the
 * count label and the row of totals. Each builder creates widgets bound to the data sources it is
 * given and returns pointers to them, with Qt parents as owners. The form and the totals also
 * return a layout that is not yet installed, which the screen must place in its own. Credits and
 * debits get their colours here, so they look alike wherever they appear.
 */
#include "cashbook/CaixaForm.h"

#include "platform/db/dataset/DataSource.h"
#include "platform/ui/Screen.h"
#include "platform/widgets/CalcEdit.h"
#include "platform/widgets/DbCalcEdit.h"
#include "platform/widgets/DbDateEdit.h"
#include "platform/widgets/DbEdit.h"
#include "platform/widgets/DbGrid.h"
#include "platform/widgets/DbLookupComboBox.h"
#include "platform/widgets/Forms.h"
#include "platform/widgets/LinkLabel.h"

#include <QGridLayout>
#include <QLabel>

using namespace Qt::StringLiterals;

namespace cashbook {

namespace {

// The pale pair fills the background of amount editors; the dark pair colours the amount columns
// in the grid.
const QColor CreditBackground(0xdf, 0xff, 0xdf);
const QColor DebitBackground(0xff, 0xea, 0xf4);
const QColor Green(0x00, 0x80, 0x00);
const QColor Maroon(0x80, 0x00, 0x00);

} // namespace

void paintCredit(QWidget* amount)
{
    widgets::setBaseColour(amount, CreditBackground);
}

void paintDebit(QWidget* amount)
{
    widgets::setBaseColour(amount, DebitBackground);
}

widgets::DbEdit* fieldDisplay(QWidget* parent, db::DataSource* source, const QString& field, const QString& name)
{
    auto* edit = new widgets::DbEdit(source, field, parent);
    edit->setObjectName(name);
    // Marks the link to the field as display only, so the editor follows the current record
    // without being a way to change it.
    edit->link().setDisplayOnly(true);
    widgets::setInformationBackground(edit);
    return edit;
}

// The use decides two things: whether the editors may write to the entry, and whether some labels
// are links. The editors are otherwise the same, so a field added here appears in both uses.
EntryForm buildEntryForm(ui::Screen* screen, db::DataSource* entries, const EntryLists& lists, EntryUse use)
{
    EntryForm f;
    const bool editing = use == EntryUse::Edit;
    // These three helpers apply the editing switch to each kind of editor. An editor built without
    // them must set display-only itself, or it could be written to on a screen that only shows
    // entries.
    const auto edit = [&](const char* name, const char* field) {
        auto* e = widgets::dbEdit(entries, field, name, screen);
        e->link().setDisplayOnly(!editing);
        return e;
    };
    const auto lookup = [&](const char* name, const char* field, db::DataSource* list) {
        auto* combo = widgets::dbLookup(entries, field, list, name, screen);
        combo->setDropDownRows(15);
        combo->setMinimumWidth(170);
        combo->link().setDisplayOnly(!editing);
        return combo;
    };
    const auto amount = [&](const char* name, const char* field) {
        auto* calc = new widgets::DbCalcEdit(entries, QString::fromLatin1(field), screen);
        calc->setObjectName(QString::fromLatin1(name));
        calc->setDisplayFormat(u",0.00"_s);
        calc->link().setDisplayOnly(!editing);
        calc->setMinimumWidth(130);
        return calc;
    };

    // The date editor has no helper, so its name and its display-only state are set by hand.
    f.DbDateData = new widgets::DbDateEdit(entries, u"Data"_s, screen);
    f.DbDateData->setObjectName(u"DbDateData"_s);
    f.DbDateData->link().setDisplayOnly(!editing);
    f.DbDateData->setFixedWidth(120);
    f.DbEditDoc = edit("DbEditDoc", "Doc");
    f.DbEditDoc->setFixedWidth(110);
    f.DbEditHistorico = edit("DbEditHistorico", "Historico");
    f.DbEditObs = edit("DbEditObs", "Obs");
    // The lookups are bound to the stored code columns, not to the name columns the grid uses,
    // because a choice made here has to write a code into the entry.
    f.DbLookupTipo = lookup("DbLookupTipo", "CdTipo", lists.kinds);
    f.DbLookupConta1 = lookup("DbLookupConta1", "Conta1", lists.conta1);
    f.DbLookupConta2 = lookup("DbLookupConta2", "Conta2", lists.conta2);
    f.DbLookupConta3 = lookup("DbLookupConta3", "Conta3", lists.conta3);
    f.DbLookupFormaPagto = lookup("DbLookupFormaPagto", "CdFormaPagto", lists.forms);
    f.DbCalcCredito = amount("DbCalcCredito", "Credito");
    paintCredit(f.DbCalcCredito);
    f.DbCalcDebito = amount("DbCalcDebito", "Debito");
    paintDebit(f.DbCalcDebito);

    // The account and payment-form labels open their registers where the
    // entry is edited.
    const auto label = [&](const char* name, const QString& text, QWidget* control, const char* className) -> QLabel* {
        // A link needs the class name of the register it opens, such as TFContas for the accounts;
        // the plain label ignores it and is only tied to its control. The return type is spelled
        // out so that both branches give a QLabel pointer.
        if (editing)
            return widgets::screenLink(QString::fromLatin1(name), text, control, screen, QString::fromLatin1(className));
        return widgets::buddyLabel(text, control);
    };

    // Labels stand in the even rows and their editors in the odd row below: 0 and 1, 2 and 3, 4
    // and 5, 6 and 7.
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(10);
    grid->setVerticalSpacing(2);
    widgets::addLabelled(grid, 0, 0, u"Data"_s, f.DbDateData);
    widgets::addLabelled(grid, 0, 1, u"Doc"_s, f.DbEditDoc);
    // Historico, and Obs further down, are placed by hand because their editors span columns 2 and
    // 3, while the label takes one cell.
    grid->addWidget(widgets::buddyLabel(u"Historico"_s, f.DbEditHistorico), 0, 2);
    grid->addWidget(f.DbEditHistorico, 1, 2, 1, 2);
    widgets::addLabelled(grid, 2, 0, u"Valor Tipo"_s, f.DbLookupTipo);
    grid->addWidget(label("LabelFormaPagto", u"Forma Pagto +"_s, f.DbLookupFormaPagto, "TFFormaPagto"), 2, 1);
    grid->addWidget(f.DbLookupFormaPagto, 3, 1);
    grid->addWidget(widgets::buddyLabel(u"Obs"_s, f.DbEditObs), 2, 2);
    grid->addWidget(f.DbEditObs, 3, 2, 1, 2);
    grid->addWidget(label("LabelConta1", u"Conta 1 +"_s, f.DbLookupConta1, "TFContas"), 4, 0, 1, 1);
    grid->addWidget(f.DbLookupConta1, 5, 0, 1, 1);
    grid->addWidget(label("LabelConta2", u"Conta 2 +"_s, f.DbLookupConta2, "TFContas"), 4, 1);
    grid->addWidget(f.DbLookupConta2, 5, 1);
    grid->addWidget(label("LabelConta3", u"Conta 3 +"_s, f.DbLookupConta3, "TFContas"), 4, 2);
    grid->addWidget(f.DbLookupConta3, 5, 2);
    widgets::addLabelled(grid, 6, 0, u"Crédito"_s, f.DbCalcCredito);
    widgets::addLabelled(grid, 6, 1, u"Débito"_s, f.DbCalcDebito);
    // The two columns under the long texts share the spare width, so Historico and Obs grow with
    // the window.
    grid->setColumnStretch(2, 1);
    grid->setColumnStretch(3, 1);
    // The grid has no parent widget yet; the editors appear in place once the screen adds this
    // layout to its own.
    f.layout = grid;
    return f;
}

widgets::DbGrid* entriesGrid(QWidget* parent, db::DataSource* entries, const QString& name, bool withBalance)
{
    // Forma_Pagto is a lookup column and not one of the table, so the dataset behind the grid must
    // have it, as those from newEntriesQuery do.
    QList<widgets::GridColumn> columns{{u"Data"_s, {}, 90},
                                       {u"Doc"_s, {}, 80},
                                       {u"Historico"_s, {}, 230},
                                       {u"Obs"_s, {}, 150},
                                       {u"Forma_Pagto"_s, u"Forma Pagto"_s, 120},
                                       {u"Credito"_s, {}, 100, Green},
                                       {u"Debito"_s, {}, 100, Maroon}};
    // The balance is optional because an entry gets one only when a closing confirms it; a list of
    // open entries has none to show.
    if (withBalance)
        columns.append({u"Saldo"_s, {}, 100});
    return widgets::DbGrid::list(name, u"Lançamentos do caixa"_s, entries, columns, parent);
}

QLabel* countPanel(QWidget* parent, const QString& name)
{
    auto* panel = new QLabel(u"0"_s, parent);
    panel->setObjectName(name);
    panel->setAccessibleName(u"Lançamentos listados"_s);
    panel->setFrameShape(QFrame::Panel);
    panel->setFrameShadow(QFrame::Sunken);
    panel->setAlignment(Qt::AlignCenter);
    panel->setMinimumWidth(80);
    // font() gives the widget's font for reading only, so a copy is made bold and set back. This
    // keeps the family and the size.
    QFont font = panel->font();
    font.setBold(true);
    panel->setFont(font);
    return panel;
}

void showCount(QLabel* panel, int count)
{
    panel->setText(QString::number(count));
}

// Takes two sources: the opening date and balance come from the period, the credits and debits
// from the sums. The sums are computed over the entries of the query's condition, so they follow
// it each time the query is opened again.
TotalsForm buildTotals(QWidget* parent, db::DataSource* period, db::DataSource* sums)
{
    TotalsForm t;
    t.DbEditDataInicial = fieldDisplay(parent, period, u"DataInicial"_s, u"DbEditDataInicial"_s);
    t.DbEditSaldoInicial = fieldDisplay(parent, period, u"SaldoInicial"_s, u"DbEditSaldoInicial"_s);
    t.DbEditCreditos = fieldDisplay(parent, sums, u"Credito"_s, u"DbEditCreditos"_s);
    paintCredit(t.DbEditCreditos);
    t.DbEditDebitos = fieldDisplay(parent, sums, u"Debito"_s, u"DbEditDebitos"_s);
    paintDebit(t.DbEditDebitos);
    // The final balance is bound to no field, so the screen has to set its value whenever the
    // period or the sums change.
    t.EditSaldoFinal = new widgets::CalcEdit(parent);
    t.EditSaldoFinal->setObjectName(u"EditSaldoFinal"_s);
    t.EditSaldoFinal->setReadOnly(true);
    // A click can still give it the focus, but the Tab key passes over it.
    t.EditSaldoFinal->setFocusPolicy(Qt::ClickFocus);
    widgets::setInformationBackground(t.EditSaldoFinal);
    QFont bold = t.EditSaldoFinal->font();
    bold.setBold(true);
    t.EditSaldoFinal->setFont(bold);

    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(10);
    grid->setVerticalSpacing(2);
    widgets::addLabelled(grid, 0, 0, u"Data Inicial"_s, t.DbEditDataInicial);
    widgets::addLabelled(grid, 0, 1, u"Saldo Inicial"_s, t.DbEditSaldoInicial);
    widgets::addLabelled(grid, 0, 2, u"Creditos"_s, t.DbEditCreditos);
    widgets::addLabelled(grid, 0, 3, u"Debitos"_s, t.DbEditDebitos);
    widgets::addLabelled(grid, 0, 4, u"Saldo Final"_s, t.EditSaldoFinal);
    t.layout = grid;
    return t;
}

} // namespace cashbook
