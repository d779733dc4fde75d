/*
 * Ties a plain-text editor to a field through the link: read fills the editor, typing goes through
 * edited() to the link as a pending change, and write stores the text when the dataset asks or the
 * focus leaves. reading_ tells the link's own text changes from the operator's.
 */
#include "platform/widgets/DbMemo.h"

#include "platform/db/dataset/Field.h"
#include "platform/widgets/AccessibleNamer.h"
#include "platform/widgets/InputEvents.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QScopedValueRollback>

namespace widgets {

DbMemo::DbMemo(QWidget* parent)
    : QPlainTextEdit(parent), FieldBound(this)
{
    new AccessibleNamer(this, [this] { return link_->label(); });
    setTabChangesFocus(true);
    link_->read = [this] {
        QScopedValueRollback reading(reading_, true);
        const db::Field* f = field();
        const QString text = f ? f->text() : QString();
        // Setting equal text again would lose the cursor position and the undo history.
        if (toPlainText() != text)
            setPlainText(text);
    };
    link_->write = [this] { field()->setText(toPlainText()); };
    link_->text = [this] { return toPlainText(); };
    link_->setText = [this](const QString& text) {
        QScopedValueRollback reading(reading_, true);
        setPlainText(text);
    };
    link_->setReadOnly = [this](bool readOnly) { setReadOnly(readOnly); };
    connect(this, &QPlainTextEdit::textChanged, this, &DbMemo::edited);
    setReadOnly(true);
}

DbMemo::DbMemo(db::DataSource* source, const QString& fieldName, QWidget* parent)
    : DbMemo(parent)
{
    link_->setFieldName(fieldName);
    link_->setDataSource(source);
}

void DbMemo::edited()
{
    if (reading_)
        return;
    link_->noteChange();
}

void DbMemo::keyPressEvent(QKeyEvent* event)
{
    // The row must be in edit before the key changes the text; when that is refused, the key is
    // swallowed.
    if (isEditKey(event, true) && !link_->tryBeginEdit()) {
        event->accept();
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

void DbMemo::focusOutEvent(QFocusEvent* event)
{
    QPlainTextEdit::focusOutEvent(event);
    // A refused write brings the focus back, with the typed text still pending.
    if (leavesControl(event->reason()) && !link_->tryUpdateRecord())
        setFocus(Qt::OtherFocusReason);
}

} // namespace widgets
