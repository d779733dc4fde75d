// The cash consultation, driven through the main window: confirmed entries
// of the chosen dates (both days included), kinds and payment form, with the
// balances the closings stored and the sums; and the removal log.
#include "CashScreenFixture.h"

#include "cashbook/Caixa.h"
#include "cashbook/CaixaCons.h"
#include "platform/db/dataset/Dataset.h"
#include "platform/db/values/Formats.h"
#include "support/Files.h"
#include "platform/widgets/DateEdit.h"
#include "platform/widgets/DbEdit.h"
#include "platform/widgets/DbGrid.h"
#include "platform/widgets/DbLookupComboBox.h"

#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

using namespace Qt::StringLiterals;

namespace {

// Drives the consultation screen as an operator would and compares what it shows with rows written
// straight to the database. The set-up seeds the entries, openCons opens the screen from its menu
// item and keeps the pointer, search types the dates and picks the kind, and found gathers the
// list, the count and both sums into one string. openCons therefore has to come before search and
// found. The removal test first deletes an entry on the movement screen, then looks for it here.
const QString InvalidPeriod = u"Período Inválido, confira as datas!"_s;

// Confirmed: 01/12 credit 50,00 (cash), 03/12 debit 30,00 (card), 05/12
// credit 10,00 (card), 06/12 credit 1,00 (cash); open: 03/12 credit 99,00.
class CaixaCons : public CashScreenTest
{
protected:
    void SetUp() override
    {
        CashScreenTest::SetUp();
        cashrows::addEntry(connection(), 1, u"2026-12-01"_s, 2, 500000, u"Venda"_s);
        cashrows::addEntry(connection(), 2, u"2026-12-03"_s, 3, 300000, u"Aluguel"_s);
        cashrows::addEntry(connection(), 3, u"2026-12-05"_s, 2, 100000, u"Serviço"_s);
        cashrows::addEntry(connection(), 4, u"2026-12-06"_s, 2, 10000, u"Troco"_s);
        cashrows::addEntry(connection(), 5, u"2026-12-03"_s, 2, 990000, u"Aberto"_s);
        // Entries 1 to 4 become confirmed and 5 stays open. The balances are stored in
        // ten-thousandths, from 1000001 to 1000004, and entries 2 and 3 alone get payment form 2.
        exec(u"UPDATE Caixa SET Ok = 1, Saldo = 1000000 + Cod WHERE Cod < 5; "
             "UPDATE Caixa SET CdFormaPagto = 2, Conta3 = 21 WHERE Cod IN (2, 3)"_s);
    }
    TFCaixaCons* openCons()
    {
        screen = openFrom<TFCaixaCons>("mnCaixaConsulta");
        return screen;
    }
    void search(const QString& first, const QString& last, QRadioButton* kinds)
    {
        // Tab leaves each date field after typing, so both dates are entered before the button is
        // pressed. The payment form is not touched here, so a choice made in its combo carries
        // over from one search to the next.
        for (const auto& [edit, text] : {std::pair{screen->EditDataInicial, first}, std::pair{screen->EditDataFinal, last}}) {
            typeDate(edit, text);
            pressTab();
        }
        QTest::mouseClick(kinds, Qt::LeftButton);
        QTest::mouseClick(screen->ButPesquisar, Qt::LeftButton);
    }
    QString found() const
    {
        // The parts are descriptions, count, credits and debits. A sum without entries shows as
        // empty text, not 0,00, as in "Aluguel|1||30,00".
        return QStringList{listed(screen->DbGrid1, 2).join(u','), screen->PanelRegistros->text(),
                           screen->DbEditCreditos->text(), screen->DbEditDebitos->text()}
            .join(u'|');
    }

