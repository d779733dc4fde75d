#pragma once

#include "platform/widgets/CalcEdit.h"
#include "platform/widgets/FieldLink.h"

namespace widgets {

// A CalcEdit of a numeric field: without the focus it shows the field in
// the field's display format (the edit's own when the field has none), a
// null field as empty text. Typing puts the row into edit (Typing edits);
// the value is written when the edit is left and when the dataset asks its
// controls to write, the field refusing what is not a number or is out of
// its range. Empty text clears the field.
class DbCalcEdit : public CalcEdit
{
    Q_OBJECT

public:
    explicit DbCalcEdit(QWidget* parent = nullptr);
    DbCalcEdit(db::DataSource* source, const QString& fieldName, QWidget* parent = nullptr);

    void setDataSource(db::DataSource* source) { link_->setDataSource(source); }
    db::DataSource* dataSource() const { return link_->dataSource(); }
    void setFieldName(const QString& name);
    const QString& fieldName() const { return link_->fieldName(); }
    db::Field* field() const { return link_->field(); }
    FieldLink& link() const { return *link_; }

protected:
    bool beginChange() override;
    void changed() override;
    void commit() override;
    QString formattedText() const override;

private:
    FieldLink* link_;
};

} // namespace widgets
