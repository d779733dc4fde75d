#pragma once

#include "platform/widgets/FieldLink.h"

#include <QPlainTextEdit>

namespace widgets {

// A multi-line editor of a text field. Enter makes a new line; Tab moves to
// the next control. Written when left and when the dataset asks its
// controls to write, like DbEdit.
class DbMemo : public QPlainTextEdit
{
    Q_OBJECT

public:
    explicit DbMemo(QWidget* parent = nullptr);
    DbMemo(db::DataSource* source, const QString& fieldName, QWidget* parent = nullptr);

    void setDataSource(db::DataSource* source) { link_->setDataSource(source); }
    db::DataSource* dataSource() const { return link_->dataSource(); }
    void setFieldName(const QString& name) { link_->setFieldName(name); }
    const QString& fieldName() const { return link_->fieldName(); }
    db::Field* field() const { return link_->field(); }
    FieldLink& link() const { return *link_; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void edited();

    FieldLink* link_;
    bool reading_ = false;
};

} // namespace widgets
