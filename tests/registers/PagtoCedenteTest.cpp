// The creditor screen: new creditors through the navigator, and the
// closing that asks the supplier lists to be read again.
#include "support/ProgramFixture.h"

#include "platform/widgets/DbCheckBox.h"
#include "platform/widgets/DbEdit.h"
#include "platform/widgets/DbNavigator.h"

using namespace Qt::StringLiterals;
using db::DatasetState;
using widgets::DbNavigator;

namespace {

// A screen that shows suppliers (purchase, products, stock), standing in
// for the real one: it counts the calls to read its list again and notes
// the creditor table's state at that moment.
class SupplierList : public ui::Screen
{
    Q_OBJECT

public:
    explicit SupplierList(QStringList& calls)
        : calls_(calls)
    {
        subscribe(Tab, &TTab::suppliersChanged, [this] {
            calls_ << objectName() + (Tab->TbCedente->isEditing() ? u" (novo pendente)"_s : QString());
        });
    }

private:
    QStringList& calls_;
};

class PagtoCedente : public ProgramTest
{
protected:
    void SetUp() override
    {
        ProgramTest::SetUp();
        for (const char* name : {"TFCompras", "TFProdutos", "TFEstoque"})
            ui::screens().add(QString::fromLatin1(name), [this] { return new SupplierList(reloads); });
        screen = choose("mnCedente");
        ASSERT_NE(screen, nullptr);
        navigator = child<DbNavigator>(screen, "DbNavigator1");
    }
    void press(DbNavigator::Button button) { QTest::mouseClick(navigator->button(button), Qt::LeftButton); }
    widgets::DbEdit* name() const { return child<widgets::DbEdit>(screen, "DbEditCedente"); }

    QStringList reloads;
    ui::Screen* screen = nullptr;
    DbNavigator* navigator = nullptr;
};

// A new creditor starts active, not a supplier, with the focus in its
// name; Enter moves on to the next control.
TEST_F(PagtoCedente, NewCreditorStartsActiveNotSupplierWithItsName)
{
    EXPECT_EQ(screen->windowTitle(), u"Cadastro de Cedentes / Fornecedor"_s);
    press(DbNavigator::Insert);
    EXPECT_EQ(tab->TbCedente->state(), DatasetState::Insert);
    EXPECT_TRUE(name()->hasFocus());
    EXPECT_TRUE(child<widgets::DbCheckBox>(screen, "DbCheckAtivo")->isChecked());
    EXPECT_FALSE(child<widgets::DbCheckBox>(screen, "DbCheckFornecedor")->isChecked());

    type(name(), u"Distribuidora Sul"_s);
    QTest::keyClick(name(), Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), child(screen, "DbCheckAtivo"));
    press(DbNavigator::Post);
    EXPECT_TRUE(messages.shown().isEmpty()) << messages.texts().join(u'|').toStdString();
    EXPECT_EQ(joined(u"SELECT Ativo, Fornecedor FROM Cedente WHERE Nome = 'Distribuidora Sul' ORDER BY Cod"_s, {}, u""_s), u"10"_s);
}

// Closing asks the open supplier screens, in the order they were opened
// (and subscribed to the data module), to read their lists again (the new creditor still pending then), and then abandons the new
// creditor; the one saved before stays. A screen not open is not asked.
TEST_F(PagtoCedente, ClosingReloadsTheSupplierListsThenAbandonsTheNewCreditor)
{
    open("TFEstoque");
    open("TFCompras");
    choose("mnCedente");
    press(DbNavigator::Insert);
    type(name(), u"Atacado Norte"_s);
    press(DbNavigator::Post);
    press(DbNavigator::Insert);
    type(name(), u"Sem Salvar"_s);
    QTest::keyClick(name(), Qt::Key_Escape);
    flushDeletions();

    EXPECT_EQ(instance("TFPagtoCedente"), nullptr);
    EXPECT_EQ(reloads, (QStringList{u"TFEstoque (novo pendente)"_s, u"TFCompras (novo pendente)"_s}));
    EXPECT_EQ(instance("TFProdutos"), nullptr);
    EXPECT_EQ(tab->TbCedente->state(), DatasetState::Browse);
    EXPECT_EQ(joined(u"SELECT Nome FROM Cedente ORDER BY Cod"_s), u"Atacado Norte"_s);
    EXPECT_FALSE(tab->focusCreditorName);
}

} // namespace

#include "PagtoCedenteTest.moc"
