#pragma once

#include <QHeaderView>

namespace widgets {

// The column titles of a grid. The table lays its rows out again after
// every row added or removed and asks the header for its size each time;
// the titles' size changes only with the titles, the font or the style, so
// it is measured once for each of those.
class GridHeader : public QHeaderView
{
    Q_OBJECT

public:
    explicit GridHeader(QWidget* parent = nullptr);

    void setModel(QAbstractItemModel* model) override;
    QSize sizeHint() const override;
    // The width a column's heading needs to be read whole.
    int headingWidth(int section) const { return sectionSizeFromContents(section).width(); }

protected:
    void changeEvent(QEvent* event) override;

private:
    void forgetSize() { size_ = QSize(); }

    mutable QSize size_;
};

} // namespace widgets
