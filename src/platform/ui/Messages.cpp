#include "platform/ui/Messages.h"

#include <QStringList>
#include <QtGlobal>

namespace ui {
namespace {

// Until the program puts its message boxes in place at start (or a test its
// script), a message goes to the log and a question is answered "Não".
class LoggedMessages : public MessageService
{
public:
    // The text goes in as an argument, not as the format, so a percent sign in it is printed as it
    // stands.
    void information(const QString& text) override { qInfo("%s", qUtf8Printable(text)); }
    void warning(const QString& text) override { qWarning("%s", qUtf8Printable(text)); }
    void error(const QString& text) override { qCritical("%s", qUtf8Printable(text)); }
    bool question(const QString& text) override
    {
        qWarning("%s (não)", qUtf8Printable(text));
        return false;
    }
    bool confirm(const QString& text) override
    {
        qWarning("%s (cancelar)", qUtf8Printable(text));
        return false;
    }
};

} // namespace

// Until the program puts its message boxes in place, the log.
template <>
MessageService& Replaceable<MessageService>::standard()
{
    static LoggedMessages logged;
    return logged;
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
    // Takes the oldest answer off the queue that confirm() shares, so answers must be queued in
    // the order the questions of both kinds come.
    return answers_.isEmpty() ? false : answers_.takeFirst();
}

bool ScriptedMessages::confirm(const QString& text)
{
    shown_.append({Message::Kind::Confirm, text});
    return answers_.isEmpty() ? false : answers_.takeFirst();
}

} // namespace ui
