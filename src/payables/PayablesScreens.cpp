/*
 * Registers each payables screen by its type, one call per screen; another screen needs both its
 * header included here and its own add call to be registered.
 */
#include "payables/PayablesScreens.h"

#include "payables/PagtoAlterar.h"
#include "payables/PagtoBaixa.h"
#include "payables/PagtoParcelas.h"
#include "payables/PagtoPesConta.h"
#include "payables/PagtoPesq.h"
#include "payables/PagtoPesqCedente.h"
#include "platform/ui/ScreenRegistry.h"

void addPayablesScreens()
{
    ui::screens().add<TFPagtoParcelas>();
    ui::screens().add<TFPagtoBaixa>();
    ui::screens().add<TFPagtoAlterar>();
    ui::screens().add<TFPgtoPesq>();
    ui::screens().add<TFPagtoPesConta>();
    ui::screens().add<TFPagtoPesqFornec>();
}
