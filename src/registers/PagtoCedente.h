#pragma once

#include "platform/ui/Screen.h"

namespace widgets {
class DbCheckBox;
class DbEdit;
class DbGrid;
class DbNavigator;
} // namespace widgets

// The creditors and suppliers (table Cedente), edited through the shared
// TbCedente. New creditors are started with the navigator; the data
// module then moves the focus to the name field DbEditCedente (through
// Tab->focusCreditorName, set while this screen is open) and makes the new
// creditor active and not a supplier. Enter moves to the next control.
//
// Closing tells the screens that show suppliers (purchase, products, stock,
// where open) through the data module's suppliersChanged(), then abandons
// a pending new creditor or change.
class TFPagtoCedente : public ui::Screen
{
    Q_OBJECT

public:
    explicit TFPagtoCedente(QWidget* parent = nullptr);
    ~TFPagtoCedente() override;

    widgets::DbNavigator* DbNavigator1;
    widgets::DbEdit* DbEditCod;
    widgets::DbEdit* DbEditCedente;
    widgets::DbCheckBox* DbCheckAtivo;
    widgets::DbCheckBox* DbCheckFornecedor;
    widgets::DbEdit* DbEditContato;
    widgets::DbEdit* DbEditFone;
    widgets::DbGrid* DbGrid1;

protected:
    void closingSteps() override;

private:
    void releaseFocusRule();
};
