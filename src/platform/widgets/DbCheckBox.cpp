#include "platform/widgets/DbCheckBox.h"

#include "platform/db/dataset/Field.h"
#include "platform/ui/Guard.h"
#include "platform/widgets/AccessibleNamer.h"

namespace widgets {

DbCheckBox::DbCheckBox(QWidget* parent)
    : QCheckBox(parent), FieldBound(this)
{
    new AccessibleNamer(this, [this] { return text().isEmpty() ? link_->label() : text().remove(u'&'); });
    link_->read = [this] {
        const db::Field* f = field();
        setChecked(f && f->asBoolean());
    };
    // The value is written as the box is toggled; nothing is left pending.
    link_->write = [] {};
}

DbCheckBox::DbCheckBox(const QString& text, db::DataSource* source, const QString& fieldName, QWidget* parent)
    : DbCheckBox(parent)
{
    setText(text);
    link_->setFieldName(fieldName);
    link_->setDataSource(source);
}

void DbCheckBox::nextCheckState()
{
    ui::runGuarded([this] {
        if (!link_->beginEdit())
            return;
        // The field shows itself again through the data source.
        field()->setBoolean(!isChecked());
    });
}

} // namespace widgets
