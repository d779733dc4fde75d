#pragma once

// Checks of what every screen shows the operator the same way: its
// toolbar buttons, the labels of its controls and the order the Enter key
// goes through them; and picking from a combo box as the operator does.
#include "platform/ui/ImageLists.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <utility>

struct ToolbarButton
{
    QToolButton* button;
    int image;     // of the 24-pixel toolbar lists
    QString hint;  // tool tip; empty when the button has none
    QString name;  // what assistive technology calls it
};

inline void expectToolbar(std::initializer_list<ToolbarButton> buttons)
{
    for (const ToolbarButton& b : buttons) {
        SCOPED_TRACE(b.name.toStdString());
        ASSERT_NE(b.button, nullptr);
        EXPECT_EQ(b.button->toolTip(), b.hint);
        EXPECT_EQ(b.button->accessibleName(), b.name);
        EXPECT_EQ(b.button->icon().pixmap(24).toImage(), ui::toolbarIcon(b.image).pixmap(24).toImage());
    }
}

// Each label text of screen names its control (is its buddy).
inline void expectLabels(QWidget* screen, std::initializer_list<std::pair<QString, QWidget*>> labels)
{
    const QList<QLabel*> all = screen->findChildren<QLabel*>();
    for (const auto& [text, control] : labels) {
        const auto found = std::find_if(all.begin(), all.end(), [&](QLabel* l) { return l->text() == text; });
        ASSERT_NE(found, all.end()) << text.toStdString();
        EXPECT_EQ((*found)->buddy(), control) << text.toStdString();
    }
}

// From the first control, each press of key moves the focus to the next one.
inline void expectFocusOrder(std::initializer_list<QWidget*> controls, Qt::Key key = Qt::Key_Return)
{
    const auto first = controls.begin();
    (*first)->setFocus(Qt::MouseFocusReason);
    ASSERT_EQ(QApplication::focusWidget(), *first);
    for (auto next = first + 1; next != controls.end(); ++next) {
        QTest::keyClick(QApplication::focusWidget(), key);
        EXPECT_EQ(QApplication::focusWidget(), *next) << (*next)->objectName().toStdString();
    }
}

// The operator clicks into the combo, drops its list down (Alt+Down), goes
// to the item with the arrow keys and takes it with Enter: only that item
// is chosen. The items are those the combo holds once the operator is in it.
inline void pickItem(QComboBox* combo, const QString& text)
{
    combo->setFocus(Qt::MouseFocusReason);
    const int index = combo->findText(text);
    ASSERT_GE(index, 0) << text.toStdString();
    QTest::keyClick(combo, Qt::Key_Down, Qt::AltModifier);
    QAbstractItemView* list = combo->view();
    ASSERT_TRUE(list->isVisible()) << text.toStdString();
    QTest::keyClick(list, Qt::Key_Home);
    for (int i = 0; i < index; ++i)
        QTest::keyClick(list, Qt::Key_Down);
    QTest::keyClick(list, Qt::Key_Return);
    EXPECT_FALSE(list->isVisible());
}
