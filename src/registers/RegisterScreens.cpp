#include "registers/RegisterScreens.h"

#include "platform/ui/ScreenRegistry.h"
#include "registers/Bairro.h"
#include "registers/Cidade.h"
#include "registers/Clientes.h"
#include "registers/Contas.h"
#include "registers/EstoqueTipo.h"
#include "registers/Fabricante.h"
#include "registers/FormaPagto.h"
#include "registers/PagtoCedente.h"
#include "registers/Produtos.h"
#include "registers/Vendedor.h"

namespace {

template <typename T>
void add()
{
    ui::screens().add(QString::fromLatin1(T::staticMetaObject.className()), [] { return new T; });
}

} // namespace

void addRegisterScreens()
{
    add<TFBairro>();
    add<TFCidade>();
    add<TFFabricante>();
    add<TFEstoqueTipo>();
    add<TFFormaPagto>();
    add<TFPagtoCedente>();
    add<TFProdutos>();
    add<TFContas>();
    add<TFClientes>();
    add<TFVendedor>();
}
