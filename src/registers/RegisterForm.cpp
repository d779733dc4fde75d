/*
 * Builds the toolbar, name field, optional code field and list of a register from a
 * RegisterLayout, with all of them bound to one data source. The buttons lead to newRow(),
 * cancel() and save(), which act on the dataset behind that source. The owner adapts the form
 * after building it, with further rows from addRow(), a duplicate check, and the defaults and exit
 * callbacks.
 */
#include "registers/RegisterForm.h"

#include "data/Dados.h"
#include "platform/db/dataset/DataSource.h"
#include "platform/db/dataset/Dataset.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Screen.h"
#include "platform/widgets/DbEdit.h"
#include "platform/widgets/DbGrid.h"
#include "platform/widgets/DbNavigator.h"
#include "platform/widgets/ScreenToolBar.h"

#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

namespace registers {

RegisterForm::RegisterForm(const RegisterLayout& layout, QWidget* parent)
    : QWidget(parent), source_(layout.source)
{
    setObjectName(QStringLiteral("RegisterForm"));
    using Hints = widgets::ScreenToolBar::Hints;
    ToolBar1 = new widgets::ScreenToolBar(this);
    ToolBar1->addRegisterButtons(source_, layout.hints ? Hints::All : Hints::ExitOnly,
                                 {&DbNavigator1, &ButNovo, &ButCancelar, &ButSalvar, &ButSair});

    LabelNome = new QLabel(QStringLiteral("Nome"), this);
    LabelNome->setObjectName(QStringLiteral("LabelNome"));
    DbEditNome = new widgets::DbEdit(source_, QStringLiteral("Nome"), this);
    DbEditNome->setObjectName(QStringLiteral("DbEditNome"));
    LabelNome->setBuddy(DbEditNome);
    // Without a code field DbEditCod stays null, so the layout, the tab order and save() each test
    // it before use.
    if (layout.code != CodeField::None) {
        DbEditCod = new widgets::DbEdit(source_, QStringLiteral("Cod"), this);
        DbEditCod->setObjectName(QStringLiteral("DbEditCod"));
        DbEditCod->setAccessibleName(QStringLiteral("Cod"));
        // Room for seven digits in the current font, plus 12 pixels.
        DbEditCod->setFixedWidth(DbEditCod->fontMetrics().horizontalAdvance(QStringLiteral("0000000")) + 12);
        // A skipped code can still be clicked into, but the Tab key passes over it.
        if (layout.code == CodeField::Skipped)
            DbEditCod->setFocusPolicy(Qt::ClickFocus);
    }

    DbGrid1 = new widgets::DbGrid(this);
    DbGrid1->setObjectName(QStringLiteral("DbGrid1"));
    DbGrid1->setAccessibleName(QStringLiteral("Lista"));
    DbGrid1->setColumns(layout.columns);
    DbGrid1->setDataSource(source_);
    DbGrid1->horizontalHeader()->setStretchLastSection(true);

    auto* main = new QVBoxLayout(this);
    main->setContentsMargins(0, 0, 0, 0);
    main->setSpacing(6);
    main->addWidget(ToolBar1);
    fields_ = new QGridLayout;
    fields_->setContentsMargins(8, 2, 8, 0);
    fields_->setHorizontalSpacing(8);
    fields_->addWidget(LabelNome, 0, 0);
    fields_->addWidget(DbEditNome, 0, 1);
    if (DbEditCod)
        fields_->addWidget(DbEditCod, 0, 2);
    fields_->setColumnStretch(1, 1);
    main->addLayout(fields_);
    auto* list = new QVBoxLayout;
    list->setContentsMargins(8, 0, 8, 8);
    list->addWidget(DbGrid1);
    main->addLayout(list, 1);

    // Tab order: Cod when it comes first, the name, then the list.
    if (DbEditCod && layout.code == CodeField::First)
        setTabOrder(DbEditCod, DbEditNome);
    setTabOrder(DbEditNome, DbGrid1);
    // addRow() continues the tab chain from this control.
    lastField_ = DbEditNome;

    connect(ButNovo, &QToolButton::clicked, this, ui::guard([this] { newRow(); }));
    connect(ButCancelar, &QToolButton::clicked, this, ui::guard([this] { cancel(); }));
    connect(ButSalvar, &QToolButton::clicked, this, ui::guard([this] { save(); }));
    // The callback is looked up at the click, so the owner may set it after the form is built;
    // while it is unset the button does nothing.
    connect(ButSair, &QToolButton::clicked, this, ui::guard([this] {
        if (exit)
            exit();
    }));
}

// Puts a labelled control under the rows already there and returns the label for the caller to
// adjust. The name occupies row 0, so the first added control goes to row 1 and the next to row 2.
QLabel* RegisterForm::addRow(const QString& text, QWidget* control)
{
    auto* label = new QLabel(text, this);
    label->setBuddy(control);
    const int row = fields_->rowCount();
    fields_->addWidget(label, row, 0);
    fields_->addWidget(control, row, 1);
    // The control is slipped in between the last field and the list: name, A, list becomes name,
    // A, B, list. This comes after addWidget() because Qt needs both widgets of a tab pair in the
    // same window.
    setTabOrder(lastField_, control);
    setTabOrder(control, DbGrid1);
    lastField_ = control;
    return label;
}

void RegisterForm::checkDuplicates(const QString& table, const QString& message, ui::DuplicateNameCheck::Rows rows)
{
    // A second call replaces the earlier check, so one at most is in force; deleting a null
    // pointer on the first call does nothing.
    delete check_;
    check_ = new ui::DuplicateNameCheck(Tab->ADOConnection1, table, message, rows, this);
}

// The source must have a dataset whenever this is called, as the pointer is dereferenced without a
// test.
db::Dataset& RegisterForm::dataset() const
{
    return *source_->dataset();
}

void RegisterForm::newRow()
{
    // The form is a plain widget and not a Screen, hence the qualified call. The defaults are read
    // at this moment, so the owner can set them after construction.
    ui::Screen::newRow(dataset(), DbEditNome, defaults);
}

void RegisterForm::cancel()
{
    ui::Screen::cancelRow(dataset());
}

// With a duplicate check set, the saving is handed to it together with the name and code as they
// stand in the fields; otherwise the row is posted directly. Errors go on to the caller.
void RegisterForm::save()
{
    if (check_)
        check_->save(dataset(), DbEditCod ? DbEditCod->text() : QString(), DbEditNome->text());
    else
        dataset().post();
}

} // namespace registers
