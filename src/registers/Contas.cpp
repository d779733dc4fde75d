/*
 * Builds three like blocks side by side, one per level of the accounts, and links them into a
 * chain. One loop creates each level's dataset, source and controls; the source of one pass
 * becomes the master of the next, so moving in a list changes what the lists below it show. Hooks
 * on each dataset save pending rows above before an insert and fill in a new account's defaults.
 * Closing abandons unfinished changes from the bottom up and then makes the shared copies of the
 * tables read the file again.
 */
#include "registers/Contas.h"

#include "data/Dados.h"
#include "platform/db/dataset/DataSource.h"
#include "platform/db/dataset/Dataset.h"
#include "platform/ui/Guard.h"
#include "platform/widgets/DbCheckBox.h"
#include "platform/widgets/DbEdit.h"
#include "platform/widgets/DbGrid.h"
#include "platform/widgets/DbLookupComboBox.h"
#include "platform/widgets/DbNavigator.h"
#include "platform/widgets/Forms.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QVBoxLayout>

namespace {

// What differs between the levels; the rest is built alike from the level's number. The names are
// plain literals, turned into QString where they are used.
struct LevelTable
{
    const char* table;
    const char* order;       // and the column linking to the level above
    const char* masterField; // of the level above
};

// Listed from the top down, since each level links to the entry before it. For example, Conta2
// shows the rows whose CDConta1 equals the Cod of the current Conta1 row. The first entry's empty
// order and null masterField are not read, because the top level has no master.
const LevelTable levelTables[3] = {
    {"Conta1", "", nullptr},
    {"Conta2", "CDConta1", "Cod"},
    {"Conta3", "CdConta2", "Cod"},
};

} // namespace

