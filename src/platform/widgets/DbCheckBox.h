#pragma once

#include "platform/widgets/FieldBound.h"

#include <QCheckBox>

namespace widgets {

// A check box of a boolean field: checked when the field is true. When the
// operator toggles it the row goes into edit (Typing edits) and the field
// takes the new value at once.
class DbCheckBox : public QCheckBox, public FieldBound
{
    Q_OBJECT

public:
    explicit DbCheckBox(QWidget* parent = nullptr);
    DbCheckBox(const QString& text, db::DataSource* source, const QString& fieldName, QWidget* parent = nullptr);

    void setFieldName(const QString& name) { link_->setFieldName(name); }

protected:
    void nextCheckState() override;
};

} // namespace widgets
