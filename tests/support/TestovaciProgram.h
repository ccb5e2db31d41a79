#pragma once

#include "TestovaciDomov.h"
#include "koren/Zapoj.h"

#include <QCoreApplication>
#include <QEvent>

#include <gtest/gtest.h>

#include <cstdio>

namespace kvelo::test {

// The start of every test program: the program is wired (wholly, or with
// zapojKnihovnu only the store), the temporary home is set up before any test
// (or any code under test) reads the environment, and the application object
// (a core application, or a widget application for views) gives tests an
// event loop and the application's identity.
template <class Aplikace>
int spustTesty(int argc, char** argv, void (*zapojeni)() = zapoj) {
    zapojeni();
    TestovaciDomov domov;
    Aplikace aplikace(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    // gtest moves its seed on once a shuffled run has ended: the seed that
    // gave this order is the one the run started with.
    static int seminko = 0;
    struct SeminkoBehu : ::testing::EmptyTestEventListener {
        void OnTestIterationStart(const ::testing::UnitTest& testy, int) override {
            seminko = testy.random_seed();
        }
    };
    ::testing::UnitTest::GetInstance()->listeners().Append(new SeminkoBehu);
    const int vysledek = RUN_ALL_TESTS();
    // CTest runs the tests in a random order and briefly, which leaves out
    // gtest's own note of the seed: a failure that depends on the order is
    // repeated with it.
    if (vysledek != 0 && ::testing::GTEST_FLAG(shuffle)) {
        std::fprintf(stderr, "The order was --gtest_random_seed=%d\n", seminko);
    }
    return vysledek;
}

// Each test of views starts once the windows that the tests before it left
// behind are gone and the window system has said so. A window deleted late,
// or its news of the focus arriving late, turns the application inactive in
// the middle of the next test, and Qt then closes every open popup: that
// test's popover would close behind its back.
class ZbytkyOkenPredTestem : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
};

// The start of a test program of views: a widget application (Aplikace is
// QApplication), on the offscreen platform unless the caller chose one, also
// when the test list is gathered at build time without a display.
template <class Aplikace>
int spustTestyPohledu(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    ::testing::UnitTest::GetInstance()->listeners().Append(new ZbytkyOkenPredTestem);
    return spustTesty<Aplikace>(argc, argv);
}

}  // namespace kvelo::test
