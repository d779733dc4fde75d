// The edit mask of the data layer on a real line edit: the database layer's
// own tests run without a GUI application, so this one lives with the
// widgets.

#include "platform/db/values/Formats.h"
#include "support/Printers.h"

#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

using namespace db;

namespace {

QDateTime at(int y, int mo, int d, int h = 0, int mi = 0, int s = 0)
{
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s));
}

const QString DateTimeMask = QStringLiteral("!99/99/0000 90:00;1;_");

// The converted mask on a real edit: what is typed and what is shown read
// back as the same date-time.
TEST(FormatsMask, WorksOnLineEdit)
{
    const EditMask mask = parseEditMask(DateTimeMask);
    QLineEdit edit;
    edit.setInputMask(qtInputMask(mask));
    EXPECT_TRUE(isBlankMaskedText(mask, edit.text()));
    EXPECT_EQ(edit.displayText(), maskedDisplayText(mask, QDateTime()));

    QTest::keyClicks(&edit, QStringLiteral("201220261430"));
    EXPECT_EQ(edit.displayText(), "20/12/2026 14:30");
    EXPECT_TRUE(edit.hasAcceptableInput());
    EXPECT_EQ(parseMaskedDateTime(edit.text()), at(2026, 12, 20, 14, 30));

    edit.setText(maskedDisplayText(mask, at(2026, 12, 20)));
    EXPECT_EQ(edit.displayText(), "20/12/2026 00:00");
    EXPECT_FALSE(isBlankMaskedText(mask, edit.text()));
    EXPECT_EQ(parseMaskedDateTime(edit.text()), at(2026, 12, 20));
    EXPECT_EQ(parseMaskedDateTime(edit.displayText()), at(2026, 12, 20));
}

} // namespace
