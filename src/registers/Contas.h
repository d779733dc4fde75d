#pragma once

#include "platform/ui/Screen.h"

namespace db {
class DataSource;
class Dataset;
} // namespace db

namespace widgets {
class DbCheckBox;
class DbEdit;
class DbGrid;
class DbLookupComboBox;
class DbNavigator;
} // namespace widgets

// The chart of accounts in its three levels (tables Conta1, Conta2 and
// Conta3), in tables of the screen's own: level 2 shows the accounts under
// the current level-1 account, level 3 those under the current level-2
// account. Each level has a block of its own, "Conta 1" to "Conta 3": a
// navigator that inserts, edits, saves and cancels, the name, "Ativo", the
// account type and the list (Ctrl+Delete deletes, after "Delete record?").
// A new account is active and neutral (type 1) whatever its parent is.
//
// The account-type names come from the data module's shared account-type
// table, open while this screen is. Closing reads the shared level tables
// again, so that every other screen's account lists show the changes.
class TFContas : public ui::Screen
{
    Q_OBJECT

public:
    explicit TFContas(QWidget* parent = nullptr);

    db::Dataset* TbConta1;
    db::DataSource* dsConta1;
    db::Dataset* TbConta2;
    db::DataSource* dsConta2;
    db::Dataset* TbConta3;
    db::DataSource* dsConta3;

    // One of each per level, named with the level's number (DbNavigator1,
    // DbEditNome2, DbGrid3, ...).
    struct Level
    {
        db::Dataset* table;
        db::DataSource* source;
        widgets::DbNavigator* navigator;
        widgets::DbEdit* name;
        widgets::DbCheckBox* ativo;
        widgets::DbLookupComboBox* tipo;
        widgets::DbGrid* grid;
    };
    const Level& level(int number) const { return levels_[number - 1]; }

protected:
    void closingSteps() override;

private:
    Level levels_[3];
};
