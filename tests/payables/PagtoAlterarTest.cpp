// The instalment changes screen, driven through the main window: pending
// and paid instalments listed, sorted by the column names typed (and a
// wrong name refused), read again, and corrected in place.
#include "payables/PayablesFixture.h"

#include "payables/PagtoAlterar.h"
#include "platform/db/dataset/Dataset.h"
#include "platform/widgets/CountPanel.h"
#include "platform/widgets/DbCalcEdit.h"
#include "platform/widgets/DbDateEdit.h"
#include "platform/widgets/DbGrid.h"
#include "platform/widgets/DbLookupComboBox.h"
#include "platform/widgets/DbNavigator.h"

#include <QPushButton>
#include <QRadioButton>

using namespace Qt::StringLiterals;

namespace {

class PagtoAlterar : public PayablesScreenTest
{
protected:
    void SetUp() override
    {
        PayablesScreenTest::SetUp();
        addInstalments();
    }
    TFPagtoAlterar* openAlterar() { return openScreen<TFPagtoAlterar>("mnAlteracoes"); }
    static void organize(TFPagtoAlterar* a, const QString& names)
    {
        retype(a->EditOrganizar, names);
        QTest::mouseClick(a->ButOrganizar, Qt::LeftButton);
    }
    static void save(TFPagtoAlterar* a)
    {
        QTest::mouseClick(a->DbNavigator1->button(widgets::DbNavigator::Post), Qt::LeftButton);
    }
    static QStringList regs(TFPagtoAlterar* a) { return listed(a->DBGrid1, 0); }
};

TEST_F(PagtoAlterar, ListsSortsFiltersAndReadsAgain)
{
    TFPagtoAlterar* a = openAlterar();
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->windowTitle(), u"Pagamentos Alterações"_s);
    QStringList titles;
    for (int c = 0; c < a->DBGrid1->model()->columnCount(); ++c)
        titles << a->DBGrid1->model()->headerData(c, Qt::Horizontal).toString();
    EXPECT_EQ(titles, (QStringList{u"Reg"_s, u"Doc"_s, u"Cedente"_s, u"Conta1"_s, u"Conta2"_s, u"Parcela"_s, u"DataReg"_s,
                                   u"DataVcto"_s, u"Valor"_s}));
    EXPECT_EQ(a->DBGrid1->model()->index(0, 7).data(Qt::ForegroundRole).value<QColor>(), QColor(0x00, 0x00, 0x80));
    EXPECT_EQ(regs(a), (QStringList{u"101"_s, u"103"_s, u"102"_s}));
    EXPECT_EQ(cell(a->DBGrid1, 1, 2), u"Papelaria Central"_s);
    EXPECT_EQ(cell(a->DBGrid1, 1, 4), u"Impostos"_s);
    EXPECT_EQ(a->EditOrganizar->text(), u"DataVcto"_s);
    EXPECT_TRUE(a->RadioPendentes->isChecked());
    EXPECT_EQ(a->Panel1->text(), u"3"_s);
    expectLabels(a, {{u"Cedente +"_s, a->LookupCedente}, {u"Conta 1 +"_s, a->LookupConta1},
                     {u"Forma de Pagamento +"_s, a->LookupFormaPgto}, {u"Data Vcto"_s, a->DbDateVcto}});

    // By document, then by registration date and number.
    organize(a, u"Doc"_s);
    EXPECT_TRUE(messages.shown().isEmpty());
    EXPECT_EQ(regs(a), (QStringList{u"103"_s, u"101"_s, u"102"_s}));
    organize(a, u"CdCedente; DataVcto"_s);
    EXPECT_EQ(regs(a), (QStringList{u"101"_s, u"102"_s, u"103"_s}));

    // Only column names: anything else is told, the list left as it is.
    for (const QString& wrong : {u"Nome; DROP"_s, u"Cedente"_s, u"Doc DESC"_s}) {
        SCOPED_TRACE(wrong.toStdString());
        messages.clear();
        organize(a, wrong);
        ASSERT_EQ(messages.shown().size(), 1);
        EXPECT_EQ(messages.shown()[0].kind, ui::ScriptedMessages::Message::Kind::Information);
        EXPECT_TRUE(messages.shown()[0].text.startsWith(u"Não é possível organizar por"_s)) << messages.texts()[0].toStdString();
        EXPECT_EQ(regs(a), (QStringList{u"101"_s, u"102"_s, u"103"_s}));
        EXPECT_EQ(QApplication::focusWidget(), a->EditOrganizar);
    }

    // The paid ones, and back; the count follows the list.
    messages.clear();
    QTest::mouseClick(a->RadioPagas, Qt::LeftButton);
    EXPECT_EQ(regs(a), QStringList{u"104"_s});
    EXPECT_EQ(a->Panel1->text(), u"1"_s);
    QTest::mouseClick(a->RadioPendentes, Qt::LeftButton);
    EXPECT_EQ(regs(a), (QStringList{u"101"_s, u"102"_s, u"103"_s}));

