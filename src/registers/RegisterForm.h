#pragma once

#include "platform/ui/DuplicateNameCheck.h"
#include "platform/widgets/DatasetModel.h"

#include <QList>
#include <QWidget>

#include <functional>

class QGridLayout;
class QLabel;
class QToolButton;

namespace db {
class DataSource;
class Dataset;
} // namespace db

namespace widgets {
class DbEdit;
class DbGrid;
class DbNavigator;
class ScreenToolBar;
} // namespace widgets

namespace registers {

// Where a register's Cod field stands.
enum class CodeField {
    None,    // not shown
    Skipped, // shown, reached by a click but skipped by the Tab key
    First,   // shown, first in tab order
};

// What a register form is made of.
struct RegisterLayout
{
    db::DataSource* source = nullptr;
    QList<widgets::GridColumn> columns; // of the list grid
    CodeField code = CodeField::Skipped;
    bool hints = true; // "Novo", "Cancelar" and "Salvar" show their hints
};

// The controls of the register pattern over one data source, and what its
// buttons do:
//
//   [navigator: first prior next last] | Novo Cancelar Salvar | Sair
//   Nome [name field            ] [Cod]
//   (further labelled controls)
//   [list grid                           ]
//
// - Novo: the focus to the name field, a new row, then the defaults.
// - Cancelar: the pending new row or change is abandoned.
// - Salvar: posts the row, through the duplicate-name check when the
//   register has one.
// - Sair: exit (closing whatever holds the form).
// - Ctrl+Delete in the list asks "Delete record?" and deletes the row.
//
// Tab order: Cod (when first), the name field, the further controls, the
// list. The buttons take no focus.
class RegisterForm : public QWidget
{
    Q_OBJECT

public:
    explicit RegisterForm(const RegisterLayout& layout, QWidget* parent = nullptr);

    // A control with its label below the name field (and any added before),
    // before the list in tab order.
    QLabel* addRow(const QString& label, QWidget* control);

    // Saving goes through the duplicate-name check on table, refusing a
    // name already there with message.
    void checkDuplicates(const QString& table, const QString& message,
                         ui::DuplicateNameCheck::Rows rows = ui::DuplicateNameCheck::Rows::OtherRows);
    ui::DuplicateNameCheck* duplicateCheck() const { return check_; }

    db::DataSource* dataSource() const { return source_; }
    db::Dataset& dataset() const;

    // The buttons' actions; errors reach the caller.
    void newRow();
    void cancel();
    void save();

    // Set by the form's owner: the new row's defaults, and what "Sair" does.
    std::function<void()> defaults;
    std::function<void()> exit;

    widgets::ScreenToolBar* ToolBar1;
    widgets::DbNavigator* DbNavigator1;
    QToolButton* ButNovo;
    QToolButton* ButCancelar;
    QToolButton* ButSalvar;
    QToolButton* ButSair;
    QLabel* LabelNome;
    widgets::DbEdit* DbEditNome;
    widgets::DbEdit* DbEditCod = nullptr; // when the register shows it
    widgets::DbGrid* DbGrid1;

private:
    db::DataSource* source_;
    QGridLayout* fields_;
    QWidget* lastField_; // the last field in tab order before the list
    ui::DuplicateNameCheck* check_ = nullptr;
};

} // namespace registers
