#pragma once

// The order screen opened from the main window, ready for the keyboard.
#include "registers/RegisterFixture.h"

#include "platform/widgets/DbGrid.h"
#include "sales/Pedido.h"
#include "sales/SalesScreens.h"

class PedidoScreenTest : public RegisterTest
{
protected:
    void SetUp() override
    {
        addSalesScreens();
        RegisterTest::SetUp();
    }

    TFPedido* openScreen()
    {
        screen = qobject_cast<TFPedido*>(choose("mnPedidosClientes"));
        EXPECT_NE(screen, nullptr);
        if (screen) {
            screen->activateWindow();
            screen->DBGridPedidos->setFocus(Qt::MouseFocusReason);
        }
        return screen;
    }

    TFPedido* screen = nullptr;
};
