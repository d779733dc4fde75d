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
#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QListView>
#include <QPointer>
#include <QProxyStyle>
#include <QStringList>
#include <QStyle>
#include <QStyleOptionComboBox>

#include <algorithm>
#include <cmath>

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
        // Without an open dataset holding both fields the list is empty. The count is kept because
        // a model's row count may change only between beginResetModel() and endResetModel(), while
        // the dataset can change at other times.
        rows_ = d && d->findField(combo_->keyField_) && d->findField(combo_->listField_) ? d->recordCount() : 0;
        endResetModel();
    }

    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : rows_; }

    QVariant data(const QModelIndex& index, int role) const override
    {
        if (role != Qt::DisplayRole && role != Qt::EditRole)
            return {};
        const db::Field* name = field(combo_->listField_, index.row());
        // atPosition() runs the read for the item's row, which need not be the dataset's current
        // row.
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
        // The dataset may have grown since the last reset: with rows_ at 10, a key found at
        // position 10 has no item yet and gives -1.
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
        // The opposite case: the dataset has shrunk since the last reset. With rows_ at 10 and 8
        // records left, position 9 gives no field, so an empty text or a null key.
        if (!d || position < 0 || position >= rows_ || position >= d->recordCount())
            return nullptr;
        return d->findField(name);
    }

    DbLookupComboBox* combo_;
    int rows_ = 0;
};

namespace {

// The list drops down under the box, its dropDownRows() rows at a time, as
// on the shop's desktop. Styles that show a combo's list as a menu over the
// box instead (Fusion's, the one of the tests) measure every item for the
// menu's height and width each time it opens: seconds for a million
// products.
class DropDownListStyle : public QProxyStyle
{
public:
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returned) const override
    {
        if (hint == SH_ComboBox_Popup)
            return 0;
        return QProxyStyle::styleHint(hint, option, widget, returned);
    }
};

QStyle* dropDownListStyle()
{
    static QPointer<QStyle> style;
    if (!style) {
        style = new DropDownListStyle;
        style->setParent(qApp);
    }
    return style;
}

} // namespace

DbLookupComboBox::DbLookupComboBox(QWidget* parent)
    : QComboBox(parent), FieldBound(this), model_(new ListModel(this))
{
    setStyle(dropDownListStyle());
    setModel(model_);
    // The dropped list takes every item's height from the first: laying
    // out a long list never asks each item for its size.
    if (auto* list = qobject_cast<QListView*>(view()))
        list->setUniformItemSizes(true);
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
    // The key is kept even when no row has it: set before the list opens, it shows nothing, and
    // the next reload() finds its row. A bound combo goes back to its field's value at the next
    // showKey().
    chooserKey_ = key;
    setCurrentIndex(indexOfKey(key));
}

int DbLookupComboBox::indexOfKey(const db::Value& key) const
{
    // A null key means no item, even if some row's key is null.
    return key.isNull() ? -1 : model_->positionOf(key);
}

void DbLookupComboBox::reload()
{
    // The reset can lose the current item, so showKey() looks it up again by key. If key 7 moves
    // from position 2 to 3, the combo still shows key 7.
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
        // Set before the signal: once the field has the key, an exception from a slot of keyChosen
        // must not count as a failed write.
        written = true;
        emit keyChosen(key);
    });
    // The combo already shows the chosen item, so a refused edit or value has to put the field's
    // own item back.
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
        // The combo can still take the focus when it refuses a choice; only the drop-down is
        // withheld.
        setFocus(Qt::MouseFocusReason);
        return;
    }
    QComboBox::mousePressEvent(event);
}

void DbLookupComboBox::wheelEvent(QWheelEvent* event)
{
    // The wheel changes the item without opening the list, so it needs its own check.
    if (refusesChoice())
        return;
    QComboBox::wheelEvent(event);
}

QSize DbLookupComboBox::sizeHint() const
{
    if (sizeHint_.isValid())
        return sizeHint_;
    const QFontMetrics metrics = fontMetrics();
    const int rows = std::min(model_->rowCount(), SizedRows);
    int width = rows == 0 ? 7 * metrics.horizontalAdvance(u'x') : 0;
    for (int row = 0; row < rows; ++row)
        width = std::max(width, metrics.boundingRect(itemText(row)).width());
    // The height and the frame, button and margins around the text as
    // QComboBox adds them.
    const QSize text(width, std::max(int(std::ceil(QFontMetricsF(metrics).height())), 14) + 2);
    QStyleOptionComboBox option;
    initStyleOption(&option);
    sizeHint_ = style()->sizeFromContents(QStyle::CT_ComboBox, &option, text, this);
    return sizeHint_;
}

QSize DbLookupComboBox::minimumSizeHint() const
{
    return sizeHint();
}

void DbLookupComboBox::showEvent(QShowEvent* event)
{
    if (!shownOnce_) {
        shownOnce_ = true;
        sizeHint_ = {};
        updateGeometry();
    }
    QComboBox::showEvent(event);
}

void DbLookupComboBox::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) {
        sizeHint_ = {};
        updateGeometry();
    }
    QComboBox::changeEvent(event);
}

void DbLookupComboBox::showPopup()
{
    if (refusesChoice())
        return;
    // Set before the base call, since the focus goes to the list during it. Afterwards the view is
    // asked, because an empty combo opens no list, and a dropped_ left true would hide the next
    // real focus change.
    dropped_ = true;
    QComboBox::showPopup();
    dropped_ = view()->isVisible();
}

void DbLookupComboBox::hidePopup()
{
    // dropped_ stays true until the base call returns, so focus events during the closing do not
    // count as coming in.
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
    // Set before the signal, so a slot that moves the focus finds the visit already recorded.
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
