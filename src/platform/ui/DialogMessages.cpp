/*
 * Shows each message in a blocking Qt message box over the active window and turns the button
 * pressed into a bool for the two kinds of question. The title and parent are looked up at each
 * call, so a box follows whichever window is active then.
 */
#include "platform/ui/DialogMessages.h"

#include <QApplication>
#include <QMessageBox>

namespace ui {
namespace {

QString title()
{
    const QString name = QApplication::applicationDisplayName();
    return name.isEmpty() ? QStringLiteral("Ostrel") : name;
}

QWidget* parentWindow()
{
    // Null when no window of the program is active; the box then opens without a parent.
    return QApplication::activeWindow();
}

} // namespace

void DialogMessages::information(const QString& text)
{
    QMessageBox::information(parentWindow(), title(), text);
}

void DialogMessages::warning(const QString& text)
{
    QMessageBox::warning(parentWindow(), title(), text);
}

void DialogMessages::error(const QString& text)
{
    QMessageBox::critical(parentWindow(), title(), text);
}

bool DialogMessages::question(const QString& text)
{
    // No is the default button, so Enter pressed at once answers false.
    return QMessageBox::question(parentWindow(), title(), text, QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
        == QMessageBox::Yes;
}

bool DialogMessages::confirm(const QString& text)
{
    return QMessageBox::question(parentWindow(), title(), text, QMessageBox::Ok | QMessageBox::Cancel,
                                 QMessageBox::Cancel)
        == QMessageBox::Ok;
}

} // namespace ui
