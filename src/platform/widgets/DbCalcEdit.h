#pragma once

#include "platform/widgets/CalcEdit.h"
#include "platform/widgets/FieldBound.h"

namespace widgets {

// A CalcEdit of a numeric field: without the focus it shows the field in
// the field's display format (the edit's own when the field has none), a
// null field as empty text. Typing puts the row into edit (Typing edits);
// the value is written when the edit is left and when the dataset asks its
// controls to write, the field refusing what is not a number or is out of
// its range. Empty text clears the field.
class DbCalcEdit : public CalcEdit, public FieldBound
{
    Q_OBJECT

public:
    explicit DbCalcEdit(QWidget* parent = nullptr);
    DbCalcEdit(db::DataSource* source, const QString& fieldName, QWidget* parent = nullptr);

    void setFieldName(const QString& name);

protected:
    bool beginChange() override;
    void changed() override;
    void commit() override;
    QString formattedText() const override;
};

} // namespace widgets
