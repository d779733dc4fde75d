/*
 * Shows a bound field's display text in a label, as plain text, so markup in the data appears
 * literally.
 */
#include "platform/widgets/DbText.h"

#include "platform/db/dataset/Field.h"

namespace widgets {

DbText::DbText(QWidget* parent)
    : QLabel(parent), FieldBound(this)
{
    setTextFormat(Qt::PlainText);
    link_->read = [this] {
        const db::Field* f = link_->field();
        setText(f ? f->displayText() : QString());
    };
    // Lets the link skip reads when nothing the text depends on has changed.
    link_->setShowsFieldOnly(true);
}

DbText::DbText(db::DataSource* source, const QString& fieldName, QWidget* parent)
    : DbText(parent)
{
    link_->setFieldName(fieldName);
    link_->setDataSource(source);
}

} // namespace widgets
