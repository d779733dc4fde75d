#pragma once

#include "platform/widgets/SourceLink.h"

#include "platform/db/dataset/DataSource.h"
#include "platform/db/dataset/Field.h"
#include "platform/db/values/Value.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <optional>

class QWidget;

namespace widgets {

// Binds one control to a field of a data source's dataset.
//
// The control shows the field again whenever another row becomes current,
// the field changes, the rows change or the state changes (a pending change
// of the operator is kept over a change of state). It holds the operator's
// change until it is written: when the control is left, and when the
// dataset asks its controls to write (before a post or a move).
//
// A control on a page not shown (another tab of a shown screen) reads its
// field only when it is shown, so its text may be another row's meanwhile:
// a screen follows the dataset (its data source's dataChanged), never the
// text of such a control.
//
// Typing edits: before the operator changes the control, beginEdit() puts a
// browsing dataset into edit, if the data source's autoEdit is on. With
// autoEdit off the control takes no changes (it is read-only) until the
// dataset is in edit or insert. It is read-only as well when the dataset is
// closed, the field is missing, read-only, a lookup or a calculated field,
// or the dataset is read-only.
class FieldLink : public QObject
{
    Q_OBJECT

public:
    explicit FieldLink(QWidget* control);

    void setDataSource(db::DataSource* source);
    db::DataSource* dataSource() const { return source_; }
    void setFieldName(const QString& name);
    const QString& fieldName() const { return fieldName_; }

    db::Dataset* dataset() const;
    // The bound field of the open dataset; nullptr when there is none.
    db::Field* field() const;
    bool isEditing() const;
    // The control takes the operator's changes now.
    bool acceptsInput() const;
    // A control that shows its field and never takes changes (a total, a
    // price), whatever the state of the dataset.
    void setDisplayOnly(bool on);
    bool displayOnly() const { return displayOnly_; }

    // Before an operator's change: true when it may go ahead, the dataset
    // then being in edit or insert. Throws the dataset's errors;
    // tryBeginEdit() shows them in the error box instead and says false.
    bool beginEdit();
    bool tryBeginEdit();

    // The control's text, for the two steps below that keep what the
    // operator put in while the row goes into edit and shows itself again.
    std::function<QString()> text;
    std::function<void(const QString&)> setText;
    // A key is about to change the control: true when it may go ahead.
    bool beginTyping();
    // The control's text changed without a key (pasted from the menu,
    // dropped): the row goes into edit first; false when it cannot, and
    // the control shows the field again.
    bool noteChange();

    // The control holds a change of the operator not written yet.
    void setModified() { modified_ = true; }
    bool isModified() const { return modified_; }
    // Drops the pending change and shows the field again.
    void reset();
    // Writes the pending change into the field. On a refused value the
    // control takes the focus, keeps the text, and the error goes on to the
    // caller (tryUpdateRecord: to the error box, and says false).
    void updateRecord();
    bool tryUpdateRecord();

    // The label screens and assistive technology know the field by.
    QString label() const;

    // What the control does. read shows field() (nothing when it is null);
    // write puts the control's value into field(); setReadOnly follows
    // acceptsInput().
    std::function<void()> read;
    std::function<void()> write;
    std::function<void(bool)> setReadOnly;
    // For a control whose text depends only on its field (value, formats)
    // and its own focus: a reset that finds them as they were when it last
    // read leaves the control alone. A dataset tells its controls of every
    // change, and most leave their field as it was.
    void setShowsFieldOnly(bool on)
    {
        showsFieldOnly_ = on;
        shown_.reset();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void refresh();
    void dataChanged(db::Field* field);
    void stateChanged();
    void updateReadOnly();

    // What a control that shows its field only was showing when it last
    // read.
    struct Shown
    {
        const db::Field* field = nullptr;
        db::FieldKind kind = db::FieldKind::Unknown;
        int size = 0;
        db::Value value;
        QString displayFormat;
        QString editMask;
        bool focus = false;
        bool operator==(const Shown&) const = default;
    };
    Shown shownNow() const;

    QWidget* control_;
    SourceLink source_{this};
    QString fieldName_;
    bool modified_ = false;
    bool displayOnly_ = false;
    bool unread_ = false; // a change came while the control was out of sight
    bool showsFieldOnly_ = false;
    std::optional<Shown> shown_;
};

} // namespace widgets
