/*
 * Builds and dresses the controls a screen is made of: data-aware edits and lookups, labels set in
 * grids, rows of radio buttons, tab order, colours and fonts. The factories create their control
 * under the parent passed in and name it before handing it back. onLeave and onEnter share one
 * kind of event filter, which lives as long as its control and runs the handler under the error
 * guard.
 */
#include "platform/widgets/Forms.h"

#include "platform/ui/Guard.h"
#include "platform/widgets/DbDateEdit.h"
#include "platform/widgets/DbEdit.h"
#include "platform/widgets/DbLookupComboBox.h"
#include "platform/widgets/InputEvents.h"

#include <QEvent>
#include <QFocusEvent>
#include <QFont>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPalette>
#include <QRadioButton>
#include <QWidget>

namespace widgets {

namespace {

// Filters one kind of focus event of one control. As a child of the control it is deleted with it,
// so callers keep no pointer; a second call for the same control adds a second filter, and Qt runs
// the one installed last first. The type must be FocusIn or FocusOut, since a matching event is
// cast to QFocusEvent.
class FocusWatch : public QObject
{
public:
    FocusWatch(QWidget* control, QEvent::Type type, std::function<void()> handler)
        : QObject(control), type_(type), handler_(std::move(handler))
    {
        control->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == type_) {
            const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
            // Only a loss of focus is judged by its reason; a gain passes without leavesControl
            // being asked.
            if (type_ == QEvent::FocusIn || leavesControl(reason))
                ui::runGuarded(handler_);
        }
        // False lets the event go on to the control, which would otherwise miss its own focus
        // handling.
        return false;
    }

private:
    QEvent::Type type_;
    std::function<void()> handler_;
};

} // namespace

void onLeave(QWidget* control, std::function<void()> handler)
{
    new FocusWatch(control, QEvent::FocusOut, std::move(handler));
}

void onEnter(QWidget* control, std::function<void()> handler)
{
    new FocusWatch(control, QEvent::FocusIn, std::move(handler));
}

DbEdit* dbEdit(db::DataSource* source, const char* field, const char* objectName, QWidget* parent)
{
    auto* e = new DbEdit(source, QString::fromLatin1(field), parent);
    e->setObjectName(QString::fromLatin1(objectName));
    return e;
}

DbDateEdit* dbDate(db::DataSource* source, const char* field, const char* objectName, QWidget* parent)
{
    auto* e = new DbDateEdit(source, QString::fromLatin1(field), parent);
    e->setObjectName(QString::fromLatin1(objectName));
    return e;
}

DbLookupComboBox* dbLookup(db::DataSource* source, const char* field, db::DataSource* list, const char* objectName,
                           QWidget* parent)
{
    auto* combo = new DbLookupComboBox(source, QString::fromLatin1(field), list, parent);
    combo->setObjectName(QString::fromLatin1(objectName));
    return combo;
}

DbLookupComboBox* chooser(QWidget* parent, const char* objectName, db::DataSource* list, int rows)
{
    auto* combo = new DbLookupComboBox(parent);
    combo->setObjectName(QString::fromLatin1(objectName));
    combo->setListSource(list);
    combo->setDropDownRows(rows);
    return combo;
}

QLabel* buddyLabel(const QString& text, QWidget* control)
{
    // The control's parent is read here, so control must not be null.
    auto* label = new QLabel(text, control->parentWidget());
    label->setBuddy(control);
    return label;
}

void addBeside(QGridLayout* grid, int row, int column, const QString& text, QWidget* control, int columnSpan,
               Qt::Alignment alignment)
{
    grid->addWidget(buddyLabel(text, control), row, column);
    // The span starts after the label: with column 0 and columnSpan 3 the control covers columns 1
    // to 3, and the next free column is 4.
    grid->addWidget(control, row, column + 1, 1, columnSpan, alignment);
}

void addLabelled(QGridLayout* grid, int row, int column, const QString& text, QWidget* control)
{
    grid->addWidget(buddyLabel(text, control), row, column);
    // A labelled control takes two rows, so the next one below it goes at row + 2.
    grid->addWidget(control, row + 1, column);
}

void setTabOrder(std::initializer_list<QWidget*> controls)
{
    // Qt links the tab order in pairs, so the list is chained front to back: a, b, c gives (a, b),
    // then (b, c). Linking the pairs in another order could undo a link already made. A list of
    // one control links nothing.
    QWidget* previous = nullptr;
    for (QWidget* control : controls) {
        if (previous)
            QWidget::setTabOrder(previous, control);
        previous = control;
    }
}

} // namespace widgets

namespace widgets {

void setBaseColour(QWidget* control, const QColor& colour)
{
    // The palette is a copy with its other roles kept. Without a colour group, setColor changes
    // active, inactive and disabled alike, so a disabled control keeps the colour too.
    QPalette palette = control->palette();
    palette.setColor(QPalette::Base, colour);
    control->setPalette(palette);
}

void setInformationBackground(QWidget* control)
{
    setBaseColour(control, QColor(0xff, 0xff, 0xe1));
}

// Amounts and quantities are digits, separators and a sign: shaping
// (kerning, ligatures) leaves them as they are, and it is most of what setting
// a box's text costs. Only the style strategy becomes the control's own; the
// rest of its font still follows its parent's.
void setFigureText(QWidget* control, bool on)
{
    const QFont::StyleStrategy strategy = on ? QFont::PreferNoShaping : QFont::PreferDefault;
    // Setting a font can make Qt lay the control out again, so a call that would change nothing
    // stops here.
    if (control->font().styleStrategy() == strategy)
        return;
    QFont font = control->font();
    font.setStyleStrategy(strategy);
    control->setFont(font);
}

void setTextColour(QWidget* control, const QColor& colour)
{
    QPalette palette = control->palette();
    // Labels draw with WindowText and edits with Text, so both are set to serve either kind of
    // control.
    palette.setColor(QPalette::WindowText, colour);
    palette.setColor(QPalette::Text, colour);
    control->setPalette(palette);
}

QList<QRadioButton*> choiceRow(QGroupBox* group, std::initializer_list<std::pair<const char*, QString>> items)
{
    // This installs the layout on group, and a widget holds only one, so group must come without a
    // layout. Radio buttons under one parent exclude each other, which makes the row a single
    // choice.
    auto* row = new QHBoxLayout(group);
    QList<QRadioButton*> choices;
    for (const auto& [name, text] : items) {
        auto* item = new QRadioButton(text, group);
        item->setObjectName(QString::fromLatin1(name));
        row->addWidget(item);
        choices.append(item);
    }
    return choices;
}

} // namespace widgets
