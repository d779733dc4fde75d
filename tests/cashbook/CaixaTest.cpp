// The cash movement screen, driven through the main window as the operator
// uses it: new credits and debits typed in with the account boxes that
// narrow, the kind switch, saving, removal with its question, and what the
// screen shows of the open period.
#include "CashScreenFixture.h"

#include "cashbook/Caixa.h"
#include "cashbook/CaixaFech.h"
#include "platform/db/dataset/Dataset.h"
#include "platform/widgets/CalcEdit.h"
#include "platform/widgets/DbCalcEdit.h"
#include "platform/widgets/DbDateEdit.h"
#include "platform/widgets/DbEdit.h"
#include "platform/widgets/DbGrid.h"
#include "platform/widgets/DbLookupComboBox.h"
#include "platform/widgets/DbNavigator.h"
#include "platform/widgets/LinkLabel.h"

using namespace Qt::StringLiterals;
using db::DatasetState;

namespace {

const QString RemoveQuestion = u"Tem Certeza Que Deseja Excluir Este Registro?"_s;

class Caixa : public CashScreenTest
{
protected:
    TFCaixa* openCaixa()
    {
        screen = openFrom<TFCaixa>("mnCaixaMovimento");
        return screen;
    }
    void addOpenEntries()
    {
        cashrows::addEntry(connection(), 1, u"2026-12-02"_s, 2, 500000, u"Venda balcão"_s);
        cashrows::addEntry(connection(), 2, u"2026-12-03"_s, 3, 300000, u"Aluguel"_s);
        cashrows::addEntry(connection(), 3, u"2026-12-03"_s, 2, 100000, u"Serviço"_s);
    }
    QString shownTotals() const
    {
        const cashbook::TotalsForm& t = screen->totals;
        return QStringList{screen->PanelRegistros->text(), t.DbEditDataInicial->text(), t.DbEditSaldoInicial->text(),
                           t.DbEditCreditos->text(), t.DbEditDebitos->text(), t.EditSaldoFinal->text()}
            .join(u'|');
    }
    static QColor base(QWidget* w) { return w->palette().color(QPalette::Base); }

    TFCaixa* screen = nullptr;
};

// Its toolbar, labels, colours and Enter order; the open period's totals;
// the last entry current; the calculator and the registers behind the
// labels; the closing behind "Confirmar Lançamentos".
TEST_F(Caixa, ShowsTheOpenPeriodAndOpensWhatItsButtonsAndLabelsName)
{
    TFCaixa* c = openCaixa();
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->windowTitle(), u"Caixa"_s);
    EXPECT_EQ(shownTotals(), u"0|01/12/2026|100,00|||100,00"_s);
    c->closeScreen();
    flushDeletions();

