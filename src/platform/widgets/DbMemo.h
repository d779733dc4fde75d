#pragma once

#include "platform/widgets/FieldBound.h"

#include <QPlainTextEdit>

namespace widgets {

// A multi-line editor of a text field. Enter makes a new line; Tab moves to
// the next control. Written when left and when the dataset asks its
// controls to write, like DbEdit.
class DbMemo : public QPlainTextEdit, public FieldBound
{
    Q_OBJECT

public:
    explicit DbMemo(QWidget* parent = nullptr);
    DbMemo(db::DataSource* source, const QString& fieldName, QWidget* parent = nullptr);

    void setFieldName(const QString& name) { link_->setFieldName(name); }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void edited();

    bool reading_ = false;
};

} // namespace widgets
