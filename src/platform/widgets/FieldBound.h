#pragma once

#include "platform/widgets/FieldLink.h"

class QWidget;

namespace widgets {

// What every control bound to one field answers alike: its data source,
// its field and the link that binds them. The control sets the link's
// steps (read, write, setReadOnly) itself, and names the field with its
// own setFieldName, since most tell their accessible name of the change.
class FieldBound
{
public:
    void setDataSource(db::DataSource* source) { link_->setDataSource(source); }
    db::DataSource* dataSource() const { return link_->dataSource(); }
    const QString& fieldName() const { return link_->fieldName(); }
    db::Field* field() const { return link_->field(); }
    FieldLink& link() const { return *link_; }

protected:
    // The link is the control's child: it goes with the control.
    explicit FieldBound(QWidget* control) : link_(new FieldLink(control)) {}
    ~FieldBound() = default;
    FieldBound(const FieldBound&) = delete;
    FieldBound& operator=(const FieldBound&) = delete;

    FieldLink* const link_;
};

} // namespace widgets
