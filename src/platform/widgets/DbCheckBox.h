#pragma once

#include "platform/widgets/FieldLink.h"

#include <QCheckBox>

namespace widgets {

// A check box of a boolean field: checked when the field is true. When the
// operator toggles it the row goes into edit (Typing edits) and the field
// takes the new value at once.
class DbCheckBox : public QCheckBox
{
    Q_OBJECT

public:
    explicit DbCheckBox(QWidget* parent = nullptr);
    DbCheckBox(const QString& text, db::DataSource* source, const QString& fieldName, QWidget* parent = nullptr);

    void setDataSource(db::DataSource* source) { link_->setDataSource(source); }
    db::DataSource* dataSource() const { return link_->dataSource(); }
    void setFieldName(const QString& name) { link_->setFieldName(name); }
    const QString& fieldName() const { return link_->fieldName(); }
    db::Field* field() const { return link_->field(); }
    FieldLink& link() const { return *link_; }

protected:
    void nextCheckState() override;

private:
    FieldLink* link_;
};

} // namespace widgets
