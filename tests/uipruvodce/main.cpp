#include "TestovaciProgram.h"

#include <QApplication>

// Views need a widget application; the temporary home comes first, as in
// every test program.
int main(int argc, char** argv) {
    return kvelo::test::spustTestyPohledu<QApplication>(argc, argv);
}
