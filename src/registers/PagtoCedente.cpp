/*
 * Lays out a form, navigator and list over the data module's creditor dataset, with no dataset of
 * its own. While open, it lends the data module a callback that puts the focus on the name field.
 * focusOwner records which screen installed that callback, so that only this screen removes it,
 * either on closing or on destruction. On closing, suppliersChanged goes out first, then the
 * pending row is abandoned and the callback released.
 */
#include "registers/PagtoCedente.h"

#include "data/Dados.h"
#include "platform/ui/Guard.h"
#include "platform/ui/ScreenRegistry.h"
#include "platform/widgets/DbCheckBox.h"
#include "platform/widgets/DbEdit.h"
#include "platform/widgets/DbGrid.h"
#include "platform/widgets/DbNavigator.h"
#include "platform/widgets/Forms.h"

#include <QGridLayout>
#include <QHeaderView>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

namespace {

// The screen whose name field the data module's rule moves to: a screen
// closed but not yet destroyed must not take the rule from the next one.
const TFPagtoCedente* focusOwner = nullptr;

} // namespace

TFPagtoCedente::TFPagtoCedente(QWidget* parent)
    : ui::Screen(QStringLiteral("Cadastro de Cedentes / Fornecedor"), parent)
{
    using widgets::DbNavigator;
    // One source serves every bound control here, so moving or editing acts on the current row of
    // the shared TbCedente.
    db::DataSource* source = Tab->dsCedente;
    setEnterMovesNext(true);

    DbNavigator1 = new DbNavigator(this);
    DbNavigator1->setObjectName(QStringLiteral("DbNavigator1"));
    DbNavigator1->setVisibleButtons(DbNavigator::First | DbNavigator::Prior | DbNavigator::Next | DbNavigator::Last
                                    | DbNavigator::Insert | DbNavigator::Edit | DbNavigator::Post | DbNavigator::Cancel);
    DbNavigator1->setDataSource(source);

    // Takes the object name first and the column second, while widgets::dbEdit takes them the
    // other way round. The two differ for DbEditCedente, which edits Nome.
    const auto edit = [this, source](const char* name, const char* field) { return widgets::dbEdit(source, field, name, this); };
    DbEditCod = edit("DbEditCod", "Cod");
    DbEditCedente = edit("DbEditCedente", "Nome");
    DbCheckAtivo = new widgets::DbCheckBox(QStringLiteral("Ativo"), source, QStringLiteral("Ativo"), this);
    DbCheckAtivo->setObjectName(QStringLiteral("DbCheckAtivo"));
    DbCheckFornecedor = new widgets::DbCheckBox(QStringLiteral("Fornecedor"), source, QStringLiteral("Fornecedor"), this);
    DbCheckFornecedor->setObjectName(QStringLiteral("DbCheckFornecedor"));
    DbEditContato = edit("DbEditContato", "Contato");
    DbEditFone = edit("DbEditFone", "Fone");

    DbGrid1 = new widgets::DbGrid(this);
    DbGrid1->setObjectName(QStringLiteral("DbGrid1"));
    DbGrid1->setAccessibleName(QStringLiteral("Lista"));
    DbGrid1->setColumns({{QStringLiteral("Cod"), {}, 60}, {QStringLiteral("Nome")}});
    DbGrid1->setDataSource(source);
    DbGrid1->horizontalHeader()->setStretchLastSection(true);

    const auto label = widgets::buddyLabel;
    DbEditCod->setFixedWidth(80);
    auto* checks = new QHBoxLayout;
    checks->setSpacing(16);
    checks->addWidget(DbCheckAtivo);
    checks->addWidget(DbCheckFornecedor);
    checks->addStretch(1);

    auto* fields = new QGridLayout;
    fields->setHorizontalSpacing(8);
    fields->addWidget(label(QStringLiteral("Cod"), DbEditCod), 0, 0);
    fields->addWidget(DbEditCod, 0, 1, Qt::AlignLeft);
    fields->addWidget(label(QStringLiteral("Nome"), DbEditCedente), 1, 0);
    fields->addWidget(DbEditCedente, 1, 1, 1, 3);
    fields->addLayout(checks, 2, 1, 1, 3);
    fields->addWidget(label(QStringLiteral("Contato"), DbEditContato), 3, 0);
    fields->addWidget(DbEditContato, 3, 1);
    fields->addWidget(label(QStringLiteral("Fone"), DbEditFone), 3, 2);
    fields->addWidget(DbEditFone, 3, 3);
    fields->setColumnStretch(1, 3);
    fields->setColumnStretch(3, 2);

    auto* main = new QVBoxLayout(this);
    main->setContentsMargins(8, 8, 8, 8);
    main->setSpacing(6);
    main->addWidget(DbNavigator1, 0, Qt::AlignLeft);
    main->addLayout(fields);
    main->addWidget(DbGrid1, 1);

    widgets::setTabOrder({DbEditCod, DbEditCedente, DbCheckAtivo, DbCheckFornecedor, DbEditContato, DbEditFone, DbGrid1});

    // A new creditor starts with its name (the data module's rule).
    QPointer<widgets::DbEdit> name = DbEditCedente;
    // Held through a QPointer because the data module can keep this callback after the field is
    // gone; the pointer then reads null and the call does nothing.
    Tab->focusCreditorName = [name] {
        if (name)
            name->setFocus(Qt::OtherFocusReason);
    };
    // Installing replaces whatever an earlier screen had set, and from here that screen's release
    // has no effect.
    focusOwner = this;

    setPreferredSize(QSize(520, 440));
    openData({Tab->TbCedente});
}

// Covers a screen destroyed without closingSteps having run. After closingSteps this does nothing,
// since focusOwner no longer points here.
TFPagtoCedente::~TFPagtoCedente()
{
    releaseFocusRule();
}

void TFPagtoCedente::releaseFocusRule()
{
    // If screen B opened before screen A was destroyed, focusOwner is B, so A returns here and B's
    // callback stays.
    if (focusOwner != this)
        return;
    focusOwner = nullptr;
    // Tab is checked because with no data module there is no callback to clear.
    if (Tab)
        Tab->focusCreditorName = nullptr;
}

void TFPagtoCedente::closingSteps()
{
    // Each step runs even when one before it failed.
    emit Tab->suppliersChanged();
    ui::runGuarded([] { cancelRow(*Tab->TbCedente); });
    releaseFocusRule();
}
