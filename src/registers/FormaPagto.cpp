/*
 * Builds a screen where payment forms are edited one account type at a time. Choosing a type in
 * the combo moves TbContaTipo to that row, the master link narrows TbFormaPagto to the rows of
 * that type, and the fields, grid and check box all show the result through dsFormaPagto. The
 * constructor finishes the wiring before openData() runs and then starts on the type with Cod 1.
 * On closing, the shared table of the data module is read again, since it is a separate dataset
 * from the one edited here.
 */
#include "registers/FormaPagto.h"

#include "data/Dados.h"
#include "platform/db/dataset/DataSource.h"
#include "platform/db/dataset/Dataset.h"
#include "platform/ui/Guard.h"
#include "platform/widgets/DbCalcEdit.h"
#include "platform/widgets/DbCheckBox.h"
#include "platform/widgets/DbEdit.h"
#include "platform/widgets/DbGrid.h"
#include "platform/widgets/DbLookupComboBox.h"
#include "platform/widgets/DbNavigator.h"
#include "platform/widgets/Forms.h"

#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QVBoxLayout>

TFFormaPagto::TFFormaPagto(QWidget* parent)
    : ui::Screen(QStringLiteral("Forma de Pagamento"), parent)
{
    using widgets::DbNavigator;

    // Both datasets use the shared connection but belong to the screen, so choosing a type or
    // moving in the grid here leaves the current row of the data module's Tab->TbFormaPagto where
    // it was.
    TbContaTipo = new db::Dataset(Tab->ADOConnection1, this, QStringLiteral("TbContaTipo"));
    TbContaTipo->setTableName(QStringLiteral("ContaTipo"));
    dsContaTipo = new db::DataSource(TbContaTipo, this, QStringLiteral("dsContaTipo"));

    TbFormaPagto = new db::Dataset(Tab->ADOConnection1, this, QStringLiteral("TbFormaPagto"));
    TbFormaPagto->setTableName(QStringLiteral("FormaPagto"));
    TbFormaPagto->setIndexFieldNames(QStringLiteral("CdTipo"));
    // A payment form is listed when its CdTipo equals the Cod of the current account type. With
    // the master on Cod 2, for example, only rows with CdTipo 2 appear, and moving the master
    // changes the list without further code.
    TbFormaPagto->setMasterLink(dsContaTipo, QStringLiteral("Cod"), QStringLiteral("CdTipo"));
    db::Field& despesa = TbFormaPagto->field(QStringLiteral("Despesa"));
    despesa.setDisplayFormat(QStringLiteral(",0.00"));
    // The range of Despesa is 0 to 100, both ends included; the display format above only shapes
    // how the value is shown.
    despesa.setRange(0, 100);
    dsFormaPagto = new db::DataSource(TbFormaPagto, this, QStringLiteral("dsFormaPagto"));
    dsFormaPagto->setAutoEdit(false);

    DbNavigator1 = new DbNavigator(this);
    DbNavigator1->setObjectName(QStringLiteral("DbNavigator1"));
    // Insert and Edit have to be here because dsFormaPagto does not start editing by itself. No
    // delete button is offered; a form that is no longer wanted can be made inactive with Ativo
    // instead.
    DbNavigator1->setVisibleButtons(DbNavigator::First | DbNavigator::Prior | DbNavigator::Next | DbNavigator::Last
                                    | DbNavigator::Insert | DbNavigator::Edit | DbNavigator::Post | DbNavigator::Cancel);
    DbNavigator1->setHint(DbNavigator::Edit, QStringLiteral("Edite"));
    DbNavigator1->setDataSource(dsFormaPagto);

    DbLookupLancamentos = new widgets::DbLookupComboBox(this);
    DbLookupLancamentos->setObjectName(QStringLiteral("DbLookupLancamentos"));
    DbLookupLancamentos->setListSource(dsContaTipo);
    DbLookupLancamentos->setKeyField(QStringLiteral("Cod"));
    DbLookupLancamentos->setListField(QStringLiteral("Nome"));
    // The combo is tied to no field of a row, so a chosen key has to be carried to the master by
    // hand. Without this step the combo would name one type while the grid still listed the
    // payment forms of another.
    connect(DbLookupLancamentos, &widgets::DbLookupComboBox::keyChosen, this, [this](const db::Value& key) {
        TbContaTipo->locate(QStringLiteral("Cod"), key);
    });

    DbEditNome = new widgets::DbEdit(dsFormaPagto, QStringLiteral("Nome"), this);
    DbEditNome->setObjectName(QStringLiteral("DbEditNome"));
    DbCalcDespesa = new widgets::DbCalcEdit(dsFormaPagto, QStringLiteral("Despesa"), this);
    DbCalcDespesa->setObjectName(QStringLiteral("DbCalcDespesa"));
    DbCalcDespesa->setFixedWidth(110);

    DbGrid1 = new widgets::DbGrid(this);
    DbGrid1->setObjectName(QStringLiteral("DbGrid1"));
    DbGrid1->setAccessibleName(QStringLiteral("Lista"));
    DbGrid1->setColumns({{QStringLiteral("Nome"), {}, 220}, {QStringLiteral("Despesa")}});
    DbGrid1->setRowSelect(true);
    DbGrid1->setDataSource(dsFormaPagto);
    DbGrid1->horizontalHeader()->setStretchLastSection(true);

    DbCheckAtivo = new widgets::DbCheckBox(QStringLiteral("Ativo"), dsFormaPagto, QStringLiteral("Ativo"), this);
    DbCheckAtivo->setObjectName(QStringLiteral("DbCheckAtivo"));

    const auto label = widgets::buddyLabel;
    auto* fields = new QGridLayout;
    fields->setHorizontalSpacing(8);
    fields->addWidget(label(QStringLiteral("Lançamentos"), DbLookupLancamentos), 0, 0);
    fields->addWidget(DbLookupLancamentos, 0, 1, 1, 2);
    fields->addWidget(label(QStringLiteral("Formas de Pagto"), DbEditNome), 1, 0);
    fields->addWidget(DbEditNome, 1, 1, 1, 2);
    fields->addWidget(label(QStringLiteral("Despesa"), DbCalcDespesa), 2, 0);
    fields->addWidget(DbCalcDespesa, 2, 1);
    fields->setColumnStretch(2, 1);

    auto* notes = new QVBoxLayout;
    notes->setSpacing(2);
    for (const char* line : {"Neutro: serão mostrados nos recebimentos e pagametnos", "Crédito: serão mostrados nos recebimentos",
                             "Débitos: serão mostrados nos pagamentos"}) {
        // The texts are plain char literals with accented letters, so they are decoded as UTF-8;
        // reading them as Latin-1 would garble "Crédito" and "Débitos".
        auto* note = new QLabel(QString::fromUtf8(line), this);
        note->setEnabled(false); // an explanation, in grey
        notes->addWidget(note);
    }

    auto* main = new QVBoxLayout(this);
    main->setContentsMargins(8, 8, 8, 8);
    main->setSpacing(6);
    main->addWidget(DbNavigator1, 0, Qt::AlignLeft);
    main->addLayout(fields);
    main->addWidget(DbGrid1, 1);
    main->addWidget(DbCheckAtivo);
    main->addLayout(notes);

    widgets::setTabOrder({DbLookupLancamentos, DbEditNome, DbCalcDespesa, DbGrid1, DbCheckAtivo});

    // The type of a new form is the chosen one (from the master link).
    TbFormaPagto->beforeInsert = [this](db::Dataset&) { DbLookupLancamentos->setFocus(Qt::OtherFocusReason); };
    TbFormaPagto->onNewRecord = [](db::Dataset& form) { form.field(QStringLiteral("Ativo")).setBoolean(true); };

    setPreferredSize(QSize(460, 480));
    // The master is named before the detail that depends on its current row. The starting type is
    // chosen only if the tables opened.
    if (openData({TbContaTipo, TbFormaPagto})) {
        // The neutral payment forms first.
        ui::runGuarded([this] {
            // The combo and the master are set to the same key one after the other, so that the
            // type shown and the payment forms listed agree from the start.
            DbLookupLancamentos->setCurrentKey(db::Value(1));
            TbContaTipo->locate(QStringLiteral("Cod"), db::Value(1));
        });
    }
}

// Tab->TbFormaPagto is the data module's dataset, not this screen's member of the same name, so
// the Tab-> prefix matters. Closing and opening it makes it read its rows afresh.
void TFFormaPagto::closingSteps()
{
    Tab->TbFormaPagto->close();
    Tab->TbFormaPagto->open();
}
