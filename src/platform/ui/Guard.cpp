#include "platform/ui/Guard.h"

#include "platform/db/values/Errors.h"
#include "platform/ui/Messages.h"

namespace ui {

void runGuarded(const std::function<void()>& handler)
{
    try {
        handler();
    } catch (const db::Abort&) {
        // already explained to the operator, or meant to be silent
    } catch (const db::Error& e) {
        messages().error(e.message());
    } catch (const std::exception& e) {
        messages().error(QString::fromUtf8(e.what()));
    }
}

} // namespace ui
