#pragma once

#include "platform/widgets/DateEdit.h"
#include "platform/widgets/FieldBound.h"

namespace widgets {

// A DateEdit of a date field. Typing or picking a date puts the row into
// edit (Typing edits); the date is written when the edit is left, when a
// date is picked, and when the dataset asks its controls to write. Empty
// text clears the field.
class DbDateEdit : public DateEdit, public FieldBound
{
    Q_OBJECT

public:
    explicit DbDateEdit(QWidget* parent = nullptr);
    DbDateEdit(db::DataSource* source, const QString& fieldName, QWidget* parent = nullptr);

    void setFieldName(const QString& name);

protected:
    bool beginChange() override;
    void changed() override;
    void commit() override;
};

} // namespace widgets