    addOpenEntries();
    c = openCaixa();
    using N = widgets::DbNavigator;
    EXPECT_EQ(c->DbNavigator1->visibleButtons(), N::First | N::Prior | N::Next | N::Last);
    EXPECT_EQ(c->DbNavigator1->hint(N::Last), u"Último"_s);
    expectToolbar({{c->ButNovoCredito, 1, u"Novo Crédito"_s, u"Novo Crédito"_s},
                   {c->ButNovoDebito, 75, u"Novo Débito"_s, u"Novo Débito"_s},
                   {c->ButCancelar, 23, {}, u"Cancelar"_s},
                   {c->ButSalvar, 6, {}, u"Salvar"_s},
                   {c->ButImprimir, 72, {}, u"Imprimir"_s},
                   {c->ButCalculadora, 3, u"Calculadora"_s, u"Calculadora"_s},
                   {c->ButDeletar, 46, u"Deletar Registros"_s, u"Deletar Registros"_s},
                   {c->ButConfirmar, 42, u"Confirmar Lançamentos"_s, u"Confirmar Lançamentos"_s},
                   {c->ButSair, 77, {}, u"Sair"_s}});
    const cashbook::EntryForm& e = c->entry;
    expectLabels(c, {{u"Data"_s, e.DbDateData}, {u"Doc"_s, e.DbEditDoc}, {u"Historico"_s, e.DbEditHistorico},
                     {u"Obs"_s, e.DbEditObs}, {u"Valor Tipo"_s, e.DbLookupTipo}, {u"Conta 1 +"_s, e.DbLookupConta1},
                     {u"Conta 2 +"_s, e.DbLookupConta2}, {u"Conta 3 +"_s, e.DbLookupConta3},
                     {u"Forma Pagto +"_s, e.DbLookupFormaPagto}, {u"Crédito"_s, e.DbCalcCredito},
                     {u"Débito"_s, e.DbCalcDebito}, {u"Data Inicial"_s, c->totals.DbEditDataInicial},
                     {u"Saldo Inicial"_s, c->totals.DbEditSaldoInicial}, {u"Creditos"_s, c->totals.DbEditCreditos},
                     {u"Debitos"_s, c->totals.DbEditDebitos}, {u"Saldo Final"_s, c->totals.EditSaldoFinal}});
    for (widgets::DbLookupComboBox* box : {e.DbLookupTipo, e.DbLookupConta1, e.DbLookupConta2, e.DbLookupConta3,
                                           e.DbLookupFormaPagto})
        EXPECT_EQ(box->dropDownRows(), 15);
    EXPECT_EQ(base(e.DbCalcCredito), QColor(0xdf, 0xff, 0xdf));
    EXPECT_EQ(base(e.DbCalcDebito), QColor(0xff, 0xea, 0xf4));
    EXPECT_EQ(c->DbGrid1->columns()[5].color, QColor(0x00, 0x80, 0x00));
    EXPECT_EQ(c->DbGrid1->columns()[6].color, QColor(0x80, 0x00, 0x00));
    EXPECT_EQ(listed(c->DbGrid1, 2), (QStringList{u"Venda balcão"_s, u"Aluguel"_s, u"Serviço"_s}));
    EXPECT_EQ(listed(c->DbGrid1, 4), (QStringList{u"Dinheiro"_s, u"Dinheiro"_s, u"Dinheiro"_s}));
    EXPECT_EQ(c->QryCaixa->field(u"Cod"_s).asInteger(), 3);
    EXPECT_EQ(shownTotals(), u"3|01/12/2026|100,00|60,00|30,00|130,00"_s);
    // The current entry is a credit: only its amount field takes input.
    EXPECT_TRUE(e.DbCalcCredito->isEnabled());
    EXPECT_FALSE(e.DbCalcDebito->isEnabled());
    EXPECT_EQ(e.DbLookupConta1->currentText(), u"Receitas"_s);
    EXPECT_EQ(e.DbLookupConta2->currentText(), u"Vendas balcão"_s);

    expectFocusOrder({e.DbDateData, e.DbEditDoc, e.DbEditHistorico, e.DbLookupTipo, e.DbLookupFormaPagto, e.DbEditObs,
                      e.DbLookupConta1, e.DbLookupConta2, e.DbLookupConta3, e.DbCalcCredito, c->DbGrid1});

    click(c, "ButCalculadora");
    EXPECT_EQ(desktop.calculators, 1);
    click(c, "ButImprimir");
    QTest::mouseClick(child<widgets::LinkLabel>(c, "LabelConta2"), Qt::LeftButton);
    EXPECT_NE(instance("TFContas"), nullptr);
    QTest::mouseClick(child<widgets::LinkLabel>(c, "LabelFormaPagto"), Qt::LeftButton);
    EXPECT_NE(instance("TFFormaPagto"), nullptr);
    click(c, "ButConfirmar");
    EXPECT_NE(instance("TFCaixaFech"), nullptr);
    EXPECT_EQ(errors(), QString());

    // The screens it opened close with it.
    c->closeScreen();
    flushDeletions();
    for (const char* name : {"TFCaixa", "TFContas", "TFFormaPagto", "TFCaixaFech"})
        EXPECT_EQ(instance(name), nullptr) << name;
}

