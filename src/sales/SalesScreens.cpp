/*
 * Registers the four sales screen types; a further sales screen needs its own line and include
 * here.
 */
#include "sales/SalesScreens.h"

#include "platform/ui/ScreenRegistry.h"
#include "sales/CaixaReceb.h"
#include "sales/Pedido.h"
#include "sales/PedidoConsulta.h"
#include "sales/ResumoVendas.h"

void addSalesScreens()
{
    ui::screens().add<TFCaixaReceb>();
    ui::screens().add<TFPedido>();
    ui::screens().add<TFPedidoConsulta>();
    ui::screens().add<TFResumoVendas>();
}
