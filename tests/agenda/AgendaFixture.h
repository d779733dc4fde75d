#pragma once

// The agenda screens opened from the main window, with the payables
// screens beside them (an instalment is paid through the settlement
// screen). Rows a test needs before the main window is shown (its notice
// of what is due is read at start) go in seed().
#include "payables/PayablesFixture.h"

class AgendaTest : public PayablesScreenTest
{
protected:
    void SetUp() override
    {
        seed();
        PayablesScreenTest::SetUp();
    }
    virtual void seed() {}

    static void clickButton(QAbstractButton* button) { QTest::mouseClick(button, Qt::LeftButton); }
    static void clickLabel(QWidget* label) { QTest::mouseClick(label, Qt::LeftButton); }
    static QString at(const QDate& date, const QString& time) { return date.toString(QStringLiteral("yyyy-MM-dd ")) + time; }

    // An instalment of creditor 7 (Distribuidora Sul), account 4/12/30,
    // payment form 2.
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
