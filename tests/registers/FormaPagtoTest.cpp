// The payment-form screen: its own account types and payment forms, edited
// only through the navigator.
#include "support/ProgramFixture.h"

#include "platform/widgets/DbCalcEdit.h"
#include "platform/widgets/DbCheckBox.h"
#include "platform/widgets/DbEdit.h"
#include "platform/widgets/DbLookupComboBox.h"
#include "platform/widgets/DbNavigator.h"

#include <QLabel>

using namespace Qt::StringLiterals;
using db::DatasetState;
using widgets::DbNavigator;

namespace {

// Every test starts with the screen already open on four known payment forms, so expected lists
// and counts can be traced back to the rows inserted in SetUp.
class FormaPagto : public ProgramTest
{
protected:
    // The rows go in before the menu opens the screen, so its first read already finds them. A
    // failed ASSERT here makes GoogleTest skip the test body, which keeps the tests from using a
    // null screen.
    void SetUp() override
    {
        ProgramTest::SetUp();
        // Despesa is stored as an integer scaled by 10000: 10000 is listed as 1,00 and 35000 as
        // 3,50. CdTipo 1, 2 and 3 are listed under "Neutro", "Crédito" and "Débito".
        exec(u"INSERT INTO FormaPagto (CdTipo, Nome, Despesa, Ativo) VALUES "
             "(1, 'Dinheiro', 0, 1), (1, 'Cheque', 10000, 1), (2, 'Cartão', 35000, 1), (3, 'Boleto', 0, 1)"_s);
        screen = choose("mnFormasPagamento");
        ASSERT_NE(screen, nullptr);
        navigator = child<DbNavigator>(screen, "DbNavigator1");
        types = child<widgets::DbLookupComboBox>(screen, "DbLookupLancamentos");
        grid = child<widgets::DbGrid>(screen, "DbGrid1");
    }

    void press(DbNavigator::Button button) { QTest::mouseClick(navigator->button(button), Qt::LeftButton); }
    // Joins the grid's first two columns with a space and its rows with a comma. The decimal comma
    // looks the same as the separator, so "Dinheiro 0,00,Cheque 1,00" is two rows.
    QString listed() const
    {
        QStringList rows;
        for (int row = 0; row < grid->model()->rowCount(); ++row)
            rows << cell(grid, row, 0) + u' ' + cell(grid, row, 1);
        return rows.join(u',');
    }
    // The prefix has to be long enough to single out one type: "Cr" reaches "Crédito" and "D"
    // reaches "Débito".
    void chooseType(const QString& prefix)
    {
        types->setFocus(Qt::MouseFocusReason);
        type(types, prefix);
    }

