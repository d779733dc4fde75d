#pragma once

#include "registers/RegisterScreen.h"

namespace widgets {
class DbLookupComboBox;
}

// The cities (table Cidade), edited through the shared TbCidade, each with
// its state chosen from the shared TbEstado. Enter moves to the next
// control; a city's name is checked against the other cities' on saving.
class TFCidade : public registers::RegisterScreen
{
    Q_OBJECT

public:
    explicit TFCidade(QWidget* parent = nullptr);

    // The state: shows Estado.Nome, stores Estado.Cod in CdEstado.
    widgets::DbLookupComboBox* DbLookupEstado;
};
