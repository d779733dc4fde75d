#pragma once

// The sales consultations opened from the main window over a shop with the
// registers of SalesRows.h.
#include "SalesRows.h"

#include "registers/RegisterFixture.h"
#include "platform/widgets/DateEdit.h"
#include "sales/PeriodBox.h"
#include "sales/SalesScreens.h"

#include <QComboBox>
#include <QPushButton>

class SalesConsultationTest : public RegisterTest
{
protected:
    void SetUp() override
    {
        salesrows::addRegisters(*tab->ADOConnection1);
        addSalesScreens();
        RegisterTest::SetUp();
    }

    // The operator types both dates (dd/mm/aaaa, digits only) and clicks
    // "Consultar".
    static void consult(PeriodBox* period, const QString& first, const QString& last)
    {
        for (auto [box, text] : {std::pair{period->EditDataInicial, first}, std::pair{period->EditDataFinal, last}}) {
            box->setFocus(Qt::MouseFocusReason);
            box->selectAll();
            QTest::keyClick(box, Qt::Key_Backspace);
            type(box, QString(text).remove(u'/'));
        }
        QTest::mouseClick(period->ButConsultar, Qt::LeftButton);
    }
    // "Periodo": the month chosen from the list with the keyboard.
    static void chooseMonth(PeriodBox* period, int month)
    {
        period->ComboPeriodo->setFocus(Qt::MouseFocusReason);
        QTest::keyClick(period->ComboPeriodo, Qt::Key_Home);
        for (int i = 1; i < month; ++i)
            QTest::keyClick(period->ComboPeriodo, Qt::Key_Down);
    }
    static QString shown(const widgets::DateEdit* box) { return box->text(); }
};
