/*
 * Joins a date edit to a field: the link's read shows the field's date, its write checks the typed
 * text and stores it, and leaving the edit checks the text before asking the link to write.
 */
#include "platform/widgets/DbDateEdit.h"

#include "platform/db/dataset/Field.h"
#include "platform/widgets/AccessibleNamer.h"

namespace widgets {

DbDateEdit::DbDateEdit(QWidget* parent)
    : DateEdit(parent), FieldBound(this)
{
    namer()->setFallback([this] { return link_->label(); });
    link_->read = [this] {
        const db::Field* f = field();
        setDate(f ? f->asDate() : QDate());
    };
    link_->setShowsFieldOnly(true);
    link_->write = [this] {
        // Text that is not a date throws here, so an invalid result means empty text, which clears
        // the field.
        const QDate d = checkedDate();
        if (d.isValid())
            field()->setDate(d);
        else
            field()->clear();
    };
    link_->setReadOnly = [this](bool readOnly) { setReadOnly(readOnly); };
    setReadOnly(true);
}

DbDateEdit::DbDateEdit(db::DataSource* source, const QString& fieldName, QWidget* parent)
    : DbDateEdit(parent)
{
    setFieldName(fieldName);
    link_->setDataSource(source);
}

void DbDateEdit::setFieldName(const QString& name)
{
    link_->setFieldName(name);
    namer()->apply();
}

bool DbDateEdit::beginChange()
{
    return link_->beginTyping();
}

void DbDateEdit::changed()
{
    link_->noteChange();
}

void DbDateEdit::commit()
{
    // Called for its throw alone: "31/02/2026" stops here, before the link is asked to write.
    checkedDate();
    link_->updateRecord();
}

} // namespace widgets
