#pragma once

// The agenda screens opened from the main window, with the payables
// screens beside them (an instalment is paid through the settlement
// screen). Rows a test needs before the main window is shown (its notice
// of what is due is read at start) go in seed().
#include "registers/RegisterFixture.h"
#include "registers/ScreenChecks.h"

#include "agenda/AgendaScreens.h"
#include "payables/PayablesScreens.h"

#include <QDate>
#include <QLineEdit>

class AgendaTest : public RegisterTest
{
protected:
    void SetUp() override
    {
        addAgendaScreens();
        addPayablesScreens();
        seed();
        RegisterTest::SetUp();
    }
    virtual void seed() {}

    template <typename T>
    T* openScreen(const char* item)
    {
        auto* screen = qobject_cast<T*>(choose(item));
        EXPECT_NE(screen, nullptr) << item;
        if (screen)
            screen->activateWindow();
        return screen;
    }

    static void retype(QLineEdit* edit, const QString& text)
    {
        edit->setFocus(Qt::MouseFocusReason);
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
        edit->clear();
        type(edit, text);
    }
    static void leave(QWidget* control) { QTest::keyClick(control, Qt::Key_Tab); }
    static void clickButton(QAbstractButton* button) { QTest::mouseClick(button, Qt::LeftButton); }
    static void clickLabel(QWidget* label) { QTest::mouseClick(label, Qt::LeftButton); }

    static QString sqlDate(const QDate& date, const QString& time = QStringLiteral("00:00:00"))
    {
        return date.toString(QStringLiteral("yyyy-MM-dd ")) + time;
    }
    static QString digits(const QDate& date) { return date.toString(QStringLiteral("ddMMyyyy")); }

    // A creditor, an account and a payment form for instalments.
    void addCreditor()
    {
        exec(QStringLiteral(
            "INSERT INTO Cedente (Cod, Nome, Ativo, Fornecedor) VALUES (7, 'Distribuidora Sul', 1, 1);"
            "INSERT INTO Conta1 (Cod, Nome, Ativo, CdTipo) VALUES (4, 'Despesas', 1, 3);"
            "INSERT INTO Conta2 (Cod, Nome, CDConta1, Ativo, CdTipo) VALUES (12, 'Fornecedores', 4, 1, 3);"
            "INSERT INTO Conta3 (Cod, Nome, CdConta2, Ativo, CdTipo) VALUES (30, 'Mercadorias', 12, 1, 3);"
            "INSERT INTO FormaPagto (Cod, CdTipo, Nome, Ativo) VALUES (2, 3, 'Boleto', 1);"));
    }
    void addInstalment(int reg, const QDate& due, const QString& valor, bool paid = false, const QString& parcela = QStringLiteral("1/1"))
    {
        exec(QStringLiteral("INSERT INTO Pagtos (Reg, Doc, CdCedente, CdConta1, CdConta2, CdConta3, CdForPgto, Parcela, Valor, "
                            "DataReg, DataVcto, DataPgto, PgtoOk, Obs) VALUES (%1, 'NF%1', 7, 4, 12, 30, 2, '%2', %3, '%4', "
                            "'%5', %6, %7, 'Parcela %1')")
                 .arg(reg)
                 .arg(parcela, valor, sqlDate(today.addDays(-40)), sqlDate(due),
                      paid ? QStringLiteral("'%1'").arg(sqlDate(due)) : QStringLiteral("NULL"), paid ? QStringLiteral("1") : QStringLiteral("0")));
    }
    void addTask(const QString& when, const QString& what, bool done = false)
    {
        exec(QStringLiteral("INSERT INTO Tarefas (Data, Descricao, Obs, Realizado, DataOk) VALUES ('%1', '%2', '', %3, %4)")
                 .arg(when, what, done ? QStringLiteral("1") : QStringLiteral("0"), done ? QStringLiteral("'%1'").arg(when) : QStringLiteral("NULL")));
    }

    const QDate today = QDate::currentDate();
};
