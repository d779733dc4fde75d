#include "platform/widgets/DbCalcEdit.h"

#include "platform/db/dataset/Field.h"
#include "platform/widgets/AccessibleNamer.h"

namespace widgets {

DbCalcEdit::DbCalcEdit(QWidget* parent)
    : CalcEdit(parent), link_(new FieldLink(this))
{
    namer()->setFallback([this] { return link_->label(); });
    link_->read = [this] {
        const db::Field* f = field();
        if (f)
            setKind(f->kind() == db::FieldKind::Currency ? Kind::Money : Kind::Float);
        setValueText(f ? f->text() : QString());
    };
    link_->setShowsFieldOnly(true);
    link_->write = [this] { field()->setText(text().trimmed()); };
    link_->setReadOnly = [this](bool readOnly) { setReadOnly(readOnly); };
    setReadOnly(true);
    showValue();
}

DbCalcEdit::DbCalcEdit(db::DataSource* source, const QString& fieldName, QWidget* parent)
    : DbCalcEdit(parent)
{
    setFieldName(fieldName);
    link_->setDataSource(source);
}

void DbCalcEdit::setFieldName(const QString& name)
{
    link_->setFieldName(name);
    namer()->apply();
}

QString DbCalcEdit::formattedText() const
{
    const db::Field* f = field();
    if (!f || f->isNull())
        return {};
    return f->displayFormat().isEmpty() ? format(displayFormat()) : f->displayText();
}

bool DbCalcEdit::beginChange()
{
    return link_->beginTyping();
}

void DbCalcEdit::changed()
{
    if (link_->noteChange())
        CalcEdit::changed();
}

void DbCalcEdit::commit()
{
    link_->updateRecord();
}

} // namespace widgets
