#pragma once

#include "platform/ui/Replaceable.h"

#include <QList>
#include <QString>

namespace ui {

// The program's message boxes and questions. Screens and the data module
// speak through messages(); tests put a scripted service in its place.
class MessageService
{
public:
    virtual ~MessageService() = default;
    virtual void information(const QString& text) = 0;
    virtual void warning(const QString& text) = 0;
    virtual void error(const QString& text) = 0;
    virtual bool question(const QString& text) = 0; // "Sim" / "Não"
    virtual bool confirm(const QString& text) = 0;  // "OK" / "Cancelar"
};

// The service in place: the program's message boxes (DialogMessages,
// put in place at start), a test's script, or before either, the log.
template <>
MessageService& Replaceable<MessageService>::standard();
inline MessageService& messages()
{
    return Replaceable<MessageService>::current();
}

// Replaces the message service while it lives.
using ScopedMessageService = Replaceable<MessageService>::Scoped;

// Records every message and answers questions from a script, in order;
// a question with no scripted answer is answered "Não" / "Cancelar".
class ScriptedMessages : public MessageService
{
public:
    struct Message
    {
        enum class Kind { Information, Warning, Error, Question, Confirm } kind;
        QString text;
    };

    void answer(bool reply) { answers_.append(reply); }
    const QList<Message>& shown() const { return shown_; }
    QStringList texts() const;
    void clear() { shown_.clear(); }

    void information(const QString& text) override { shown_.append({Message::Kind::Information, text}); }
    void warning(const QString& text) override { shown_.append({Message::Kind::Warning, text}); }
    void error(const QString& text) override { shown_.append({Message::Kind::Error, text}); }
    bool question(const QString& text) override;
    bool confirm(const QString& text) override;

private:
    QList<Message> shown_;
    QList<bool> answers_;
};

} // namespace ui
