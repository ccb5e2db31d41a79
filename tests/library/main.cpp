#include "TestovaciProgram.h"

#include <QGuiApplication>

// The player needs a GUI application; the temporary home comes first, as in
// every test program.
int main(int argc, char** argv) {
    return kvelo::test::spustTestyPohledu<QGuiApplication>(argc, argv);
}
