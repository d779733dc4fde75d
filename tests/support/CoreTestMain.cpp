#include <QCoreApplication>
#include <gtest/gtest.h>

// The database layer's test program runs with a QCoreApplication and links
// no GUI library: it shows that the layer needs no widgets.
int main(int argc, char** argv)
{
    // Never the keyring of the desktop the tests run on: the keyring's own
    // tests start a private one and turn it on (OSTREL_KEYRING=1).
    if (qEnvironmentVariableIsEmpty("OSTREL_KEYRING"))
        qputenv("OSTREL_KEYRING", "0");
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