// A new credit and a new debit typed in: the accounts offered level by
// level are those of the entry's kind under the account above; saved, each
// takes its place in date order and the totals follow.
TEST_F(Caixa, NewCreditAndDebitAreTypedInWithTheirAccounts)
{
    addOpenEntries();
    TFCaixa* c = openCaixa();
    const cashbook::EntryForm& e = c->entry;

    click(c, "ButNovoCredito");
    EXPECT_EQ(c->QryCaixa->state(), DatasetState::Insert);
    EXPECT_TRUE(e.DbEditDoc->hasFocus());
    for (QWidget* w : std::initializer_list<QWidget*>{c->ButNovoCredito, c->ButNovoDebito, c->ButImprimir, c->ButDeletar,
                                                      c->ButConfirmar, c->DbGrid1})
        EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
    EXPECT_TRUE(c->ButSalvar->isEnabled());
    EXPECT_TRUE(c->ButCancelar->isEnabled());
    EXPECT_TRUE(e.DbCalcCredito->isEnabled());
    EXPECT_FALSE(e.DbCalcDebito->isEnabled());
    EXPECT_EQ(e.DbLookupTipo->currentText(), u"Crédito"_s);
    EXPECT_FALSE(e.DbDateData->date().isValid()); // no date proposed

    fill(e.DbEditDoc, u"00042"_s);
    fill(e.DbEditHistorico, u"Venda à vista"_s);
    fill(e.DbDateData, u"02122026"_s);
    pickItem(e.DbLookupFormaPagto, u"Cartão"_s);
    e.DbLookupConta1->setFocus(Qt::MouseFocusReason);
    EXPECT_EQ(items(e.DbLookupConta1), (QStringList{u"Geral"_s, u"Receitas"_s}));
    pickItem(e.DbLookupConta1, u"Receitas"_s);
    pressTab();
    EXPECT_EQ(items(e.DbLookupConta1), (QStringList{u"Despesas"_s, u"Geral"_s, u"Receitas"_s}));
    EXPECT_EQ(items(e.DbLookupConta2), (QStringList{u"Serviços"_s, u"Vendas balcão"_s}));
    pickItem(e.DbLookupConta2, u"Vendas balcão"_s);
    pressTab();
    EXPECT_EQ(items(e.DbLookupConta3), (QStringList{u"Cartão"_s, u"Dinheiro"_s}));
    pickItem(e.DbLookupConta3, u"Cartão"_s);
    pressTab();
    fill(e.DbCalcCredito, u"25,5"_s);
    click(c, "ButSalvar");

    EXPECT_EQ(errors(), QString());
    EXPECT_EQ(c->QryCaixa->state(), DatasetState::Browse);
    EXPECT_EQ(joined(u"SELECT Data, Doc, Historico, Conta1, Conta2, Conta3, CdFormaPagto, CdTipo, Credito, Debito, Saldo, Ok FROM Caixa WHERE Cod = 4 ORDER BY Cod"_s),
              u"2026-12-02 00:00:00|00042|Venda à vista|1|10|21|2|2|255000|NULL|NULL|0"_s);
    EXPECT_EQ(c->QryCaixa->field(u"Cod"_s).asInteger(), 4);
    EXPECT_EQ(c->QryCaixa->recNo(), 2); // after the other entry of 02/12, by Cod
    EXPECT_EQ(shownTotals(), u"4|01/12/2026|100,00|85,50|30,00|155,50"_s);

    // A debit offers debit accounts; an inactive one too.
    click(c, "ButNovoDebito");
    EXPECT_FALSE(e.DbCalcCredito->isEnabled());
    EXPECT_TRUE(e.DbCalcDebito->isEnabled());
    fill(e.DbEditHistorico, u"Conta de luz"_s);
    e.DbLookupConta1->setFocus(Qt::MouseFocusReason);
    EXPECT_EQ(items(e.DbLookupConta1), (QStringList{u"Despesas"_s, u"Geral"_s}));
    pickItem(e.DbLookupConta1, u"Despesas"_s);
    pressTab();
    EXPECT_EQ(items(e.DbLookupConta2), (QStringList{u"Aluguel"_s, u"Energia"_s}));
    pickItem(e.DbLookupConta2, u"Energia"_s);
    pressTab();
    EXPECT_EQ(items(e.DbLookupConta3), QStringList{});
    pressTab();
    fill(e.DbCalcDebito, u"12,3456"_s);
    click(c, "ButSalvar");
    EXPECT_EQ(errors(), QString());
    EXPECT_EQ(joined(u"SELECT Data, Conta1, Conta2, Conta3, CdTipo, Debito FROM Caixa WHERE Cod = 5 ORDER BY Cod"_s),
              u"NULL|2|15|NULL|3|123456"_s);
    // An entry without a date comes first in Data order.
    EXPECT_EQ(c->QryCaixa->recNo(), 1);
    EXPECT_EQ(c->totals.EditSaldoFinal->text(), u"143,15"_s);
    EXPECT_EQ(c->totals.EditSaldoFinal->money(), db::Money::fromRaw(1555000 - 123456));
}

