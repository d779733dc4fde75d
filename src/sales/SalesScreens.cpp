#include "sales/SalesScreens.h"

#include "platform/ui/ScreenRegistry.h"
#include "sales/CaixaReceb.h"
#include "sales/Pedido.h"

void addSalesScreens()
{
    ui::screens().add<TFCaixaReceb>();
    ui::screens().add<TFPedido>();
}
