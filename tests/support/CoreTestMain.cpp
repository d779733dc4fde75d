#include <QCoreApplication>
#include <gtest/gtest.h>

// The database layer's test program runs with a QCoreApplication and links
// no GUI library: it shows that the layer needs no widgets.
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
