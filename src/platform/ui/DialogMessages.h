#pragma once

#include "platform/ui/Messages.h"

namespace ui {

// Standard message boxes, with Qt's Brazilian Portuguese buttons.
class DialogMessages : public MessageService
{
public:
    void information(const QString& text) override;
    void warning(const QString& text) override;
    void error(const QString& text) override;
    bool question(const QString& text) override;
    bool confirm(const QString& text) override;
};

} // namespace ui