// Saving without a history or one of the first two accounts is refused by
// the data layer, naming the first missing column; the entry stays pending
// and "Cancelar" discards it.
TEST_F(Caixa, RequiredColumnsAreRefusedAndCancelDiscards)
{
    TFCaixa* c = openCaixa();
    const cashbook::EntryForm& e = c->entry;
    click(c, "ButNovoDebito");
    click(c, "ButSalvar");
    EXPECT_EQ(errors(), u"Field 'Historico' must have a value"_s);
    fill(e.DbEditHistorico, u"Troco"_s);
    messages.clear();
    click(c, "ButSalvar");
    EXPECT_EQ(errors(), u"Field 'Conta1' must have a value"_s);
    pickItem(e.DbLookupConta1, u"Geral"_s);
    messages.clear();
    click(c, "ButSalvar");
    EXPECT_EQ(errors(), u"Field 'Conta2' must have a value"_s);
    EXPECT_EQ(c->QryCaixa->state(), DatasetState::Insert);
    EXPECT_EQ(c->PanelRegistros->text(), u"0"_s);
    click(c, "ButCancelar");
    EXPECT_EQ(c->QryCaixa->state(), DatasetState::Browse);
    EXPECT_EQ(sql(u"SELECT count(*) FROM Caixa"_s), u"0"_s);
}

// Picking the other kind moves the amount over; typing into the current
// entry edits it, and saving keeps it current.
TEST_F(Caixa, TheKindSwitchMovesTheAmountAndTypingEdits)
{
    addOpenEntries();
    TFCaixa* c = openCaixa();
    const cashbook::EntryForm& e = c->entry;
    c->QryCaixa->locate(u"Cod"_s, db::Value(2)); // the debit of 30,00
    fill(e.DbCalcDebito, u"50"_s);
    EXPECT_EQ(c->QryCaixa->state(), DatasetState::Edit);
    pickItem(e.DbLookupTipo, u"Crédito"_s);
    EXPECT_EQ(e.DbCalcCredito->text(), u"50,00"_s);
    EXPECT_EQ(e.DbCalcDebito->text(), QString());
    EXPECT_TRUE(e.DbCalcCredito->isEnabled());
    EXPECT_FALSE(e.DbCalcDebito->isEnabled());
    click(c, "ButSalvar");
    EXPECT_EQ(joined(u"SELECT CdTipo, Credito, Debito FROM Caixa WHERE Cod = 2 ORDER BY Cod"_s),
              u"2|500000|NULL"_s);
    EXPECT_EQ(c->QryCaixa->field(u"Cod"_s).asInteger(), 2);
    EXPECT_EQ(shownTotals(), u"3|01/12/2026|100,00|110,00||210,00"_s);

    // A credit switched to debit with no amount moves nothing.
    click(c, "ButNovoCredito");
    fill(e.DbEditHistorico, u"Sem valor"_s);
    pickItem(e.DbLookupTipo, u"Débito"_s);
    EXPECT_TRUE(c->QryCaixa->field(u"Credito"_s).isNull());
    EXPECT_TRUE(c->QryCaixa->field(u"Debito"_s).isNull());
    EXPECT_TRUE(e.DbCalcDebito->isEnabled());
    click(c, "ButCancelar");
}

// With no level-1 account, the level-2 box offers the children of the first
// level-1 account by name; the choice is stored, the box emptied and the
// focus sent back to level 1. Choosing on level 1 empties the boxes below
// without changing the entry's accounts.
TEST_F(Caixa, AccountBoxesFollowTheLevelAbove)
{
    TFCaixa* c = openCaixa();
    const cashbook::EntryForm& e = c->entry;
    click(c, "ButNovoCredito");
    e.DbLookupConta2->setFocus(Qt::MouseFocusReason);
    EXPECT_EQ(items(e.DbLookupConta2), QStringList{u"Energia"_s}); // Despesas' neutral child
    pickItem(e.DbLookupConta2, u"Energia"_s);
    EXPECT_TRUE(e.DbLookupConta1->hasFocus());
    EXPECT_EQ(e.DbLookupConta2->currentIndex(), -1);
    EXPECT_EQ(c->QryCaixa->field(u"Conta2"_s).asInteger(), 15);

    pickItem(e.DbLookupConta1, u"Receitas"_s);
    pressTab();
    pickItem(e.DbLookupConta2, u"Vendas balcão"_s);
    pressTab();
    pickItem(e.DbLookupConta3, u"Dinheiro"_s);
    e.DbLookupConta1->setFocus(Qt::MouseFocusReason);
    pickItem(e.DbLookupConta1, u"Geral"_s);
    EXPECT_EQ(e.DbLookupConta2->currentIndex(), -1);
    EXPECT_EQ(e.DbLookupConta3->currentIndex(), -1);
    EXPECT_EQ(c->QryCaixa->field(u"Conta2"_s).asInteger(), 10);
    EXPECT_EQ(c->QryCaixa->field(u"Conta3"_s).asInteger(), 20);
    click(c, "ButCancelar");
}

