/*
 * Joins a calculator edit to a numeric field through callbacks given to the link it inherits. The
 * link's read brings the field's text in, its write sends the trimmed text back, and the overrides
 * pass the start of typing, each change and the leaving of the edit on to that link.
 */
#include "platform/widgets/DbCalcEdit.h"

#include "platform/db/dataset/Field.h"
#include "platform/widgets/AccessibleNamer.h"

namespace widgets {
namespace {

// The text of a money field to type over: its cents always shown ("45,00",
// not "45" beside another box's "25,00"), its four decimals when it has them.
QString moneyEditText(const QString& text)
{
    if (text.isEmpty())
        return text;
    const qsizetype comma = text.indexOf(u',');
    if (comma < 0)
        return text + QStringLiteral(",00");
    // Pads to two decimals: "45,5" has one digit after the comma and becomes "45,50", "45," gains
    // two zeros, and "45,1234" stays whole.
    if (text.size() - comma - 1 < 2)
        return text + QString(2 - (text.size() - comma - 1), u'0');
    return text;
}

} // namespace

DbCalcEdit::DbCalcEdit(QWidget* parent)
    : CalcEdit(parent), FieldBound(this)
{
    namer()->setFallback([this] { return link_->label(); });
    link_->read = [this] {
        const db::Field* f = field();
        const bool money = f && f->kind() == db::FieldKind::Currency;
        // Without a field the kind stays as it was and the text is emptied.
        if (f)
            setKind(money ? Kind::Money : Kind::Float);
        setValueText(!f ? QString() : money ? moneyEditText(f->text()) : f->text());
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
    // When the link does not take the change, the base class's handling is skipped too.
    if (link_->noteChange())
        CalcEdit::changed();
}

void DbCalcEdit::commit()
{
    link_->updateRecord();
}

} // namespace widgets
