/*
 * Passes the four purchasing screen classes to the shared registry as types; a further screen
 * needs its include and a line here.
 */
#include "purchasing/PurchasingScreens.h"

#include "platform/ui/ScreenRegistry.h"
#include "purchasing/Compras.h"
#include "purchasing/ComprasCons.h"
#include "purchasing/Estoque.h"
#include "purchasing/ProdutosCons.h"

void addPurchasingScreens()
{
    ui::screens().add<TFCompras>();
    ui::screens().add<TFComprasCons>();
    ui::screens().add<TFEstoque>();
    ui::screens().add<TFProdutosCons>();
}
