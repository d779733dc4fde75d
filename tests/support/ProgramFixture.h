#pragma once

#include "data/Dados.h"
#include "data/NewDatabase.h"
#include "platform/db/dataset/Dataset.h"
#include "platform/report/Printing.h"
#include "platform/ui/Desktop.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ScreenRegistry.h"
#include "platform/widgets/DbGrid.h"
#include "shell/Menu.h"
#include "shell/Ostrel.h"
#include "support/ShopFixture.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <memory>

// The whole program for every screen test: a new shop database with its
// data module (ShopTest), the program's screens registered as at start and
// the main window shown; messages, the desktop and printing are scripted.
// Screens are opened through the main window's menu
// (openFromMenu<TFContas>("mnContas")), driven with the input helpers
// below, and the rows checked with sql() and dump(). Shared rows to start
// from are in support/SeedRows.h.
//
// The screens are registered as the program registers them
// (addProgramScreens()).
class ProgramTest : public ShopTest
{
protected:
    explicit ProgramTest(Place place = OnServerWhenConfigured)
        : ShopTest(place)
    {
        ui::screens().reset();
        addProgramScreens();
    }

    void SetUp() override
    {
        menu = std::make_unique<TFMenu>(dir.file(QStringLiteral("ostrel.ini")));
        menu->resize(1100, 760);
        menu->show();
        menu->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(menu.get()));
    }

    ~ProgramTest() override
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
    // Chooses a menu item: the screen it opened, of the class expected.
    template <typename S>
    S* openFromMenu(const char* item)
    {
        auto* screen = qobject_cast<S*>(choose(item));
        EXPECT_NE(screen, nullptr) << item;
        return screen;
    }
    // The same, the screen then the active window, as after the operator's
    // click on it: its keys and focus changes are the operator's.
    template <typename S>
    S* openScreen(const char* item)
    {
        auto* screen = openFromMenu<S>(item);
        if (screen)
            screen->activateWindow();
        return screen;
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
    // The operator clicks into an edit, selects what it holds and types
    // over it.
    template <typename Edit>
    static void retype(Edit* edit, const QString& text)
    {
        edit->setFocus(Qt::MouseFocusReason);
        edit->selectAll();
        type(edit, text);
    }
    static void pressTab() { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab); }
    // The texts a combo box offers, top to bottom.
    static QStringList items(QComboBox* combo)
    {
        QStringList texts;
        for (int i = 0; i < combo->count(); ++i)
            texts << combo->itemText(i);
        return texts;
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

    // The operator answered the one question and an error box followed,
    // its text containing cause.
    void expectErrorAfterQuestion(const QString& cause)
    {
        ASSERT_EQ(messages.shown().size(), 2);
        EXPECT_EQ(messages.shown()[1].kind, ui::ScriptedMessages::Message::Kind::Error);
        EXPECT_TRUE(messages.shown()[1].text.contains(cause)) << messages.shown()[1].text.toStdString();
    }

    ui::RecordingDesktop desktop;
    ui::ScopedDesktopService scopedDesktop{desktop};
    report::RecordingPrinting printer;
    report::ScopedPrintService scopedPrinting{printer};
    std::unique_ptr<TFMenu> menu;
};