    // These pointers are good only while the screen is open; a test that closes it must not use
    // them after flushDeletions().
    ui::Screen* screen = nullptr;
    DbNavigator* navigator = nullptr;
    widgets::DbLookupComboBox* types = nullptr;
    widgets::DbGrid* grid = nullptr;
};

TEST_F(FormaPagto, OpensOnTheNeutralFormsAndShowsEachChosenTypesForms)
{
    EXPECT_EQ(screen->windowTitle(), u"Forma de Pagamento"_s);
    EXPECT_EQ(types->currentText(), u"Neutro"_s);
    EXPECT_EQ(listed(), u"Dinheiro 0,00,Cheque 1,00"_s);
    chooseType(u"Cr"_s);
    EXPECT_EQ(types->currentText(), u"Crédito"_s);
    EXPECT_EQ(listed(), u"Cartão 3,50"_s);

    // The navigator: eight buttons with their hints.
    EXPECT_EQ(navigator->visibleButtons(), DbNavigator::allButtons() & ~DbNavigator::Buttons(DbNavigator::Delete));
    QStringList hints;
    for (auto b : {DbNavigator::First, DbNavigator::Prior, DbNavigator::Next, DbNavigator::Last, DbNavigator::Insert,
                   DbNavigator::Edit, DbNavigator::Post, DbNavigator::Cancel})
        hints << navigator->hint(b);
    EXPECT_EQ(hints, (QStringList{u"Primeiro"_s, u"Anterior"_s, u"Próximo"_s, u"Último"_s, u"Novo"_s, u"Edite"_s, u"Salvar"_s, u"Cancelar"_s}));
    // Every label names its control, but the three explanatory lines.
    int notes = 0;
    for (QLabel* label : screen->findChildren<QLabel*>())
        notes += label->buddy() == nullptr;
    EXPECT_EQ(notes, 3);
}

// A form inserted while "Débito" is chosen gets type 3 and is active; the
// focus goes to the combo as the row starts.
TEST_F(FormaPagto, NewFormGetsTheChosenTypeAndActive)
{
    chooseType(u"D"_s);
    EXPECT_EQ(listed(), u"Boleto 0,00"_s);
    press(DbNavigator::Insert);
    EXPECT_TRUE(types->hasFocus());
    EXPECT_TRUE(child<widgets::DbCheckBox>(screen, "DbCheckAtivo")->isChecked());
    // From here the keys go to whichever control has the focus, so the test also depends on the
    // tab order: type, name, then Despesa.
    QTest::keyClick(types, Qt::Key_Tab);
    type(QApplication::focusWidget(), u"Pix"_s);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    type(QApplication::focusWidget(), u"2,5"_s);
    press(DbNavigator::Post);

    EXPECT_TRUE(messages.shown().isEmpty()) << messages.texts().join(u'|').toStdString();
    // The typed 2,5 is stored as 2.5 × 10000 = 25000.
    EXPECT_EQ(joined(u"SELECT CdTipo, Ativo, Despesa FROM FormaPagto WHERE Nome = 'Pix' ORDER BY Cod"_s, {}, u" "_s), u"3 1 25000"_s);
}

// Typing does not start editing; the navigator's edit button does.
TEST_F(FormaPagto, OnlyTheEditButtonStartsEditing)
{
    auto* name = child<widgets::DbEdit>(screen, "DbEditNome");
    type(name, u"X"_s);
    EXPECT_EQ(name->text(), u"Dinheiro"_s);
    EXPECT_EQ(navigator->dataSource()->state(), DatasetState::Browse);

    press(DbNavigator::Edit);
    name->setFocus(Qt::MouseFocusReason);
    // With the old text selected, typing replaces "Dinheiro" instead of adding to it.
    name->selectAll();
    type(name, u"Espécie"_s);
    press(DbNavigator::Post);
    EXPECT_EQ(sql(u"SELECT COUNT(*) FROM FormaPagto WHERE Nome = 'Espécie' AND CdTipo = 1"_s), u"1"_s);
}

TEST_F(FormaPagto, DespesaAbove100IsRefusedWithTheRangeError)
{
    press(DbNavigator::Edit);
    auto* despesa = child<widgets::DbCalcEdit>(screen, "DbCalcDespesa");
    despesa->setFocus(Qt::MouseFocusReason);
    despesa->selectAll();
    type(despesa, u"150"_s);
    // Leaving the field sets off the range check; the refused 150 keeps the focus there, and the
    // stored 0 is unchanged.
    QTest::keyClick(despesa, Qt::Key_Tab);
    EXPECT_EQ(messages.texts(), QStringList{u"150 não é um valor válido para o campo 'Despesa'. Os valores permitidos vão de 0 a 100"_s});
    EXPECT_TRUE(despesa->hasFocus());
    EXPECT_EQ(sql(u"SELECT Despesa FROM FormaPagto WHERE Nome = 'Dinheiro'"_s), u"0"_s);
}

// Closing reads the shared payment-form table again: other screens' lists
// show the new form. A change left pending goes with the screen.
TEST_F(FormaPagto, ClosingRefreshesTheSharedPaymentForms)
{
    // Opened before the screen adds anything, the shared table holds 4 rows, so a later count of 5
    // shows that it was read again.
    tab->TbFormaPagto->open();
    ASSERT_EQ(tab->TbFormaPagto->recordCount(), 4);
    press(DbNavigator::Insert);
    typeInto(child<widgets::DbEdit>(screen, "DbEditNome"), u"Pix"_s);
    press(DbNavigator::Post);
    // This second row is never posted, so "Vale" is still pending when Esc closes the screen.
    press(DbNavigator::Insert);
    typeInto(child<widgets::DbEdit>(screen, "DbEditNome"), u"Vale"_s);
    QTest::keyClick(types, Qt::Key_Escape);
    // The closed screen is destroyed only here, so the checks below use just the shared table, the
    // database and a lookup by class name.
    flushDeletions();

    EXPECT_EQ(instance("TFFormaPagto"), nullptr);
    EXPECT_EQ(tab->TbFormaPagto->recordCount(), 5);
    EXPECT_TRUE(tab->TbFormaPagto->locate(u"Nome"_s, u"Pix"_s));
    EXPECT_EQ(sql(u"SELECT COUNT(*) FROM FormaPagto WHERE Nome = 'Vale'"_s), u"0"_s);
}

} // namespace
