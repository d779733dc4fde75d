#pragma once

#include "platform/widgets/FieldLink.h"

#include <QLabel>

namespace widgets {

// A label showing a field of the current row in its display format; it
// follows the row and takes no input. Empty while the dataset is closed,
// empty or the field is missing.
class DbText : public QLabel
{
    Q_OBJECT

public:
    explicit DbText(QWidget* parent = nullptr);
    DbText(db::DataSource* source, const QString& fieldName, QWidget* parent = nullptr);

    void setDataSource(db::DataSource* source) { link_->setDataSource(source); }
    db::DataSource* dataSource() const { return link_->dataSource(); }
    void setFieldName(const QString& name) { link_->setFieldName(name); }
    const QString& fieldName() const { return link_->fieldName(); }
    FieldLink& link() const { return *link_; }

private:
    FieldLink* link_;
};

} // namespace widgets
