#pragma once

// The main window with the purchasing screens, ready for the keyboard,
// over a supplier and three products.
#include "support/ProgramFixture.h"
#include "support/ScreenChecks.h"

#include "PurchasingFixture.h"

class PurchasingScreenTest : public ProgramTest
{
protected:
    void SetUp() override
    {
        db::Connection& c = *tab->ADOConnection1;
        purchasing_test::addSupplier(c);
        purchasing_test::addProduct(c, 1, 101, QStringLiteral("Parafuso 3/8"), 10, 12);
        purchasing_test::addProduct(c, 2, 102, QStringLiteral("Porca 3/8"), 4);
        purchasing_test::addProduct(c, 3, 103, QStringLiteral("Arruela lisa"), 0);
        purchasing_test::setMarkups(c, 50, 20);
        ProgramTest::SetUp();
    }

    static QWidget* focus() { return QApplication::focusWidget(); }
    static void key(Qt::Key k) { QTest::keyClick(focus(), k); }
    static void keys(const QString& text) { type(focus(), text); }
    // The operator types over what a box holds and leaves it with Enter.
    static void typeOver(QWidget* box, const QString& text)
    {
        box->setFocus(Qt::MouseFocusReason);
        QTest::keyClick(box, Qt::Key_Home);
        QTest::keyClick(box, Qt::Key_End, Qt::ShiftModifier);
        type(box, text);
        QTest::keyClick(box, Qt::Key_Return);
    }
    QString product(qint64 reg, const QString& columns)
    {
        // One column reads as sql() reads a value, several as text joined.
        const QString query = QStringLiteral("SELECT %1 FROM Produtos WHERE Reg = ?1").arg(columns);
        return columns.contains(u',') ? joined(query, {reg}) : sql(query, {reg});
    }
    bool shown(const QString& text) const
    {
        for (const auto& m : messages.shown())
            if (m.text == text)
                return true;
        return false;
    }
};