// "Deletar Registros" asks first; confirmed, the entry is blanked (it stays
// in the table with kind 1), leaves the list and the sums, and is logged;
// the next entry becomes current. On an empty list nothing is asked.
TEST_F(Caixa, RemovalAsksBlanksAndLogsTheEntry)
{
    addOpenEntries();
    TFCaixa* c = openCaixa();
    c->QryCaixa->first();
    click(c, "ButDeletar");
    EXPECT_EQ(messages.texts(), QStringList{RemoveQuestion});
    EXPECT_EQ(sql(u"SELECT CdTipo FROM Caixa WHERE Cod = 1"_s), u"2"_s);
    EXPECT_EQ(c->PanelRegistros->text(), u"3"_s);

    messages.answer(true);
    click(c, "ButDeletar");
    EXPECT_EQ(joined(u"SELECT Data, Doc, Historico, CdTipo, Credito, Ok FROM Caixa WHERE Cod = 1 ORDER BY Cod"_s),
              u"NULL|0|0|1|NULL|0"_s);
    EXPECT_EQ(joined(u"SELECT CdCaixa, Historico, Credito FROM CaixaExclusao ORDER BY Cod"_s), u"1|Venda balcão|500000"_s);
    EXPECT_EQ(listed(c->DbGrid1, 2), (QStringList{u"Aluguel"_s, u"Serviço"_s}));
    EXPECT_EQ(c->QryCaixa->field(u"Cod"_s).asInteger(), 2);
    EXPECT_EQ(shownTotals(), u"2|01/12/2026|100,00|10,00|30,00|80,00"_s);

    for (int i = 0; i < 2; ++i) {
        messages.answer(true);
        click(c, "ButDeletar");
    }
    messages.clear();
    click(c, "ButDeletar");
    EXPECT_EQ(messages.texts(), QStringList{});
    EXPECT_EQ(shownTotals(), u"0|01/12/2026|100,00|||100,00"_s);
    EXPECT_EQ(sql(u"SELECT count(*) FROM Caixa WHERE CdTipo = 1"_s), u"3"_s);
}

// A credit or a debit of zero or less is refused with the focus on its
// amount and nothing written, the entry pending for correction; so is an
// entry of the list changed to one. An empty amount is left to the
// operator, as before.
TEST_F(Caixa, AmountsOfZeroOrLessAreRefused)
{
    addOpenEntries();
    TFCaixa* c = openCaixa();
    const cashbook::EntryForm& e = c->entry;
    const QStringList before = dump(u"Caixa"_s);
    const QString credit = u"O valor do crédito deve ser maior que zero!"_s;
    const QString debit = u"O valor do débito deve ser maior que zero!"_s;
    const struct
    {
        const char* button;
        widgets::DbCalcEdit* amount;
        QString typed;
        QString message;
    } cases[] = {
        {"ButNovoCredito", e.DbCalcCredito, u"-10"_s, credit},
        {"ButNovoCredito", e.DbCalcCredito, u"0"_s, credit},
        {"ButNovoDebito", e.DbCalcDebito, u"-0,01"_s, debit},
        {"ButNovoDebito", e.DbCalcDebito, u"0"_s, debit},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE((k.message + u' ' + k.typed).toStdString());
        click(c, k.button);
        fill(e.DbEditHistorico, u"Ajuste"_s);
        pickItem(e.DbLookupConta1, u"Geral"_s);
        pressTab();
        pickItem(e.DbLookupConta2, u"Outras"_s);
        pressTab();
        fill(k.amount, k.typed);
        messages.clear();
        click(c, "ButSalvar");
        EXPECT_EQ(messages.texts(), QStringList{k.message});
        EXPECT_EQ(QApplication::focusWidget(), k.amount);
        EXPECT_EQ(c->QryCaixa->state(), DatasetState::Insert);
        EXPECT_EQ(dump(u"Caixa"_s), before);
        click(c, "ButCancelar");
    }

    c->QryCaixa->locate(u"Cod"_s, db::Value(2)); // the debit of 30,00
    fill(e.DbCalcDebito, u"-30"_s);
    messages.clear();
    click(c, "ButSalvar");
    EXPECT_EQ(messages.texts(), QStringList{debit});
    EXPECT_EQ(dump(u"Caixa"_s), before);
    fill(e.DbCalcDebito, u"0,01"_s);
    messages.clear();
    click(c, "ButSalvar");
    EXPECT_EQ(errors(), QString());
    EXPECT_EQ(sql(u"SELECT Debito FROM Caixa WHERE Cod = 2"_s), u"100"_s);
}

