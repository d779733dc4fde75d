#pragma once

#include "registers/RegisterScreen.h"

// The neighbourhoods (table Bairro), edited through the shared TbBairro:
// the register pattern in full, a neighbourhood's name checked against
// the others' on saving.
class TFBairro : public registers::RegisterScreen
{
    Q_OBJECT

public:
    explicit TFBairro(QWidget* parent = nullptr);
};
