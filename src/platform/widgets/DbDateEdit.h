#pragma once

#include "platform/widgets/DateEdit.h"
#include "platform/widgets/FieldLink.h"

namespace widgets {

// A DateEdit of a date field. Typing or picking a date puts the row into
// edit (Typing edits); the date is written when the edit is left, when a
// date is picked, and when the dataset asks its controls to write. Empty
// text clears the field.
class DbDateEdit : public DateEdit
{
    Q_OBJECT

public:
    explicit DbDateEdit(QWidget* parent = nullptr);
    DbDateEdit(db::DataSource* source, const QString& fieldName, QWidget* parent = nullptr);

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

private:
    FieldLink* link_;
};

} // namespace widgets
