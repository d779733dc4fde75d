#include "platform/widgets/DbLookupComboBox.h"

#include "platform/db/dataset/DataSource.h"
#include "platform/db/dataset/Dataset.h"
#include "platform/db/dataset/Field.h"
#include "platform/db/values/Formats.h"
#include "platform/ui/Guard.h"
#include "platform/widgets/AccessibleNamer.h"
#include "platform/widgets/InputEvents.h"

#include <QAbstractItemView>
#include <QAbstractListModel>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QStringList>

namespace widgets {

// The rows of the list dataset as the combo's items: the list field's text
// of the row at each position, read when shown. Told of a change of the
// rows (reset), it takes the dataset's row count again.
class DbLookupComboBox::ListModel : public QAbstractListModel
{
public:
    explicit ListModel(DbLookupComboBox* combo) : QAbstractListModel(combo), combo_(combo) {}

    void reset()
    {
        beginResetModel();
        const db::Dataset* d = dataset();
        rows_ = d && d->findField(combo_->keyField_) && d->findField(combo_->listField_) ? d->recordCount() : 0;
        endResetModel();
    }

    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : rows_; }

    QVariant data(const QModelIndex& index, int role) const override
    {
        if (role != Qt::DisplayRole && role != Qt::EditRole)
            return {};
        const db::Field* name = field(combo_->listField_, index.row());
        return name ? QVariant(name->dataset().atPosition(index.row(), [&] { return name->displayText(); })) : QVariant();
    }

    // The key of the row at position; null when there is none.
    db::Value keyAt(int position) const
    {
        const db::Field* key = field(combo_->keyField_, position);
        return key ? key->dataset().atPosition(position, [&] { return key->value(); }) : db::Value();
    }

    // The position of the first row with this key, -1 when none has it.
    int positionOf(const db::Value& key) const
    {
        const db::Dataset* d = dataset();
        const db::Field* keyField = d ? d->findField(combo_->keyField_) : nullptr;
        const int position = keyField ? d->positionOfKey(*keyField, key) : -1;
        return position < rows_ ? position : -1;
    }

private:
    const db::Dataset* dataset() const
    {
        const db::Dataset* d = combo_->list_ ? combo_->list_->dataset() : nullptr;
        return d && d->isActive() ? d : nullptr;
    }
    // The field, looked up at each read: the dataset's fields are made
    // again when it opens.
    const db::Field* field(const QString& name, int position) const
    {
        const db::Dataset* d = dataset();
        if (!d || position < 0 || position >= rows_ || position >= d->recordCount())
            return nullptr;
        return d->findField(name);
    }

    DbLookupComboBox* combo_;
    int rows_ = 0;
};

DbLookupComboBox::DbLookupComboBox(QWidget* parent)
    : QComboBox(parent), link_(new FieldLink(this)), model_(new ListModel(this))
{
    setModel(model_);
    setEditable(false);
    setMaxVisibleItems(7);
    namer_ = new AccessibleNamer(this, [this] { return bound() ? link_->label() : listField_; });
    link_->read = [this] { showKey(); };
    // A choice is written at once; nothing is left pending.
    link_->write = [] {};
    connect(this, &QComboBox::activated, this, &DbLookupComboBox::chosen);
}

DbLookupComboBox::DbLookupComboBox(db::DataSource* source, const QString& dataField, db::DataSource* list, QWidget* parent)
    : DbLookupComboBox(parent)
{
    setListSource(list);
    setDataSource(source);
    setDataField(dataField);
}

void DbLookupComboBox::setDataField(const QString& name)
{
    link_->setFieldName(name);
    namer_->apply();
}

void DbLookupComboBox::setListSource(db::DataSource* source)
{
    if (!list_.set(source, [this](db::DataSource& s) {
            connect(&s, &db::DataSource::layoutChanged, this, &DbLookupComboBox::reload);
        }))
        return;
    reload();
}

void DbLookupComboBox::setKeyField(const QString& name)
{
    keyField_ = name;
    reload();
}

void DbLookupComboBox::setListField(const QString& name)
{
    listField_ = name;
    namer_->apply();
    reload();
}

db::Value DbLookupComboBox::currentKey() const
{
    return model_->keyAt(currentIndex());
}

void DbLookupComboBox::setCurrentKey(const db::Value& key)
{
    chooserKey_ = key;
    setCurrentIndex(indexOfKey(key));
}

int DbLookupComboBox::indexOfKey(const db::Value& key) const
{
    return key.isNull() ? -1 : model_->positionOf(key);
}

void DbLookupComboBox::reload()
{
    model_->reset();
    showKey();
}

void DbLookupComboBox::showKey()
{
    db::Value key = chooserKey_;
    if (bound()) {
        const db::Field* f = link_->field();
        key = f ? f->value() : db::Value();
    }
    setCurrentIndex(indexOfKey(key));
}

void DbLookupComboBox::chosen(int index)
{
    const db::Value key = model_->keyAt(index);
    if (key.isNull())
        return;
    if (!bound()) {
        chooserKey_ = key;
        ui::runGuarded([&] { emit keyChosen(key); });
        return;
    }
    bool written = false;
    ui::runGuarded([&] {
        if (!link_->beginEdit())
            return;
        link_->field()->setValue(key);
        written = true;
        emit keyChosen(key);
    });
    if (!written)
        showKey();
}

void DbLookupComboBox::keyPressEvent(QKeyEvent* event)
{
    if (refusesChoice()) {
        event->ignore();
        return;
    }
    QComboBox::keyPressEvent(event);
}

void DbLookupComboBox::mousePressEvent(QMouseEvent* event)
{
    if (refusesChoice()) {
        setFocus(Qt::MouseFocusReason);
        return;
    }
    QComboBox::mousePressEvent(event);
}

void DbLookupComboBox::wheelEvent(QWheelEvent* event)
{
    if (refusesChoice())
        return;
    QComboBox::wheelEvent(event);
}

void DbLookupComboBox::showPopup()
{
    if (refusesChoice())
        return;
    dropped_ = true;
    QComboBox::showPopup();
    dropped_ = view()->isVisible();
}

void DbLookupComboBox::hidePopup()
{
    QComboBox::hidePopup();
    dropped_ = false;
}

// While the list is dropped down the focus goes to it and comes back; the
// operator is still in the combo.
void DbLookupComboBox::focusInEvent(QFocusEvent* event)
{
    QComboBox::focusInEvent(event);
    if (inside_ || dropped_ || !leavesControl(event->reason()))
        return;
    inside_ = true;
    ui::runGuarded([this] { emit entered(); });
}

void DbLookupComboBox::focusOutEvent(QFocusEvent* event)
{
    QComboBox::focusOutEvent(event);
    if (!inside_ || dropped_ || !leavesControl(event->reason()))
        return;
    inside_ = false;
    ui::runGuarded([this] { emit left(); });
}

} // namespace widgets
