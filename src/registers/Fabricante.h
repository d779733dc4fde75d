#pragma once

#include "registers/RegisterScreen.h"

// The product manufacturers (table ProdutosFabric), edited through the
// shared TbProdutosFabric; opened from the products and stock screens.
class TFFabricante : public registers::RegisterScreen
{
    Q_OBJECT

public:
    explicit TFFabricante(QWidget* parent = nullptr);
};
