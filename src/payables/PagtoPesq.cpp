/*
 * Sets up the agenda on the shared DueListScreen and opens TbOstrel for it.
 */
#include "payables/PagtoPesq.h"

#include "data/Dados.h"
#include "platform/ui/Screen.h"

using namespace Qt::StringLiterals;

TFPgtoPesq::TFPgtoPesq(QWidget* parent)
    : payables::DueListScreen(u"Consulta Agenda de Pagamentos"_s, true, parent)
{
    openData({Tab->TbOstrel});
}
