#pragma once

// The whole program with the cash book screens registered, on a new shop
// database with a small chart of accounts and three payment forms; the
// current period starts on 01/12/2026 with 100,00.
#include "CashRows.h"

#include "support/ProgramFixture.h"
#include "support/ScreenChecks.h"

#include <QLineEdit>

class CashScreenTest : public ProgramTest
{
protected:
    void SetUp() override
    {
        ProgramTest::SetUp();
        cashrows::addChart(connection());
        cashrows::setCurrentPeriod(connection(), QStringLiteral("2026-12-01"), 1000000);
    }

    template <typename S>
    S* openFrom(const char* item)
    {
        return openFromMenu<S>(item);
    }
    // The operator clicks into an edit, types over what it holds and
    // leaves it with Tab.
    static void fill(QWidget* edit, const QString& text)
    {
        edit->setFocus(Qt::MouseFocusReason);
        if (auto* line = qobject_cast<QLineEdit*>(edit))
            line->selectAll();
        type(edit, text);
        pressTab();
    }
    // The operator empties a date edit and types a date into it ("05122026").
    static void typeDate(QLineEdit* date, const QString& typed)
    {
        date->setFocus(Qt::MouseFocusReason);
        date->selectAll();
        QTest::keyClick(date, Qt::Key_Delete);
        type(date, typed);
    }
    QString errors() const { return messages.texts().join(u'|'); }
};
