#pragma once

#include "platform/db/values/Value.h"

#include <QList>
#include <QObject>

class QWidget;

namespace db {
class Connection;
class DataSource;
class Dataset;
} // namespace db

namespace widgets {
class DbLookupComboBox;
}

namespace payables {

// An account of the three-level chart chosen level by level, as the
// instalment entry and the consultation by account ask for it: a drop-down
// box per level ("LookupConta1" to "LookupConta3", bound to no field) over
// tables of the screen ("TbConta1" to "TbConta3", all accounts, inactive
// ones too), each level listing by name the accounts under the one current
// above it.
//
// Choosing an account makes it the current row of its level, so the level
// below lists its children, and blanks the choices below it, which belonged
// to the account replaced; chosen() then tells the screen. The tables are
// opened by the screen with its other data (tables()) and follow the chart
// when its register saves (payables::followChart).
class AccountChooser : public QObject
{
    Q_OBJECT

public:
    AccountChooser(db::Connection* connection, QWidget* screen);

    // Level 1 to 3.
    db::Dataset* table(int level) const { return tables_[level - 1]; }
    db::DataSource* source(int level) const { return sources_[level - 1]; }
    widgets::DbLookupComboBox* box(int level) const { return boxes_[level - 1]; }
    QList<db::Dataset*> tables() const { return {tables_[0], tables_[1], tables_[2]}; }

    // The account chosen at a level; null when none is.
    db::Value account(int level) const;
    // Blanks the three choices.
    void clear();

signals:
    // The operator chose an account at level (1 to 3); the levels below
    // are blank.
    void chosen(int level);

private:
    void choose(int level);

    db::Dataset* tables_[3];
    db::DataSource* sources_[3];
    widgets::DbLookupComboBox* boxes_[3];
};

} // namespace payables
