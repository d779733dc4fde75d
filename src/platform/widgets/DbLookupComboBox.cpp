#include "platform/widgets/DbLookupComboBox.h"

#include "platform/db/DataSource.h"
#include "platform/db/Dataset.h"
#include "platform/db/Field.h"
#include "platform/db/Formats.h"
#include "platform/ui/Guard.h"
#include "platform/widgets/AccessibleNamer.h"
#include "platform/widgets/InputEvents.h"

#include <QAbstractItemView>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QStringList>

namespace widgets {
namespace {

// Keys compare by their text, so that "7" kept in a text column finds 7.
QString keyText(const db::Value& key)
{
    if (key.isNull())
        return {};
    if (key.isText())
        return key.toText().trimmed();
    if (key.isReal())
        return db::generalFloatText(key.toReal());
    return QString::number(key.toInt());
}

} // namespace

DbLookupComboBox::DbLookupComboBox(QWidget* parent)
    : QComboBox(parent), link_(new FieldLink(this))
{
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
    const int index = currentIndex();
    return index >= 0 && size_t(index) < keys_.size() ? keys_[size_t(index)] : db::Value();
}

void DbLookupComboBox::setCurrentKey(const db::Value& key)
{
    chooserKey_ = key;
    setCurrentIndex(indexOfKey_.value(keyText(key), -1));
}

void DbLookupComboBox::reload()
{
    clear();
    keys_.clear();
    indexOfKey_.clear();
    db::Dataset* d = list_ ? list_->dataset() : nullptr;
    const db::Field* key = d && d->isActive() ? d->findField(keyField_) : nullptr;
    const db::Field* name = d && d->isActive() ? d->findField(listField_) : nullptr;
    if (key && name) {
        QStringList names;
        const int count = d->recordCount();
        keys_.reserve(size_t(count));
        names.reserve(count);
        for (int p = 0; p < count; ++p) {
            d->atPosition(p, [&] {
                keys_.push_back(key->value());
                names.append(name->displayText());
            });
        }
        for (int i = count - 1; i >= 0; --i) // the first row with a key wins
            indexOfKey_.insert(keyText(keys_[size_t(i)]), i);
        addItems(names);
    }
    showKey();
}

void DbLookupComboBox::showKey()
{
    db::Value key = chooserKey_;
    if (bound()) {
        const db::Field* f = link_->field();
        key = f ? f->value() : db::Value();
    }
    setCurrentIndex(key.isNull() ? -1 : indexOfKey_.value(keyText(key), -1));
}

void DbLookupComboBox::chosen(int index)
{
    if (index < 0 || size_t(index) >= keys_.size())
        return;
    const db::Value key = keys_[size_t(index)];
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
