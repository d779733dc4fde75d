#pragma once

#include "registers/RegisterScreen.h"

// The product types (table ProdutosTipo), edited through the shared
// TbProdutoTipo; opened from the products and stock screens. Saving posts
// at once: any name is taken.
class TFEstoqueTipo : public registers::RegisterScreen
{
    Q_OBJECT

public:
    explicit TFEstoqueTipo(QWidget* parent = nullptr);
};
