/*
 * Keeps the number as text in valueText_ and turns it into a double or a Money on demand. Typing
 * only sets changed_; commit() checks the typed text, stores it in valueText_ and emits
 * valueChanged, while a value set by code goes through setValueText, which drops pending typing
 * and emits nothing. showValue() then picks the plain text with the focus or the formatted one
 * without it.
 */
#include "platform/widgets/CalcEdit.h"

#include "platform/db/values/Errors.h"
#include "platform/db/values/Formats.h"
#include "platform/widgets/AccessibleNamer.h"
#include "platform/widgets/Forms.h"
#include "platform/widgets/InputEvents.h"

#include <QFocusEvent>
#include <QKeyEvent>

namespace widgets {

CalcEdit::CalcEdit(QWidget* parent)
    : QLineEdit(parent)
{
    namer_ = new AccessibleNamer(this, [] { return QStringLiteral("Valor"); });
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    setFigureText(this, true);
    connect(this, &QLineEdit::textEdited, this, [this] { changed(); });
    showValue();
}

double CalcEdit::value() const
{
    return db::parseFloat(valueText_).value_or(0.0);
}

db::Money CalcEdit::money() const
{
    // Parsed straight from the text first, so that exact decimals need not pass through a double.
    // An amount too large for Money ends as a default Money instead of an error.
    if (const auto m = db::parseMoney(valueText_))
        return *m;
    try {
        return db::Money::fromDouble(value());
    } catch (const db::MoneyOverflow&) {
        return {};
    }
}

db::Money CalcEdit::shownMoney() const
{
    if (changed_) {
        if (const auto m = db::parseMoney(text().trimmed()))
            return *m;
        if (text().trimmed().isEmpty())
            return {};
    }
    return money();
}

double CalcEdit::shownValue() const
{
    // Without pending typing the edit may show a rounded text ("1,23" for 1,2345), so value()
    // answers from valueText_. Typed text that is no number falls back to it too.
    if (changed_) {
        if (const auto v = db::parseFloat(text().trimmed()))
            return *v;
        if (text().trimmed().isEmpty())
            return 0.0;
    }
    return value();
}

void CalcEdit::setValue(double value)
{
    setValueText(db::generalFloatText(value));
}

void CalcEdit::setMoney(db::Money value)
{
    setValueText(db::generalMoneyText(value));
}

void CalcEdit::setKind(Kind kind)
{
    // A data-aware box sets its field's kind before each value it reads:
    // the same kind again shows nothing new.
    if (kind_ == kind)
        return;
    kind_ = kind;
    showValue();
}

void CalcEdit::setDisplayFormat(const QString& format)
{
    displayFormat_ = format;
    showValue();
}

void CalcEdit::setValueText(const QString& text)
{
    valueText_ = text;
    changed_ = false;
    showValue();
}

QString CalcEdit::format(const QString& pattern) const
{
    return kind_ == Kind::Money ? db::formatMoney(pattern, money()) : db::formatFloat(pattern, value());
}

QString CalcEdit::formattedText() const
{
    return format(displayFormat_);
}

void CalcEdit::showValue()
{
    const QString shown = hasFocus() ? valueText_ : formattedText();
    // Setting the same text again would still move the cursor and clear the undo history.
    if (shown != text())
        setText(shown);
}

void CalcEdit::changed()
{
    changed_ = true;
}

void CalcEdit::commit()
{
    if (!changed_)
        return;
    const QString typed = text().trimmed();
    // Thrown before anything is stored: the old value stays and changed_ remains set, so the text
    // is still pending.
    if (!typed.isEmpty() && !db::parseFloat(typed))
        throw db::DataError(QStringLiteral("'%1' não é um valor válido.").arg(typed));
    valueText_ = typed;
    changed_ = false;
    emit valueChanged();
}

void CalcEdit::keyPressEvent(QKeyEvent* event)
{
    if (isEditKey(event) && !beginChange()) {
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void CalcEdit::focusInEvent(QFocusEvent* event)
{
    if (!changed_ && text() != valueText_)
        setText(valueText_);
    QLineEdit::focusInEvent(event);
}

void CalcEdit::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    // Typed text still pending is left as it stands, to be corrected, not covered by the formatted
    // old value.
    if (commitOnLeaving(this, event->reason(), [this] { commit(); }) && !changed_)
        showValue();
}

} // namespace widgets
