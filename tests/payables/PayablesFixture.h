#pragma once

// The accounts payable screens opened from the main window of a shop with
// two creditors, a small chart of accounts and two payment forms.
#include "registers/RegisterFixture.h"
#include "registers/ScreenChecks.h"

#include "payables/PayablesScreens.h"

#include <QDate>
#include <QLineEdit>

class PayablesScreenTest : public RegisterTest
{
protected:
    void SetUp() override
    {
        addPayablesScreens();
        RegisterTest::SetUp();
        exec(QStringLiteral(
            "INSERT INTO Cedente (Cod, Nome, Ativo, Fornecedor) VALUES (7, 'Distribuidora Sul', 1, 1), (8, 'Papelaria Central', 1, 0);"
            "INSERT INTO Conta1 (Cod, Nome, Ativo, CdTipo) VALUES (4, 'Despesas', 1, 3), (5, 'Pessoal', 1, 3);"
            "INSERT INTO Conta2 (Cod, Nome, CDConta1, Ativo, CdTipo) VALUES (12, 'Fornecedores', 4, 1, 3), "
            "(13, 'Impostos', 4, 1, 3), (14, 'Salários', 5, 1, 3);"
            "INSERT INTO Conta3 (Cod, Nome, CdConta2, Ativo, CdTipo) VALUES (30, 'Mercadorias', 12, 1, 3), "
            "(31, 'Embalagens', 12, 1, 3);"
            "INSERT INTO FormaPagto (Cod, CdTipo, Nome, Ativo) VALUES (2, 3, 'Boleto', 1), (3, 1, 'Dinheiro', 1);"));
    }

    template <typename T>
    T* openScreen(const char* item)
    {
        auto* screen = qobject_cast<T*>(choose(item));
        EXPECT_NE(screen, nullptr) << item;
        if (screen)
            screen->activateWindow();
        return screen;
    }

    // The operator clicks into an edit, clears it and types.
    static void retype(QLineEdit* edit, const QString& text)
    {
        edit->setFocus(Qt::MouseFocusReason);
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
        edit->clear();
        type(edit, text);
    }
    // Leaves the control with Tab, as the operator does.
    static void leave(QWidget* control) { QTest::keyClick(control, Qt::Key_Tab); }

    static QString sqlDate(const QDate& date) { return date.toString(QStringLiteral("yyyy-MM-dd 00:00:00")); }
    static QString shown(const QDate& date) { return date.toString(QStringLiteral("dd/MM/yyyy")); }
    static QString digits(const QDate& date) { return date.toString(QStringLiteral("ddMMyyyy")); }

    // Open instalments of 7 and 8 as the settlement and change screens see
    // them: 101 and 102 (7, due in 10 and 40 days, 100,00 and 250,00) and
    // 103 (8, due in 20 days, 80,00), and 104 paid (8, 60,00).
    void addInstalments()
    {
        const QDate today = QDate::currentDate();
        exec(QStringLiteral(
                 "INSERT INTO Pagtos (Reg, Doc, CdCedente, CdConta1, CdConta2, CdConta3, CdForPgto, Parcela, Valor, DataReg, "
                 "DataVcto, DataPgto, PgtoOk, Obs) VALUES "
                 "(101, 'NF200', 7, 4, 12, 30, 2, '1/2', 100, '%1', '%2', NULL, 0, 'Compra'), "
                 "(102, 'NF200', 7, 4, 12, 30, 2, '2/2', 250, '%1', '%3', NULL, 0, 'Compra'), "
                 "(103, 'AL01', 8, 4, 13, 0, 3, '1/1', 80, '%1', '%4', NULL, 0, ''), "
                 "(104, 'BX9', 8, 4, 13, 0, 3, '1/1', 60, '%1', '%1', '%1', 1, 'Paga')")
                 .arg(sqlDate(today.addDays(-30)), sqlDate(today.addDays(10)), sqlDate(today.addDays(40)),
                      sqlDate(today.addDays(20))));
    }
};
