#include "platform/ui/Messages.h"

#include <QApplication>
#include <QMessageBox>
#include <QStringList>

namespace ui {
namespace {

MessageService*& current()
{
    static DialogMessages dialogs;
    static MessageService* service = &dialogs;
    return service;
}

QString title()
{
    const QString name = QApplication::applicationDisplayName();
    return name.isEmpty() ? QStringLiteral("Ostrel") : name;
}

QWidget* parentWindow()
{
    return QApplication::activeWindow();
}

} // namespace

MessageService& messages()
{
    return *current();
}

ScopedMessageService::ScopedMessageService(MessageService& service)
    : previous_(current())
{
    current() = &service;
}

ScopedMessageService::~ScopedMessageService()
{
    current() = previous_;
}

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
    return QMessageBox::question(parentWindow(), title(), text, QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
        == QMessageBox::Yes;
}

bool DialogMessages::confirm(const QString& text)
{
    return QMessageBox::question(parentWindow(), title(), text, QMessageBox::Ok | QMessageBox::Cancel,
                                 QMessageBox::Cancel)
        == QMessageBox::Ok;
}

QStringList ScriptedMessages::texts() const
{
    QStringList list;
    for (const Message& m : shown_)
        list.append(m.text);
    return list;
}

bool ScriptedMessages::question(const QString& text)
{
    shown_.append({Message::Kind::Question, text});
    return answers_.isEmpty() ? false : answers_.takeFirst();
}

bool ScriptedMessages::confirm(const QString& text)
{
    shown_.append({Message::Kind::Confirm, text});
    return answers_.isEmpty() ? false : answers_.takeFirst();
}

} // namespace ui
