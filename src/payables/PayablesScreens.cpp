#include "payables/PayablesScreens.h"

#include "payables/PagtoAlterar.h"
#include "payables/PagtoBaixa.h"
#include "payables/PagtoParcelas.h"
#include "platform/ui/ScreenRegistry.h"

void addPayablesScreens()
{
    ui::screens().add<TFPagtoParcelas>();
    ui::screens().add<TFPagtoBaixa>();
    ui::screens().add<TFPagtoAlterar>();
}
