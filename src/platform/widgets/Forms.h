#pragma once

#include <Qt>

#include <functional>
#include <initializer_list>
#include <utility>

#include <QList>
#include <QString>

class QColor;

class QGridLayout;
class QGroupBox;
class QRadioButton;
class QLabel;
class QString;
class QWidget;

namespace db {
class DataSource;
} // namespace db

namespace widgets {

class DbDateEdit;
class DbEdit;
class DbLookupComboBox;

// A data-aware edit of field of source, known by objectName (the screens'
// component names, as tests find them).
DbEdit* dbEdit(db::DataSource* source, const char* field, const char* objectName, QWidget* parent);
// A data-aware date edit of field of source, known by objectName.
DbDateEdit* dbDate(db::DataSource* source, const char* field, const char* objectName, QWidget* parent);
// A lookup combo box writing field of source, choosing from list (key Cod,
// showing Nome), known by objectName.
DbLookupComboBox* dbLookup(db::DataSource* source, const char* field, db::DataSource* list, const char* objectName,
                           QWidget* parent);
// A plain chooser of the rows of list (shown by Nome, known by Cod), bound to
// no field, known by objectName, dropping down rows rows.
DbLookupComboBox* chooser(QWidget* parent, const char* objectName, db::DataSource* list, int rows = 21);

// The label of a control, beside it in its parent: the control is its
// buddy, so the label's text names the control for assistive technology
// and its shortcut moves the focus there.
QLabel* buddyLabel(const QString& text, QWidget* control);

// A control in a grid with its label above it: the label at (row, column),
// the control below it.
void addLabelled(QGridLayout* grid, int row, int column, const QString& text, QWidget* control);

// A control in a grid with its label before it: the label at (row,
// column), the control at column + 1 over columnSpan columns.
void addBeside(QGridLayout* grid, int row, int column, const QString& text, QWidget* control, int columnSpan = 1,
               Qt::Alignment alignment = {});

// The Tab key goes through the controls in the order given.
void setTabOrder(std::initializer_list<QWidget*> controls);

// The choices of group side by side, (object name, text) each, in order.
QList<QRadioButton*> choiceRow(QGroupBox* group, std::initializer_list<std::pair<const char*, QString>> items);

// Runs handler when the operator leaves control (the focus goes to another
// control of the window, not to a popup or another window), before the
// control's own handling of the focus loss. Errors go to the error box.
void onLeave(QWidget* control, std::function<void()> handler);
// Runs handler when control gets the focus, whatever the reason.
void onEnter(QWidget* control, std::function<void()> handler);

} // namespace widgets

namespace widgets {

// The colour a control's text is typed on (search boxes, read-only amounts).
void setBaseColour(QWidget* control, const QColor& colour);
// The pale yellow of the boxes that show what the program worked out or
// looked up (a code, a total, the change).
void setInformationBackground(QWidget* control);
// The colour of a control's text, shown or typed.
void setTextColour(QWidget* control, const QColor& colour);
// A box of amounts and quantities draws its text without shaping (on), or
// as any other text (off).
void setFigureText(QWidget* control, bool on);

} // namespace widgets
