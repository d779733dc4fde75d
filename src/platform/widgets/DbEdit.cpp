/*
 * Shows a field in a line edit and writes back what was typed, with the link keeping track of
 * whether a change is pending. Reading sets the mask, length and alignment from the field before
 * the text; gaining or losing the focus reads again, to switch between edit and display text,
 * unless typed text still waits to be written.
 */
#include "platform/widgets/DbEdit.h"

#include "platform/db/dataset/Dataset.h"
#include "platform/db/dataset/Field.h"
#include "platform/db/values/Formats.h"
#include "platform/widgets/AccessibleNamer.h"
#include "platform/widgets/Forms.h"
#include "platform/widgets/InputEvents.h"

#include <QFocusEvent>
#include <QKeyEvent>

namespace widgets {

DbEdit::DbEdit(QWidget* parent)
    : QLineEdit(parent), FieldBound(this)
{
    namer_ = new AccessibleNamer(this, [this] { return link_->label(); });
    link_->read = [this] { read(); };
    link_->setShowsFieldOnly(true);
    link_->write = [this] { write(); };
    link_->setReadOnly = [this](bool readOnly) { setReadOnly(readOnly); };
    // textEdited comes from the operator's typing and not from setText, so read() does not mark
    // the edit as changed.
    connect(this, &QLineEdit::textEdited, this, &DbEdit::edited);
    setReadOnly(true);
}

DbEdit::DbEdit(db::DataSource* source, const QString& fieldName, QWidget* parent)
    : DbEdit(parent)
{
    link_->setFieldName(fieldName);
    link_->setDataSource(source);
    namer_->apply();
}

void DbEdit::setFieldName(const QString& name)
{
    link_->setFieldName(name);
    namer_->apply();
}

void DbEdit::read()
{
    const db::Field* f = field();
    QString mask;
    int maxLength = 32767;
    Qt::Alignment alignment = Qt::AlignLeft;
    if (f) {
        if (f->kind() == db::FieldKind::String && f->size() > 0)
            maxLength = f->size();
        if (f->kind() == db::FieldKind::DateTime && !f->editMask().isEmpty())
            mask = db::qtInputMask(db::parseEditMask(f->editMask()));
        if (f->isNumeric())
            alignment = Qt::AlignRight;
    }
    // Setting a mask resets the text, so it is set only when it differs. This comes before the
    // text is compared below.
    if (inputMask() != mask)
        setInputMask(mask);
    if (mask.isEmpty() && this->maxLength() != maxLength)
        setMaxLength(maxLength); // sets the text again
    if (this->alignment() != (alignment | Qt::AlignVCenter))
        setAlignment(alignment | Qt::AlignVCenter);
    setFigureText(this, f && f->isNumeric());
    // A masked edit always shows the mask; otherwise the display format
    // shows until the operator comes in to type.
    const QString shown = !f ? QString() : hasFocus() || !mask.isEmpty() ? f->editText() : f->displayText();
    // The same text again keeps the operator's selection and cursor.
    const bool same = mask.isEmpty()   ? shown == text()
                      : shown.isEmpty() ? db::isBlankMaskedText(db::parseEditMask(f->editMask()), displayText())
                                        : shown == displayText();
    if (!same)
        setText(shown);
}

void DbEdit::write()
{
    // With a mask, text() drops the blanks, so a half-filled value would lose its positions;
    // displayText() keeps them.
    field()->setText(inputMask().isEmpty() ? text() : displayText());
}

void DbEdit::edited()
{
    link_->noteChange();
}

void DbEdit::keyPressEvent(QKeyEvent* event)
{
    // An editing key that cannot put the row into edit is swallowed, leaving the text as it was.
    if (isEditKey(event) && !link_->tryBeginEdit()) {
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void DbEdit::focusInEvent(QFocusEvent* event)
{
    // Typed text still pending is kept; otherwise the display format gives way to the edit text,
    // as the edit has the focus by now.
    if (!link_->isModified())
        read();
    QLineEdit::focusInEvent(event);
    // Tabbing into a filled mask selects it, to type over.
    if (!inputMask().isEmpty() && tabbedIn(event->reason()))
        selectAll();
}

void DbEdit::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    if (!leavesControl(event->reason()))
        return;
    // On a failed write the focus comes back and read() is not reached, so the typed text survives
    // to be corrected.
    if (!link_->tryUpdateRecord()) {
        setFocus(Qt::OtherFocusReason);
        return;
    }
    // The focus is gone, so an edit without a mask returns to the display format.
    if (!link_->isModified())
        read();
}

} // namespace widgets
