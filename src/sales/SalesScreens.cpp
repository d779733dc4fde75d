#include "sales/SalesScreens.h"

#include "platform/ui/ScreenRegistry.h"

void addSalesScreens()
{
}
