/*
 * Measures the titles once, keeps the result in size_, and drops it through forgetSize when the
 * model, columns, font or style change.
 */
#include "platform/widgets/GridHeader.h"

#include <QEvent>

namespace widgets {

GridHeader::GridHeader(QWidget* parent)
    : QHeaderView(Qt::Horizontal, parent)
{
    connect(this, &QHeaderView::sectionCountChanged, this, [this] { forgetSize(); });
}

void GridHeader::setModel(QAbstractItemModel* newModel)
{
    // This has to come before the base call: afterwards model() would be the new one, and the
    // connections QHeaderView had just made to it would be cut.
    if (QAbstractItemModel* old = model())
        disconnect(old, nullptr, this, nullptr);
    QHeaderView::setModel(newModel);
    forgetSize();
    if (newModel) {
        connect(newModel, &QAbstractItemModel::headerDataChanged, this, [this] { forgetSize(); });
        connect(newModel, &QAbstractItemModel::modelReset, this, [this] { forgetSize(); });
        connect(newModel, &QAbstractItemModel::layoutChanged, this, [this] { forgetSize(); });
    }
}

QSize GridHeader::sizeHint() const
{
    // An invalid size, as forgetSize leaves it, means not measured yet.
    if (!size_.isValid())
        size_ = QHeaderView::sizeHint();
    return size_;
}

void GridHeader::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        forgetSize();
    QHeaderView::changeEvent(event);
}

} // namespace widgets
