/*
 * Adds eleven register screen classes, one template call each, to the holder that ui::screens()
 * returns; each class comes from its own header, so another screen needs both an include and an
 * add line here.
 */
#include "registers/RegisterScreens.h"

#include "platform/ui/ScreenRegistry.h"
#include "registers/Bairro.h"
#include "registers/Cidade.h"
#include "registers/Clientes.h"
#include "registers/Contas.h"
#include "registers/Empresa.h"
#include "registers/EstoqueTipo.h"
#include "registers/Fabricante.h"
#include "registers/FormaPagto.h"
#include "registers/PagtoCedente.h"
#include "registers/Produtos.h"
#include "registers/Vendedor.h"

void addRegisterScreens()
{
    ui::screens().add<TFBairro>();
    ui::screens().add<TFCidade>();
    ui::screens().add<TFFabricante>();
    ui::screens().add<TFEstoqueTipo>();
    ui::screens().add<TFFormaPagto>();
    ui::screens().add<TFPagtoCedente>();
    ui::screens().add<TFProdutos>();
    ui::screens().add<TFContas>();
    ui::screens().add<TFClientes>();
    ui::screens().add<TFVendedor>();
    ui::screens().add<TFEmpresa>();
}
