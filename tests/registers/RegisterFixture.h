#pragma once

#include "data/Dados.h"
#include "data/NewDatabase.h"
#include "platform/db/Dataset.h"
#include "platform/report/Printing.h"
#include "platform/ui/Desktop.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ScreenRegistry.h"
#include "platform/widgets/DbGrid.h"
#include "registers/RegisterScreens.h"
#include "shell/Menu.h"
#include "support/Printers.h"
#include "support/TempDir.h"

#include <QAction>
#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <memory>

// A new shop database with its data module, the register screens
// registered and the main window shown; messages, the desktop and printing
// are scripted. Screens are opened through the main window's menu.
class RegisterTest : public ::testing::Test
{
protected:
    RegisterTest()
    {
        settings.folder = dir.path();
        settings.password = QStringLiteral("senha da loja");
        data::createDatabase(settings.databasePath(), settings.password);
        tab = std::make_unique<TTab>(settings);
        ui::screens().reset();
        addRegisterScreens();
    }

    void SetUp() override
    {
        menu = std::make_unique<TFMenu>(dir.file(QStringLiteral("ostrel.ini")));
        menu->resize(1100, 760);
        menu->show();
        menu->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(menu.get()));
    }

    ~RegisterTest() override
    {
        menu.reset();
        ui::screens().reset();
        tab.reset();
    }

    // Chooses a menu item and returns the screen it brought to the front.
    ui::Screen* choose(const char* item)
    {
        auto* action = menu->findChild<QAction*>(QString::fromLatin1(item));
        EXPECT_NE(action, nullptr) << item;
        if (!action)
            return nullptr;
        EXPECT_TRUE(action->isEnabled()) << item;
        action->trigger();
        QMdiSubWindow* window = menu->frame()->currentSubWindow();
        return window ? qobject_cast<ui::Screen*>(window->widget()) : nullptr;
    }
    // Opens a screen the way another screen's "+" label does.
    static ui::Screen* open(const char* className) { return ui::screens().open(QString::fromLatin1(className)); }
    static ui::Screen* instance(const char* className) { return ui::screens().openInstance(QString::fromLatin1(className)); }

    template <typename W = QWidget>
    static W* child(QObject* parent, const char* name)
    {
        W* found = parent ? parent->findChild<W*>(QString::fromLatin1(name)) : nullptr;
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    static void click(QObject* parent, const char* button)
    {
        if (auto* b = child<QToolButton>(parent, button))
            QTest::mouseClick(b, Qt::LeftButton);
    }
    // Keys typed on a control, accented letters too.
    static void type(QWidget* control, const QString& text)
    {
        for (const QChar ch : text) {
            if (ch.unicode() < 0x80)
                QTest::keyClick(control, ch.toLatin1());
            else
                QTest::sendKeyEvent(QTest::Click, control, Qt::Key_unknown, QString(ch), Qt::NoModifier);
        }
    }
    // The operator clicks into a control and types.
    static void typeInto(QWidget* control, const QString& text)
    {
        control->setFocus(Qt::MouseFocusReason);
        type(control, text);
    }
    static void flushDeletions() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }
    static QString cell(widgets::DbGrid* grid, int row, int column)
    {
        return grid->model()->index(row, column).data().toString();
    }
    // One column of a grid, top to bottom, as shown.
    static QStringList listed(widgets::DbGrid* grid, int column = 0)
    {
        QStringList values;
        for (int row = 0; row < grid->model()->rowCount(); ++row)
            values << cell(grid, row, column);
        return values;
    }
    static void clickRow(widgets::DbGrid* grid, int row)
    {
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(grid->model()->index(row, 2)).center());
    }

    QString sql(const QString& query, const QList<db::Value>& params = {})
    {
        const db::Value v = tab->ADOConnection1->scalar(query, params);
        return v.isNull() ? QStringLiteral("NULL") : v.isText() ? v.toText() : QString::number(v.toInt());
    }
    void exec(const QString& statement) { tab->ADOConnection1->exec(statement); }
    // Every row of a table, columns joined by '|', in key order.
    QStringList dump(const QString& table)
    {
        db::Statement st = tab->ADOConnection1->prepare(QStringLiteral("SELECT * FROM %1 ORDER BY 1").arg(table), false);
        QStringList rows;
        while (st.step()) {
            QStringList values;
            for (int c = 0; c < st.columnCount(); ++c)
                values << (st.isNull(c) ? QStringLiteral("NULL") : st.textAt(c));
            rows << values.join(u'|');
        }
        return rows;
    }

    TempDir dir;
    db::DatabaseSettings settings;
    ui::ScriptedMessages messages;
    ui::ScopedMessageService scopedMessages{messages};
    ui::RecordingDesktop desktop;
    ui::ScopedDesktopService scopedDesktop{desktop};
    report::RecordingPrinting printer;
    report::ScopedPrintService scopedPrinting{printer};
    std::unique_ptr<TTab> tab;
    std::unique_ptr<TFMenu> menu;
};
