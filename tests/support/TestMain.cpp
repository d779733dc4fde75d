#include <QApplication>
#include <gtest/gtest.h>

// Every test program runs with a QApplication, so that data-aware code and
// screens behave as they do in the program; screens run offscreen.
int main(int argc, char** argv)
{
    // Never the keyring of the desktop the tests run on: the keyring's own
    // tests start a private one and turn it on (OSTREL_KEYRING=1).
    if (qEnvironmentVariableIsEmpty("OSTREL_KEYRING"))
        qputenv("OSTREL_KEYRING", "0");
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
