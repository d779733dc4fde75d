#pragma once

#include "platform/widgets/FieldBound.h"

#include <QLineEdit>

namespace widgets {

class AccessibleNamer;

// A one-line edit of a field. It shows the field's display text, and its
// edit text while it has the focus; a text field limits the typing to the
// field's size, a date-time field with an edit mask types into that mask.
// What the operator types is written when the edit is left and when the
// dataset asks its controls to write; a refused value shows in the error
// box and the focus stays in the edit with the typed text.
class DbEdit : public QLineEdit, public FieldBound
{
    Q_OBJECT

public:
    explicit DbEdit(QWidget* parent = nullptr);
    DbEdit(db::DataSource* source, const QString& fieldName, QWidget* parent = nullptr);

    void setFieldName(const QString& name);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void read();
    void write();
    void edited();

    AccessibleNamer* namer_;
};

} // namespace widgets
