// Tests of the program's image lists.
#include "platform/ui/ImageLists.h"

#include <QImage>

#include <gtest/gtest.h>

namespace {

using ui::ImageList;
using ui::ImageLists;

// QPixmap has no equality operator, so the tests compare QImages. Both sides go through one pixel
// format first, because images in different formats could compare unequal with the same picture in
// them.
QImage imageOf(const QPixmap& pixmap)
{
    return pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
}

TEST(ImageListsTest, EveryListHasItsSizeAndEveryIndexAnImage)
{
    const ImageLists& lists = ImageLists::instance();
    struct Case
    {
        const char* name;
        const ImageList& list;
        int size;
        int count;
    };
    // The counts are exact, so adding an image to a list or removing one means changing its number
    // here. The enabled and disabled lists share the count 93, which lets the tests below pair
    // them index by index.
    const Case cases[] = {
        {"Image16", lists.Image16, 16, 136},
        {"Image24Click", lists.Image24Click, 24, 93},
        {"Image24Disab", lists.Image24Disab, 24, 93},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.list.size(), c.size);
        EXPECT_EQ(c.list.count(), c.count);
        for (int i = 0; i < c.list.count(); ++i) {
            const QPixmap pixmap = c.list.pixmap(i);
            // An assertion here, not an expectation: with a null pixmap the size check below would
            // only repeat the failure.
            ASSERT_FALSE(pixmap.isNull()) << "index " << i;
            EXPECT_EQ(pixmap.size(), QSize(c.size, c.size)) << "index " << i;
        }
        // Valid indexes run from 0 to count - 1. The neighbours on both sides, -1 and for Image16
        // 136, must give a null pixmap.
        EXPECT_TRUE(c.list.pixmap(-1).isNull());
        EXPECT_TRUE(c.list.pixmap(c.count).isNull());
    }
}

// The indexes the menus and toolbars use show images of their own, not the
// neutral image of the unused indexes.
TEST(ImageListsTest, UsedIndexesHaveTheirOwnImages)
{
    const ImageLists& lists = ImageLists::instance();
    struct Case
    {
        const char* name;
        const ImageList& list;
        QList<int> used;
        int unused;
    };
    // Each case names one unused index, whose picture is the reference that the used ones must
    // differ from.
    const Case cases[] = {
        {"Image16", lists.Image16,
         {93, 96, 69, 0, 35, 20, 127, 51, 24, 1, 52, 73, 135, 58, 49, 94, 26, 4, 104, 108, 102, 117, 106, 36, 120, 9, 129},
         2},
        {"Image24Click", lists.Image24Click, {1, 23, 6, 77, 2, 89, 56, 25, 92, 88, 91, 19, 78, 74, 79}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QImage neutral = imageOf(c.list.pixmap(c.unused));
        for (int i : c.used)
            EXPECT_NE(imageOf(c.list.pixmap(i)), neutral) << "index " << i;
    }
    // Different meanings, different images.
    EXPECT_NE(imageOf(lists.Image24Click.pixmap(1)), imageOf(lists.Image24Click.pixmap(6)));
    EXPECT_NE(imageOf(lists.Image16.pixmap(24)), imageOf(lists.Image16.pixmap(52)));
}

TEST(ImageListsTest, DisabledImagesAreGreyAndLighterVersionsOfTheEnabledOnes)
{
    const ImageLists& lists = ImageLists::instance();
    for (int i = 0; i < lists.Image24Click.count(); ++i) {
        SCOPED_TRACE(i);
        const QImage enabled = imageOf(lists.Image24Click.pixmap(i));
        const QImage disabled = imageOf(lists.Image24Disab.pixmap(i));
        ASSERT_NE(enabled, disabled);
        int enabledAlpha = 0, disabledAlpha = 0;
        for (int y = 0; y < 24; ++y) {
            for (int x = 0; x < 24; ++x) {
                const QRgb d = disabled.pixel(x, y);
                // A fully transparent pixel shows no colour, so only visible pixels have to be
                // grey, with red, green and blue equal.
                if (qAlpha(d) > 0) {
                    ASSERT_EQ(qRed(d), qGreen(d));
                    ASSERT_EQ(qGreen(d), qBlue(d));
                }
                enabledAlpha += qAlpha(enabled.pixel(x, y));
                disabledAlpha += qAlpha(d);
            }
        }
        // Lighter is measured as less opacity in total: the alpha of all 24 x 24 pixels, summed
        // for each image.
        EXPECT_LT(disabledAlpha, enabledAlpha);
    }
}

TEST(ImageListsTest, IconsTakeTheirStatesFromTheLists)
{
    const ImageLists& lists = ImageLists::instance();
    // A sample of indexes is enough here, as the tests above go through the lists themselves.
    for (int i : {1, 6, 23, 50}) {
        SCOPED_TRACE(i);
        const QIcon toolbar = ui::toolbarIcon(i);
        EXPECT_EQ(imageOf(toolbar.pixmap(24, QIcon::Normal)), imageOf(lists.Image24Click.pixmap(i)));
        EXPECT_EQ(imageOf(toolbar.pixmap(24, QIcon::Disabled)), imageOf(lists.Image24Disab.pixmap(i)));
        EXPECT_EQ(imageOf(ui::menuIcon(i).pixmap(16)), imageOf(lists.Image16.pixmap(i)));
    }
}

} // namespace