TFContas::TFContas(QWidget* parent)
    : ui::Screen(QStringLiteral("Cadastro de Contas"), parent)
{
    using widgets::DbNavigator;
    auto* main = new QHBoxLayout(this);
    main->setContentsMargins(8, 8, 8, 8);
    main->setSpacing(8);

    // These two carry over from one pass to the next: the last control in the tab order and the
    // source of the level just built.
    QWidget* lastInOrder = nullptr;
    db::DataSource* above = nullptr;
    for (int i = 0; i < 3; ++i) {
        const LevelTable& levelTable = levelTables[i];
        const QString number = QString::number(i + 1);
        Level& level = levels_[i];

        level.table = new db::Dataset(Tab->ADOConnection1, this, QStringLiteral("TbConta") + number);
        level.table->setTableName(QString::fromLatin1(levelTable.table));
        // False only in the first pass, so Conta1 gets neither an index nor a master link. Below
        // it, the same column orders the rows and ties them to the account above.
        if (above) {
            level.table->setIndexFieldNames(QString::fromLatin1(levelTable.order));
            level.table->setMasterLink(above, QString::fromLatin1(levelTable.masterField), QString::fromLatin1(levelTable.order));
        }
        // Ti_po is not stored: it shows the Nome of the type whose Cod equals CdTipo. The grid
        // uses it to show a name, while the combo box below changes CdTipo itself.
        level.table->addLookupField(QStringLiteral("Ti_po"), QStringLiteral("CdTipo"), Tab->TbContaTipo,
                                    QStringLiteral("Cod"), QStringLiteral("Nome"))
            .setDisplayLabel(QStringLiteral("Tipo"));
        level.source = new db::DataSource(level.table, this, QStringLiteral("dsConta") + number);

        auto* box = new QGroupBox(QStringLiteral("Conta ") + number, this);
        box->setObjectName(QStringLiteral("GroupConta") + number);

        level.navigator = new DbNavigator(box);
        level.navigator->setObjectName(QStringLiteral("DbNavigator") + number);
        // There is no delete button; deleting is done from the grid.
        level.navigator->setVisibleButtons(DbNavigator::First | DbNavigator::Prior | DbNavigator::Next | DbNavigator::Last
                                           | DbNavigator::Insert | DbNavigator::Edit | DbNavigator::Post
                                           | DbNavigator::Cancel);
        level.navigator->setHint(DbNavigator::Edit, QStringLiteral("Edite"));
        level.navigator->setAccessibleName(QStringLiteral("Navegador da conta ") + number);
        level.navigator->setDataSource(level.source);

        level.name = new widgets::DbEdit(level.source, QStringLiteral("Nome"), box);
        level.name->setObjectName(QStringLiteral("DbEditNome") + number);
        level.name->setAccessibleName(QStringLiteral("Nome da conta ") + number);

        level.ativo = new widgets::DbCheckBox(QStringLiteral("Ativo"), level.source, QStringLiteral("Ativo"), box);
        level.ativo->setObjectName(QStringLiteral("DbCheckAtivo") + number);

        level.tipo = new widgets::DbLookupComboBox(box);
        level.tipo->setObjectName(QStringLiteral("DbLookupTipo") + number);
        level.tipo->setDataSource(level.source);
        level.tipo->setDataField(QStringLiteral("CdTipo"));
        level.tipo->setListSource(Tab->dsContaTipo);
        level.tipo->setKeyField(QStringLiteral("Cod"));
        level.tipo->setListField(QStringLiteral("Nome"));
        QLabel* tipoLabel = widgets::buddyLabel(QStringLiteral("Tipo"), level.tipo);

        level.grid = new widgets::DbGrid(box);
        level.grid->setObjectName(QStringLiteral("DbGrid") + number);
        level.grid->setAccessibleName(QStringLiteral("Lista de contas ") + number);
        level.grid->setRowSelect(true);
        level.grid->setColumns({{QStringLiteral("Nome"), {}, 180}, {QStringLiteral("Ti_po"), QStringLiteral("Tipo"), 0}});
        level.grid->setDataSource(level.source);
        level.grid->horizontalHeader()->setStretchLastSection(true);

        auto* typeRow = new QHBoxLayout;
        typeRow->addWidget(level.ativo);
        typeRow->addStretch(1);
        typeRow->addWidget(tipoLabel);
        typeRow->addWidget(level.tipo, 1);

        auto* layout = new QVBoxLayout(box);
        layout->setSpacing(6);
        layout->addWidget(level.navigator, 0, Qt::AlignLeft);
        layout->addWidget(level.name);
        layout->addLayout(typeRow);
        layout->addWidget(level.grid, 1);
        main->addWidget(box, 1);

        // Chains the controls across the blocks: name, Ativo, type and list of level 1, then the
        // same of level 2, and so on. The very first control has nothing before it, hence the
        // test.
        for (QWidget* w : {static_cast<QWidget*>(level.name), static_cast<QWidget*>(level.ativo),
                           static_cast<QWidget*>(level.tipo), static_cast<QWidget*>(level.grid)}) {
            if (lastInOrder)
                setTabOrder(lastInOrder, w);
            lastInOrder = w;
        }

        // A new account starts with its name, active and neutral; the
        // master link has filled in its parent by then. An account still
        // being entered or changed on a level above is saved first, so that
        // the new one hangs under an account that exists (a failed save
        // refuses the new row).
        widgets::DbEdit* name = level.name;
        // Runs long after the loop has ended, so i and name are captured by value. Posting goes
        // from the top down, as a level 2 account needs its level 1 account first. With i = 2,
        // levels 1 and 2 are checked; with i = 0, the loop does nothing.
        level.table->beforeInsert = [this, i, name](db::Dataset&) {
            for (int upper = 0; upper < i; ++upper)
                if (levels_[upper].table->isEditing())
                    levels_[upper].table->post();
            // Reached only when the posts succeeded, so a refused insert does not move the focus.
            name->setFocus(Qt::OtherFocusReason);
        };
        level.table->onNewRecord = [](db::Dataset& account) {
            account.field(QStringLiteral("Ativo")).setBoolean(true);
            account.field(QStringLiteral("CdTipo")).setInteger(1);
        };
        // Makes this level the master of the next one; the source must exist by now.
        above = level.source;
    }

    // Second names for the same objects as in levels_, not further datasets.
    TbConta1 = levels_[0].table;
    dsConta1 = levels_[0].source;
    TbConta2 = levels_[1].table;
    dsConta2 = levels_[1].source;
    TbConta3 = levels_[2].table;
    dsConta3 = levels_[2].source;

    setPreferredSize(QSize(960, 520));
    // The types come first because each level looks its type names up there, then the levels from
    // the top down, so that a master is named before the level that depends on it.
    openData({Tab->TbContaTipo, TbConta1, TbConta2, TbConta3});
}

void TFContas::closingSteps()
{
    // Each step runs even when one before it failed.
    ui::runGuarded([] { Tab->TbContaTipo->close(); });
    ui::runGuarded([this] {
        // Changes not saved are lost: abandoned from the bottom level up,
        // so that no level above, moving back, makes a level below post.
        for (int i = 2; i >= 0; --i)
            if (levels_[i].table->isEditing())
                levels_[i].table->cancel();
        // The levels were taken out of editing above, so no entry is pending when the tables
        // close.
        for (const Level& level : levels_)
            level.table->close();
    });
    // Comes after the screen's own tables are dealt with. All three shared tables are closed
    // before the first is opened again, so none is reopened beside one still holding old rows.
    ui::runGuarded([] {
        for (db::Dataset* shared : {Tab->TbConta1, Tab->TbConta2, Tab->TbConta3})
            shared->close();
        for (db::Dataset* shared : {Tab->TbConta1, Tab->TbConta2, Tab->TbConta3})
            shared->open();
    });
}
