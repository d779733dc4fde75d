// The replaceable services: a stand-in is in place while it lives, stand-ins
// nest, and each service falls back to its own when the last one goes.
#include "platform/ui/Desktop.h"
#include "platform/ui/Messages.h"

#include <gtest/gtest.h>

#include <optional>

using namespace Qt::StringLiterals;

TEST(Replaceable, StandInsNestAndGiveTheServiceBack)
{
    ui::MessageService& standard = ui::messages();
    ui::ScriptedMessages outer, inner;
    {
        ui::ScopedMessageService first(outer);
        ui::messages().warning(u"um"_s);
        {
            ui::ScopedMessageService second(inner);
            ui::messages().warning(u"dois"_s);
        }
        ui::messages().warning(u"três"_s);
    }
    EXPECT_EQ(outer.texts(), (QStringList{u"um"_s, u"três"_s}));
    EXPECT_EQ(inner.texts(), QStringList{u"dois"_s});
    EXPECT_EQ(&ui::messages(), &standard);

    // Each service has its own place: replacing one leaves the others.
    ui::DesktopService& desktop = ui::desktop();
    EXPECT_NE(dynamic_cast<ui::SystemDesktop*>(&desktop), nullptr);
    ui::RecordingDesktop recording;
    std::optional<ui::ScopedDesktopService> scoped(std::in_place, recording);
    ui::desktop().startCalculator();
    EXPECT_EQ(recording.calculators, 1);
    EXPECT_EQ(&ui::messages(), &standard);
    scoped.reset();
    EXPECT_EQ(&ui::desktop(), &desktop);
}