    TFCaixaCons* screen = nullptr;
};

TEST_F(CaixaCons, ListsConfirmedEntriesOfTheChosenDatesKindsAndForm)
{
    TFCaixaCons* c = openCons();
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->windowTitle(), u"Caixa: Consulta"_s);
    expectToolbar({{c->ButCalculadora, 3, u"Calculadora"_s, u"Calculadora"_s},
                   {c->ButRelatorio, 72, u"Relatório"_s, u"Relatório"_s},
                   {c->ButSair, 77, u"Sair"_s, u"Sair"_s}});
    expectLabels(c, {{u"Data Inicial"_s, c->EditDataInicial}, {u"Data Final"_s, c->EditDataFinal},
                     {u"Forma Pagto"_s, c->ComboFormaPagto}, {u"Conta 1"_s, c->DbEditConta1},
                     {u"Créditos"_s, c->DbEditCreditos}, {u"Débitos"_s, c->DbEditDebitos}});
    EXPECT_EQ(c->RadioFiltrar->title(), u"Filtrar  "_s);
    EXPECT_TRUE(c->RadioTodos->isChecked());
    // The expected range follows the clock, as the screen starts with the last 30 days up to
    // today.
    EXPECT_EQ(c->EditDataInicial->date(), QDate::currentDate().addDays(-30));
    EXPECT_EQ(c->EditDataFinal->date(), QDate::currentDate());
    EXPECT_EQ(c->ComboFormaPagto->currentIndex(), -1);
    // Before the first search: nothing listed, the sums of the open entries.
    EXPECT_EQ(found(), u"|0|99,00|"_s);

    // Entries on both end days count: credits 50,00 + 10,00 and the debit of 30,00. Troco falls a
    // day late, and Aberto is inside the range but not confirmed.
    search(u"01122026"_s, u"05122026"_s, c->RadioTodos);
    EXPECT_EQ(errors(), QString());
    EXPECT_EQ(found(), u"Venda,Aluguel,Serviço|3|60,00|30,00"_s);
    // The stored balances 1000001, 1000002 and 1000003 differ only in the fourth decimal, so each
    // shows as 100,00.
    EXPECT_EQ(listed(c->DbGrid1, 7), (QStringList{u"100,00"_s, u"100,00"_s, u"100,00"_s}));
    // Moving the dataset to entry 2 makes the detail fields show that row, with the codes of its
    // accounts and payment form turned into names.
    c->QryCaixa->locate(u"Cod"_s, db::Value(2));
    EXPECT_EQ(c->DbEditHistorico->text(), u"Aluguel"_s);
    EXPECT_EQ(c->DbEditTipo->text(), u"Débito"_s);
    EXPECT_EQ(c->DbEditConta1->text(), u"Receitas"_s);
    EXPECT_EQ(c->DbEditConta2->text(), u"Vendas balcão"_s);
    EXPECT_EQ(c->DbEditConta3->text(), u"Cartão"_s);
    EXPECT_EQ(c->DbEditFormaPagto->text(), u"Cartão"_s);

    // The same day at both ends is a valid range; the open credit of that day stays out, so the
    // credits are empty.
    search(u"03122026"_s, u"03122026"_s, c->RadioTodos);
    EXPECT_EQ(found(), u"Aluguel|1||30,00"_s);
    search(u"01122026"_s, u"31122026"_s, c->RadioCreditos);
    EXPECT_EQ(found(), u"Venda,Serviço,Troco|3|61,00|"_s);
    search(u"01122026"_s, u"31122026"_s, c->RadioDebitos);
    EXPECT_EQ(found(), u"Aluguel|1||30,00"_s);

    // The form narrows the whole month to entries 2 and 3, and the sums follow the list: 10,00 and
    // 30,00.
    pickItem(c->ComboFormaPagto, u"Cartão"_s);
    search(u"01122026"_s, u"31122026"_s, c->RadioTodos);
    EXPECT_EQ(found(), u"Aluguel,Serviço|2|10,00|30,00"_s);
    c->ComboFormaPagto->setFocus(Qt::MouseFocusReason);
    // F7 empties the combo, which lifts the payment form filter at the next search.
    QTest::keyClick(c->ComboFormaPagto, Qt::Key_F7);
    EXPECT_EQ(c->ComboFormaPagto->currentIndex(), -1);
    // Only the button is pressed, so the dates and the kind of the previous search still apply.
    QTest::mouseClick(c->ButPesquisar, Qt::LeftButton);
    EXPECT_EQ(found(), u"Venda,Aluguel,Serviço,Troco|4|61,00|30,00"_s);

    search(u"06122026"_s, u"05122026"_s, c->RadioTodos);
    EXPECT_EQ(errors(), InvalidPeriod);
    EXPECT_TRUE(c->EditDataInicial->hasFocus());
    // A refused search leaves the earlier list and sums on the screen.
    EXPECT_EQ(found(), u"Venda,Aluguel,Serviço,Troco|4|61,00|30,00"_s);
}