// A closing confirmed while an entry is being changed here: the period and
// the balance show the new period at once; saving the entry the closing
// confirmed is refused, saying what to do; "Cancelar" lists the entries
// still open, and the next entry saved counts from the new period.
TEST_F(Caixa, AClosingConfirmedWhileAnEntryIsChangedShowsTheNewPeriod)
{
    addOpenEntries();
    cashrows::addEntry(connection(), 4, u"2026-12-10"_s, 2, 70000, u"Depois"_s);
    TFCaixa* c = openCaixa();
    const cashbook::EntryForm& e = c->entry;
    c->QryCaixa->locate(u"Cod"_s, db::Value(1));
    fill(e.DbEditHistorico, u"Venda corrigida"_s);
    ASSERT_EQ(c->QryCaixa->state(), DatasetState::Edit);

    auto* closing = openFrom<TFCaixaFech>("mnCaixaFechamento");
    ASSERT_NE(closing, nullptr);
    typeDate(closing->EditDataFinal, u"05122026"_s);
    QTest::keyClick(closing->EditDataFinal, Qt::Key_Return);
    click(closing, "ButAtualizar");
    click(closing, "ButConfirmar");
    ASSERT_EQ(errors(), QString());
    ASSERT_EQ(cashrows::entryState(connection(), 1), u"1|1500000"_s);

    EXPECT_EQ(openCaixa(), c); // back to the movement, still changing the entry
    EXPECT_EQ(c->QryCaixa->state(), DatasetState::Edit);
    EXPECT_EQ(shownTotals(), u"4|06/12/2026|130,00|7,00||137,00"_s);
    click(c, "ButSalvar");
    EXPECT_EQ(errors(), u"Este lançamento não está mais em aberto: foi confirmado por um fechamento de caixa ou excluído. "
                        "Cancele a alteração: a lista será lida novamente."_s);
    EXPECT_EQ(c->QryCaixa->state(), DatasetState::Edit);
    messages.clear();
    click(c, "ButCancelar");
    EXPECT_EQ(listed(c->DbGrid1, 2), QStringList{u"Depois"_s});
    EXPECT_EQ(shownTotals(), u"1|06/12/2026|130,00|7,00||137,00"_s);

    click(c, "ButNovoCredito");
    fill(e.DbDateData, u"07122026"_s);
    fill(e.DbEditHistorico, u"Venda"_s);
    pickItem(e.DbLookupConta1, u"Receitas"_s);
    pressTab();
    pickItem(e.DbLookupConta2, u"Vendas balcão"_s);
    pressTab();
    fill(e.DbCalcCredito, u"20"_s);
    click(c, "ButSalvar");
    EXPECT_EQ(errors(), QString());
    EXPECT_EQ(shownTotals(), u"2|06/12/2026|130,00|27,00||157,00"_s);
    EXPECT_EQ(sql(u"SELECT Historico FROM Caixa WHERE Cod = 1"_s), u"Venda balcão"_s);
}

// An entry that a closing confirmed after the list was read is not removed;
// the list shows at once what is open.
TEST_F(Caixa, AnEntryConfirmedMeanwhileIsNotRemoved)
{
    addOpenEntries();
    TFCaixa* c = openCaixa();
    c->QryCaixa->first();
    exec(u"UPDATE Caixa SET Ok = 1, Saldo = 1500000 WHERE Cod = 1"_s);
    messages.answer(true);
    click(c, "ButDeletar");
    EXPECT_EQ(messages.texts(), (QStringList{RemoveQuestion, u"Este lançamento não está mais em aberto: foi confirmado por um "
                                                             "fechamento de caixa ou excluído."_s}));
    EXPECT_EQ(sql(u"SELECT count(*) FROM CaixaExclusao"_s), u"0"_s);
    EXPECT_EQ(listed(c->DbGrid1, 2), (QStringList{u"Aluguel"_s, u"Serviço"_s}));
}

} // namespace
