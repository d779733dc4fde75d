/*
 * Hands the three agenda screen types to the shared registry, one template call per class.
 */
#include "agenda/AgendaScreens.h"

#include "agenda/ConsTarefaPgto.h"
#include "agenda/Contatos.h"
#include "agenda/Tarefas.h"
#include "platform/ui/ScreenRegistry.h"

void addAgendaScreens()
{
    ui::screens().add<TFTarefas>();
    ui::screens().add<TFConsTarefaPgto>();
    ui::screens().add<TFContatos>();
}
