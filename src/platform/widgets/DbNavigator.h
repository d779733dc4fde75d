#pragma once

#include "platform/widgets/SourceLink.h"

#include "platform/db/dataset/DataSource.h"

#include <QPointer>
#include <QWidget>

#include <array>
#include <functional>

class QToolButton;

namespace widgets {

class AccessibleNamer;

// A row of buttons that move through a data source's dataset and edit it.
// Each button follows the dataset: First and Prior are off at the first
// row, Next and Last at the last one; Insert is on while browsing, Edit and
// Delete while browsing with rows, Post and Cancel while a row is edited or
// inserted; all are off while the dataset is closed. Delete asks
// "Delete record?" first.
//
// Buttons are named "nbFirst", "nbPrior", ... and carry their hint as tool
// tip and accessible name.
class DbNavigator : public QWidget
{
    Q_OBJECT

public:
    enum Button {
        First = 0x001,
        Prior = 0x002,
        Next = 0x004,
        Last = 0x008,
        Insert = 0x010,
        Delete = 0x020,
        Edit = 0x040,
        Post = 0x080,
        Cancel = 0x100,
    };
    Q_DECLARE_FLAGS(Buttons, Button)
    static constexpr int ButtonCount = 9;
    static Buttons allButtons() { return Buttons(0x1ff); }

    explicit DbNavigator(QWidget* parent = nullptr);

    void setDataSource(db::DataSource* source);
    db::DataSource* dataSource() const { return source_; }

    // The buttons shown, in the fixed order First ... Cancel.
    void setVisibleButtons(Buttons buttons);
    Buttons visibleButtons() const { return visible_; }
    QToolButton* button(Button which) const;

    void setHint(Button which, const QString& hint);
    QString hint(Button which) const;
    void setConfirmDelete(bool confirm) { confirmDelete_ = confirm; }
    bool confirmDelete() const { return confirmDelete_; }

    // Does what the button does, as if pressed; errors go to the error box.
    void click(Button which);

    // Screen handlers: before the button acts (throwing db::Abort stops
    // it), and after it acted.
    std::function<void(Button)> beforeAction;
    std::function<void(Button)> onClick;

private:
    static int slot(Button which);
    void act(Button which);
    void updateButtons();

    std::array<QToolButton*, ButtonCount> buttons_{};
    SourceLink source_{this};
    Buttons visible_ = allButtons();
    bool confirmDelete_ = true;
};

} // namespace widgets

Q_DECLARE_OPERATORS_FOR_FLAGS(widgets::DbNavigator::Buttons)
