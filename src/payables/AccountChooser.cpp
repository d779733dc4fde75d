/*
 * Links three account tables and their drop-down boxes into one choice made from the top level
 * down. Each table below the first is a detail of the one above through its data source, so moving
 * a table's current row changes what the next box lists. The screen opens the tables itself after
 * construction, then reads the choices or waits for chosen().
 */
#include "payables/AccountChooser.h"

#include "platform/db/dataset/DataSource.h"
#include "platform/db/dataset/Dataset.h"
#include "platform/widgets/DbLookupComboBox.h"
#include "platform/widgets/Forms.h"

#include <QWidget>

using namespace Qt::StringLiterals;

namespace payables {

AccountChooser::AccountChooser(db::Connection* connection, QWidget* screen)
    : QObject(screen)
{
    // Each level under the current account above it (the column that names
    // it is spelt so in Conta2).
    const QString parentColumns[] = {QString(), u"CDConta1"_s, u"CdConta2"_s};
    for (int i = 0; i < 3; ++i) {
        const QString table = u"Conta%1"_s.arg(i + 1);
        auto* accounts = new db::Dataset(connection, screen, u"Tb"_s + table);
        accounts->setTableName(table);
        accounts->setReadOnly(true);
        if (i == 0) {
            accounts->setIndexFieldNames(u"Nome"_s);
        } else {
            accounts->setIndexFieldNames(parentColumns[i] + u";Nome"_s);
            // The level above must already have its data source, so the levels are built from the
            // top down.
            accounts->setMasterLink(sources_[i - 1], u"Cod"_s, parentColumns[i]);
        }
        tables_[i] = accounts;
        sources_[i] = new db::DataSource(accounts, screen, u"ds"_s + table);
        const QByteArray name = "LookupConta" + QByteArray::number(i + 1);
        boxes_[i] = widgets::chooser(screen, name.constData(), sources_[i]);
        const int level = i + 1;
        connect(boxes_[i], &widgets::DbLookupComboBox::keyChosen, this, [this, level] { choose(level); });
    }
}

db::Value AccountChooser::account(int level) const
{
    return box(level)->currentKey();
}

void AccountChooser::clear()
{
    for (widgets::DbLookupComboBox* choice : boxes_)
        choice->setCurrentKey({});
}

void AccountChooser::choose(int level)
{
    // The row moves first, so that the lower tables list the new account's children. Levels count
    // from 1 and the array from 0: starting at index level blanks boxes 2 and 3 for level 1, box 3
    // for level 2 and none for level 3.
    table(level)->locate(u"Cod"_s, box(level)->currentKey());
    for (int below = level; below < 3; ++below)
        boxes_[below]->setCurrentKey({});
    emit chosen(level);
}

} // namespace payables