    // "Atualizar" reads the rows again, with the filter and sort of the moment.
    exec(u"INSERT INTO Pagtos (Reg, Doc, CdCedente, Parcela, Valor, DataVcto, PgtoOk) VALUES "
         "(105, 'NOVA', 7, '1/1', 10, '2030-01-01 00:00:00', 0)"_s);
    EXPECT_EQ(regs(a).size(), 3);
    QTest::mouseClick(a->ButAtualizar, Qt::LeftButton);
    EXPECT_EQ(regs(a), (QStringList{u"101"_s, u"102"_s, u"105"_s, u"103"_s}));
    EXPECT_EQ(a->Panel1->text(), u"4"_s);
    EXPECT_TRUE(messages.shown().isEmpty());
}

// A new due date moves the instalment to its place; the value of a paid
// instalment changes, its cash debit does not.
TEST_F(PagtoAlterar, CorrectionsInPlace)
{
    exec(u"INSERT INTO Caixa (Cod, Data, Doc, Historico, Conta1, Conta2, CdFormaPagto, CdTipo, Debito, Ok) VALUES "
         "(1, '2026-01-01 00:00:00', 'BX9', 'Papelaria Central', 4, 13, 3, 3, 600000, 0)"_s);
    const QStringList cash = dump(u"Caixa"_s);
    TFPagtoAlterar* a = openAlterar();
    const QDate later = QDate::currentDate().addDays(30);
    retype(a->DbDateVcto, digits(later));
    leave(a->DbDateVcto);
    save(a);
    EXPECT_TRUE(messages.shown().isEmpty()) << messages.texts().join(u'\n').toStdString();
    EXPECT_EQ(sql(u"SELECT DataVcto FROM Pagtos WHERE Reg = 101"_s), sqlDate(later));
    EXPECT_EQ(regs(a), (QStringList{u"103"_s, u"101"_s, u"102"_s}));

    QTest::mouseClick(a->RadioPagas, Qt::LeftButton);
    retype(a->DbCalcValor, u"65,50"_s);
    leave(a->DbCalcValor);
    save(a);
    EXPECT_EQ(joined(u"SELECT Valor, PgtoOk FROM Pagtos WHERE Reg = 104 ORDER BY Reg"_s, {}, u" "_s), u"65.5 1"_s);
    EXPECT_EQ(cell(a->DBGrid1, 0, 8), u"65,50"_s);
    EXPECT_EQ(dump(u"Caixa"_s), cash);
}

// A level-1 account chosen anew blanks the accounts below it, in the row
// too; the level-2 list offers, while the operator is in it, the accounts
// under the level-1 account chosen, and all of them again once left.
TEST_F(PagtoAlterar, AccountsBelowFollowTheOneAbove)
{
    TFPagtoAlterar* a = openAlterar();
    EXPECT_EQ(a->LookupConta2->currentText(), u"Fornecedores"_s);
    pickItem(a->LookupConta1, u"Pessoal"_s);
    EXPECT_EQ(a->LookupConta2->currentIndex(), -1);
    EXPECT_EQ(a->LookupConta3->currentIndex(), -1);
    pickItem(a->LookupConta2, u"Salários"_s);
    EXPECT_EQ(a->LookupConta2->count(), 1);
    leave(a->LookupConta2);
    EXPECT_EQ(a->LookupConta2->count(), 3);
    EXPECT_EQ(a->LookupConta2->currentText(), u"Salários"_s);
    save(a);
    EXPECT_EQ(joined(u"SELECT CdConta1, CdConta2, CdConta3 FROM Pagtos WHERE Reg = 101 ORDER BY Reg"_s, {}, u" "_s, u","_s, u"-"_s),
              u"5 14 -"_s);
    EXPECT_EQ(cell(a->DBGrid1, 0, 3), u"Pessoal"_s);
    EXPECT_EQ(cell(a->DBGrid1, 0, 4), u"Salários"_s);
}

// A value its float column would not keep to the cent is refused, the row
// left in edit and nothing written.
TEST_F(PagtoAlterar, AValuePastWhatAFloatKeepsToTheCentIsRefused)
{
    TFPagtoAlterar* a = openAlterar();
    const QStringList before = dump(u"Pagtos"_s);
    retype(a->DbCalcValor, u"99.999.999.999.999,99"_s);
    leave(a->DbCalcValor);
    save(a);
    EXPECT_EQ(messages.texts(),
              QStringList{u"O Valor deve ser menor que 100.000.000.000,00: valores maiores não são guardados com exatidão!"_s});
    EXPECT_EQ(a->TbPagtos->state(), db::DatasetState::Edit);
    EXPECT_EQ(dump(u"Pagtos"_s), before);
}

} // namespace
