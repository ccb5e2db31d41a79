#include "TestovaciDomov.h"
#include "wiring/Zapoj.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

// Every test program starts here: the program is wired, the temporary home is set up before any
// test (or any code under test) reads the environment, and a core
// application gives tests an event loop and the application's identity.
int main(int argc, char** argv) {
    kvelo::zapoj();
    kvelo::test::TestovaciDomov domov;
    QCoreApplication aplikace(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
