#pragma once

#include "platform/widgets/SourceLink.h"

#include "platform/db/values/Value.h"
#include "platform/widgets/FieldBound.h"

#include <QComboBox>
#include <QHash>
#include <QPointer>

#include <vector>

namespace widgets {

class AccessibleNamer;

// A list of the rows of another dataset (the list source), shown by their
// list field ("Nome") and known by their key field ("Cod").
//
// Bound to a data field, it shows the row whose key equals the field's
// value (a key kept as text "7" is the row with key 7) and choosing an item
// puts the row into edit (Typing edits) and writes the key into the field.
// Without a data field it is a plain chooser: currentKey() and
// setCurrentKey(). Either way keyChosen tells of the operator's choice.
// The items are the list dataset's rows themselves, through a model read
// as the list shows them: nothing is copied, however long the list, and
// the items follow the dataset whenever its rows change. However long the
// list, the box is sized by its first rows and the dropped list lays its
// items out as rows of one height: a list of a million products is never
// measured name by name.
class DbLookupComboBox : public QComboBox, public FieldBound
{
    Q_OBJECT

public:
    explicit DbLookupComboBox(QWidget* parent = nullptr);
    // Bound to dataField of source, listing the rows of list by Nome and
    // known by Cod.
    DbLookupComboBox(db::DataSource* source, const QString& dataField, db::DataSource* list, QWidget* parent = nullptr);

    void setDataField(const QString& name);
    const QString& dataField() const { return link_->fieldName(); }

    void setListSource(db::DataSource* source);
    db::DataSource* listSource() const { return list_; }
    void setKeyField(const QString& name);
    const QString& keyField() const { return keyField_; }
    void setListField(const QString& name);
    const QString& listField() const { return listField_; }
    // Rows shown when the list drops down.
    void setDropDownRows(int rows) { setMaxVisibleItems(rows); }
    int dropDownRows() const { return maxVisibleItems(); }

    // The key of the item shown (null when none); setting it shows the
    // item with that key, or none.
    db::Value currentKey() const;
    void setCurrentKey(const db::Value& key);

    void showPopup() override;
    void hidePopup() override;
    // The width of the widest of the first SizedRows items (as Qt sizes a
    // box to all of its items, when it first shows).
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    static constexpr int SizedRows = 50;

signals:
    void keyChosen(const db::Value& key);
    void entered();
    void left();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    bool bound() const { return !link_->fieldName().isEmpty(); }
    bool refusesChoice() const { return bound() && !link_->acceptsInput(); }
    void reload();
    void showKey();
    int indexOfKey(const db::Value& key) const;
    void chosen(int index);

    AccessibleNamer* namer_;
    SourceLink list_{this};
    QString keyField_ = QStringLiteral("Cod");
    QString listField_ = QStringLiteral("Nome");
    class ListModel;
    ListModel* model_;
    db::Value chooserKey_; // the key of a plain chooser
    bool inside_ = false;  // the operator came in and has not gone out
    bool dropped_ = false; // the list is dropped down
    bool shownOnce_ = false;
    mutable QSize sizeHint_; // measured once, again when first shown or the font or style changes
};

} // namespace widgets
