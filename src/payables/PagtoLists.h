#pragma once

#include "platform/widgets/DatasetModel.h"

#include <QList>
#include <QObject>
#include <QString>

#include <initializer_list>
#include <utility>

class QLineEdit;
class QWidget;

namespace db {
class Connection;
class DataSource;
class Dataset;
} // namespace db

namespace widgets {
class DateEdit;
class DbGrid;
class FieldLink;
} // namespace widgets

namespace payables {

// The names the payables screens show beside an instalment's codes: all
// accounts of each level of the chart (queries of their own: the data
// module's level-2 and level-3 tables only hold the children of their
// parent's current row) and the creditors of the data module.
class AccountNames : public QObject
{
    Q_OBJECT

public:
    explicit AccountNames(db::Connection* connection, QObject* parent = nullptr);

    // Adds to pagtos the display columns Ce_dente and Con_ta1 to
    // Con_ta<levels>.
    void addLookups(db::Dataset& pagtos, int levels) const;
    // The queries to open with the screen.
    db::Dataset* level(int number) const { return levels_[number - 1]; }
    // Reads the open ones again.
    void reread();

private:
    db::Dataset* levels_[3];
};

// Each time the chart of accounts is read again for every screen (the
// chart's register does so as it closes), reads again the names (when
// given) and the screen's own account lists that are open (errors to the
// error box).
void followChart(QObject* receiver, AccountNames* names, const QList<db::Dataset*>& lists = {});

// A table of the instalments (Pagtos) by due date, the open ones only,
// with Valor shown as money and the names of addLookups.
db::Dataset* openInstalments(db::Connection* connection, QObject* owner, const QString& name, const AccountNames& names,
                             int levels);

// A field the screen shows and the operator does not type in (the Tab key
// passes it by): edit with its link to the data.
void showOnly(QLineEdit* edit, widgets::FieldLink& link);

// Both dates of a consultation are there; otherwise the operator is asked
// for the first one missing ("Qual a data inicial de consulta?", "Qual a
// data final de consulta?"), the focus goes to it, and false.
bool datesGiven(widgets::DateEdit* initial, widgets::DateEdit* final);

// The instalment list of entry and settlement (DBGrid1, a list grid): "Doc",
// "Cedente", account 1 and 2 (titled as given), "DataVcto", "Parcela",
// "Valor".
widgets::DbGrid* instalmentsGrid(const QString& accessibleName, db::DataSource* source, const QString& account1Title,
                                 const QString& account2Title, QWidget* parent);

} // namespace payables
