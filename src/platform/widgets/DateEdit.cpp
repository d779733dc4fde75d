/*
 * Edits a date through a fixed input mask, typed or picked from a drop-down calendar. Both ways
 * ask beginChange() first, mark the text with changed() and end in commit(), which checks the text
 * and emits dateChanged. The masked text itself is the only store of the date: date() parses it at
 * each call, and changed_ only tells whether the operator's change is still to be announced.
 */
#include "platform/widgets/DateEdit.h"

#include "platform/db/values/Errors.h"
#include "platform/db/values/Formats.h"
#include "platform/ui/Guard.h"
#include "platform/widgets/AccessibleNamer.h"
#include "platform/widgets/CalendarPopup.h"
#include "platform/widgets/InputEvents.h"

#include <QAction>
#include <QCalendarWidget>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QStyle>

namespace widgets {
namespace {

const db::EditMask& dateMask()
{
    static const db::EditMask mask = db::parseEditMask(QStringLiteral("00/00/0000;1;_"));
    return mask;
}

} // namespace

DateEdit::DateEdit(QWidget* parent)
    : QLineEdit(parent)
{
    namer_ = new AccessibleNamer(this, [] { return QStringLiteral("Data"); });
    setInputMask(db::qtInputMask(dateMask()));
    QAction* open = addAction(style()->standardIcon(QStyle::SP_ArrowDown), QLineEdit::TrailingPosition);
    open->setObjectName(QStringLiteral("acCalendario"));
    open->setToolTip(QStringLiteral("Calendário (Alt+Seta para baixo)"));
    connect(open, &QAction::triggered, this, &DateEdit::showCalendar);
    connect(this, &QLineEdit::textEdited, this, [this] { changed(); });
}

QDate DateEdit::date() const
{
    // displayText keeps the mask's blanks and separators, which text() may leave out.
    const auto parsed = db::parseMaskedDateTime(displayText());
    return parsed ? parsed->date() : QDate();
}

void DateEdit::setDate(const QDate& date)
{
    const QString shown = date.isValid() ? db::dateText(date) : QString();
    // A half-typed date and an invalid one compare as equal, both being invalid dates; the test
    // for emptiness is what lets setDate(QDate()) clear such a text.
    if (date != this->date() || (isEmpty() != shown.isEmpty()))
        setText(shown);
    changed_ = false;
}

bool DateEdit::isEmpty() const
{
    return db::isBlankMaskedText(dateMask(), displayText());
}

QDate DateEdit::checkedDate() const
{
    // A blank edit is a valid answer, no date; only a partly filled or impossible one throws.
    if (isEmpty())
        return {};
    const QDate d = date();
    if (!d.isValid())
        throw db::DataError(QStringLiteral("'%1' não é uma data válida.").arg(displayText()));
    return d;
}

void DateEdit::changed()
{
    changed_ = true;
}

void DateEdit::commit()
{
    // Checked even when nothing is pending, and before changed_ is cleared, so a bad text stays
    // pending.
    const QDate d = checkedDate();
    if (changed_) {
        // Cleared before the signal, so that a listener calling back finds nothing left to
        // announce.
        changed_ = false;
        emit dateChanged(d);
    }
}

void DateEdit::showCalendar()
{
    if (isReadOnly())
        return;
    popup()->popup(this, date());
}

CalendarPopup* DateEdit::popup()
{
    if (!popup_) {
        // Made at the first use and owned by the edit; isCalendarVisible() does not create it.
        popup_ = new CalendarPopup(this);
        connect(popup_, &CalendarPopup::picked, this, &DateEdit::picked);
    }
    return popup_;
}

QCalendarWidget* DateEdit::calendar()
{
    return popup()->calendar();
}

bool DateEdit::isCalendarVisible() const
{
    return popup_ && popup_->isVisible();
}

void DateEdit::picked(const QDate& date)
{
    if (!beginChange())
        return;
    setText(db::dateText(date));
    // setText does not emit textEdited, so the change is marked by hand.
    changed();
    // Guarded because this runs from a signal, and an exception must not pass through Qt's
    // delivery.
    ui::runGuarded([this] { commit(); });
}

void DateEdit::keyPressEvent(QKeyEvent* event)
{
    // Opening the calendar changes nothing yet, so beginChange() waits until a day is picked.
    if (event->key() == Qt::Key_Down && (event->modifiers() & Qt::AltModifier)) {
        event->accept();
        showCalendar();
        return;
    }
    if (isEditKey(event) && !beginChange()) {
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void DateEdit::focusInEvent(QFocusEvent* event)
{
    // The base class runs first, as it may set cursor and selection itself.
    QLineEdit::focusInEvent(event);
    if (isEmpty())
        setCursorPosition(0);
    else if (tabbedIn(event->reason()))
        selectAll(); // to type over

}

void DateEdit::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    // The result is not needed: the text looks the same with and without the focus.
    commitOnLeaving(this, event->reason(), [this] { commit(); });
}

} // namespace widgets