// The entries found, exported to a spreadsheet as the operator does it
// (Ctrl+E on the list, a CSV named in the dialog): each credit is its
// stored value, so the column's sum is the "Créditos" the screen shows,
// not the sum of the rounded cents; a history a spreadsheet would run as a
// formula is written as text; the file is the operator's alone.
TEST_F(CaixaCons, AnExportSumsAsTheScreen)
{
    exec(u"UPDATE Caixa SET Credito = 33350 WHERE Cod IN (1, 3, 4); "
         "UPDATE Caixa SET Historico = '=HYPERLINK(\"http://x.example\")' WHERE Cod = 3"_s);
    TFCaixaCons* c = openCons();
    ASSERT_NE(c, nullptr);
    search(u"01122026"_s, u"31122026"_s, c->RadioCreditos);
    ASSERT_EQ(c->DbEditCreditos->text(), u"10,01"_s); // 3 x 3,335 = 10,005, while 3 x 3,34 would be 10,02
    EXPECT_EQ(listed(c->DbGrid1, 5), (QStringList{u"3,34"_s, u"3,34"_s, u"3,34"_s}));

    const QString path = dir.file(u"créditos.csv"_s);
    desktop.savePath = path;
    c->DbGrid1->setFocus(Qt::MouseFocusReason);
    QTest::keyClick(c->DbGrid1, Qt::Key_E, Qt::ControlModifier);
    EXPECT_EQ(errors(), QString());
    const QStringList rows = QString::fromUtf8(bytesOf(path)).remove(QChar(0xFEFF)).split(u"\r\n"_s, Qt::SkipEmptyParts);
    ASSERT_EQ(rows.size(), 4);
    const QStringList headings = rows[0].split(u';');
    const qsizetype credit = headings.indexOf(u"Credito"_s), history = headings.indexOf(u"Historico"_s);
    ASSERT_GE(credit, 0);
    ASSERT_GE(history, 0);
    db::Money sum;
    QStringList histories;
    for (qsizetype r = 1; r < rows.size(); ++r) {
        const QStringList cells = rows[r].split(u';');
        sum = sum + db::parseMoney(cells.value(credit)).value_or(db::Money());
        histories << cells.value(history);
    }
    EXPECT_EQ(sum, db::Money::fromRaw(100050));
    EXPECT_EQ(db::formatMoney(u",0.00"_s, sum), c->DbEditCreditos->text());
    EXPECT_EQ(histories, (QStringList{u"Venda"_s, u"\"'=HYPERLINK(\"\"http://x.example\"\")\""_s, u"Troco"_s}));
    EXPECT_EQ(unixMode(path), 0600u);
}

// An entry removed on the movement screen shows on the removal log page,
// with what it held, for the days of its removal.
TEST_F(CaixaCons, ShowsTheRemovalLog)
{
    auto* caixa = openFrom<TFCaixa>("mnCaixaMovimento");
    ASSERT_NE(caixa, nullptr);
    // The answer has to be set before the click, because the removal asks for confirmation while
    // the click is being handled.
    messages.answer(true);
    click(caixa, "ButDeletar"); // the open entry 5, the only one listed
    // The row is not deleted from the table: it stays with its type changed to 1.
    EXPECT_EQ(sql(u"SELECT CdTipo FROM Caixa WHERE Cod = 5"_s), u"1"_s);

    TFCaixaCons* c = openCons();
    // The log is searched by the day of removal, which is today, not by the entry's own date of
    // 03/12/2026.
    const QString today = QDate::currentDate().toString(u"ddMMyyyy"_s);
    search(today, today, c->RadioTodos);
    EXPECT_EQ(c->PageControl1->tabText(1), u"Excluídos"_s);
    EXPECT_EQ(c->PanelExclusao->text(), u"1"_s);
    EXPECT_EQ(listed(c->DbGridExclusao, 3), QStringList{u"Aberto"_s});
    EXPECT_EQ(listed(c->DbGridExclusao, 6), QStringList{u"99,00"_s});
    // Only the start of the cell is compared, as the test knows the day of the removal but not its
    // exact moment.
    EXPECT_TRUE(listed(c->DbGridExclusao, 0).first().startsWith(QDate::currentDate().toString(u"dd/MM/yyyy"_s)));
    // The log still treats the entry as the credit it was, although its row now has type 1, so a
    // search for debits leaves it out.
    search(today, today, c->RadioDebitos);
    EXPECT_EQ(c->PanelExclusao->text(), u"0"_s);
    const QString yesterday = QDate::currentDate().addDays(-1).toString(u"ddMMyyyy"_s);
    search(yesterday, yesterday, c->RadioTodos);
    EXPECT_EQ(c->PanelExclusao->text(), u"0"_s);
}

} // namespace
