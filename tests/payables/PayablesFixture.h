#pragma once

// The accounts payable screens opened from the main window of a shop with
// two creditors, a small chart of accounts and two payment forms.
#include "support/PayablesAgenda.h"
#include "support/ProgramFixture.h"
#include "support/ScreenChecks.h"

#include <QDate>
#include <QLineEdit>

class PayablesScreenTest : public ProgramTest
{
protected:
    void SetUp() override
    {
        ProgramTest::SetUp();
        seedPayablesRegisters(*tab->ADOConnection1);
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
