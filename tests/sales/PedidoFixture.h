#pragma once

// The order screen opened from the main window, ready for the keyboard.
#include "support/ProgramFixture.h"

#include "platform/widgets/DbGrid.h"
#include "sales/Pedido.h"

class PedidoScreenTest : public ProgramTest
{
protected:
    TFPedido* openScreen()
    {
        screen = openFromMenu<TFPedido>("mnPedidosClientes");
        if (screen) {
            screen->activateWindow();
            screen->DBGridPedidos->setFocus(Qt::MouseFocusReason);
        }
        return screen;
    }

    TFPedido* screen = nullptr;
};
