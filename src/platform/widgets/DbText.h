#pragma once

#include "platform/widgets/FieldBound.h"

#include <QLabel>

namespace widgets {

// A label showing a field of the current row in its display format; it
// follows the row and takes no input. Empty while the dataset is closed,
// empty or the field is missing.
class DbText : public QLabel, public FieldBound
{
    Q_OBJECT

public:
    explicit DbText(QWidget* parent = nullptr);
    DbText(db::DataSource* source, const QString& fieldName, QWidget* parent = nullptr);

    void setFieldName(const QString& name) { link_->setFieldName(name); }
};

} // namespace widgets
