#include "platform/widgets/FieldLink.h"

#include "platform/db/dataset/DataSource.h"
#include "platform/db/dataset/Dataset.h"
#include "platform/db/dataset/Field.h"
#include "platform/ui/Guard.h"

#include <QEvent>
#include <QLineEdit>
#include <QWidget>

#include <utility>

namespace widgets {

FieldLink::FieldLink(QWidget* control)
    : QObject(control), control_(control)
{
    // Line edits need nothing more; other controls fill in text/setText.
    if (auto* edit = qobject_cast<QLineEdit*>(control)) {
        text = [edit] { return edit->text(); };
        setText = [edit](const QString& t) { edit->setText(t); };
    }
    control->installEventFilter(this);
}

void FieldLink::setDataSource(db::DataSource* source)
{
    if (!source_.set(source, [this](db::DataSource& s) {
            connect(&s, &db::DataSource::dataChanged, this, &FieldLink::dataChanged);
            // Every change of rows or state that changes values is followed
            // by a data notification: that one reads the field, once.
            connect(&s, &db::DataSource::layoutChanged, this, &FieldLink::updateReadOnly);
            connect(&s, &db::DataSource::stateChanged, this, &FieldLink::stateChanged);
            // Not guarded: a refused value must stop the post that asked for it.
            connect(&s, &db::DataSource::updateRecordRequested, this, &FieldLink::updateRecord);
        }))
        return;
    refresh();
}

void FieldLink::setFieldName(const QString& name)
{
    fieldName_ = name;
    refresh();
}

db::Dataset* FieldLink::dataset() const
{
    return source_ ? source_->dataset() : nullptr;
}

db::Field* FieldLink::field() const
{
    db::Dataset* d = dataset();
    if (!d || !d->isActive() || fieldName_.isEmpty())
        return nullptr;
    return d->findField(fieldName_);
}

bool FieldLink::isEditing() const
{
    db::Dataset* d = dataset();
    return d && d->isEditing();
}

bool FieldLink::acceptsInput() const
{
    db::Field* f = field();
    if (displayOnly_ || !f || f->role() != db::FieldRole::Data || f->readOnly() || f->dataset().readOnly())
        return false;
    return f->dataset().isEditing() || source_->autoEdit();
}

void FieldLink::setDisplayOnly(bool on)
{
    displayOnly_ = on;
    updateReadOnly();
}

bool FieldLink::beginEdit()
{
    if (!acceptsInput())
        return false;
    db::Dataset* d = dataset();
    if (!d->isEditing())
        d->edit();
    return d->isEditing();
}

bool FieldLink::tryBeginEdit()
{
    bool ok = false;
    ui::runGuarded([&] { ok = beginEdit(); });
    return ok;
}

bool FieldLink::beginTyping()
{
    if (isEditing())
        return acceptsInput();
    const QString typed = text();
    const bool wasModified = modified_;
    if (!tryBeginEdit())
        return false;
    if (wasModified)
        setText(typed);
    return true;
}

bool FieldLink::noteChange()
{
    if (!isEditing()) {
        const QString changed = text();
        if (!tryBeginEdit()) {
            shown_.reset(); // the control no longer shows what it read
            reset();
            return false;
        }
        setText(changed);
    }
    setModified();
    return true;
}

void FieldLink::reset()
{
    const bool wasModified = std::exchange(modified_, false);
    if (!read)
        return;
    // A control on a page not shown (another tab of a shown screen) reads
    // the field when it is shown: a screen of several tabs keeps many
    // controls on the same rows.
    if (!control_->isVisible() && control_->window()->isVisible()) {
        unread_ = true;
        return;
    }
    unread_ = false;
    if (!showsFieldOnly_) {
        read();
        return;
    }
    // The operator's typing is always replaced; otherwise the text shown is
    // still the field's when nothing it is made from changed.
    Shown now = shownNow();
    if (!wasModified && shown_ && *shown_ == now)
        return;
    shown_.reset(); // read() may throw
    read();
    shown_ = std::move(now);
}

FieldLink::Shown FieldLink::shownNow() const
{
    Shown now;
    now.focus = control_->hasFocus();
    if (const db::Field* f = field()) {
        now.field = f;
        now.kind = f->kind();
        now.size = f->size();
        now.value = f->value();
        now.displayFormat = f->displayFormat();
        now.editMask = f->editMask();
    }
    return now;
}

bool FieldLink::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == control_) {
        // Controls show another text with the focus in, read without us.
        if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)
            shown_.reset();
        if (event->type() == QEvent::Show && unread_ && !modified_)
            ui::runGuarded([this] { reset(); });
    }
    return QObject::eventFilter(watched, event);
}

void FieldLink::updateRecord()
{
    if (!modified_ || !write)
        return;
    if (!field()) {
        reset();
        return;
    }
    try {
        write();
    } catch (...) {
        if (!control_->hasFocus())
            control_->setFocus(Qt::OtherFocusReason);
        throw;
    }
    // The control shows what the operator typed, not what it read; the
    // field's notification may come only after this (held controls).
    shown_.reset();
    modified_ = false;
}

bool FieldLink::tryUpdateRecord()
{
    bool ok = false;
    ui::runGuarded([&] {
        updateRecord();
        ok = true;
    });
    return ok;
}

QString FieldLink::label() const
{
    if (db::Field* f = field())
        return f->displayLabel();
    return fieldName_;
}

void FieldLink::refresh()
{
    reset();
    updateReadOnly();
}

void FieldLink::dataChanged(db::Field* changed)
{
    // A calculated or looked-up field follows the fields of the row it is
    // made from.
    db::Field* own = field();
    if (changed == nullptr || changed == own
        || (own && own->role() != db::FieldRole::Data && changed->role() == db::FieldRole::Data))
        reset();
}

void FieldLink::stateChanged()
{
    // Typing before the row went into editing is kept; leaving editing
    // drops it.
    if (modified_ && !isEditing())
        reset();
    updateReadOnly();
}

void FieldLink::updateReadOnly()
{
    if (setReadOnly)
        setReadOnly(!acceptsInput());
}

} // namespace widgets
