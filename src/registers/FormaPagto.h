#pragma once

#include "platform/ui/Screen.h"

class QLabel;

namespace db {
class DataSource;
class Dataset;
} // namespace db

namespace widgets {
class DbCalcEdit;
class DbCheckBox;
class DbEdit;
class DbGrid;
class DbLookupComboBox;
class DbNavigator;
} // namespace widgets

// The payment forms (table FormaPagto), in tables of the screen's own: the
// account types, and as their detail the payment forms of the type chosen
// in "Lançamentos". Rows are edited only through the navigator (typing
// does not start editing). A new form gets the chosen type and Ativo true.
// Closing reads the shared payment-form table again, so that every other
// screen's payment-form lists show the changes.
class TFFormaPagto : public ui::Screen
{
    Q_OBJECT

public:
    explicit TFFormaPagto(QWidget* parent = nullptr);

    db::Dataset* TbContaTipo;
    db::DataSource* dsContaTipo;
    db::Dataset* TbFormaPagto;
    db::DataSource* dsFormaPagto;

    widgets::DbNavigator* DbNavigator1;
    widgets::DbLookupComboBox* DbLookupLancamentos; // chooses the account type
    widgets::DbEdit* DbEditNome;
    widgets::DbCalcEdit* DbCalcDespesa;
    widgets::DbGrid* DbGrid1;
    widgets::DbCheckBox* DbCheckAtivo;

protected:
    void closingSteps() override;
};
