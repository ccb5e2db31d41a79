/*
 * Hands the run to spustTesty with QCoreApplication and kvelo::zapojKnihovnu.
 */
#include "TestovaciProgram.h"

#include <QCoreApplication>

int main(int argc, char** argv) {
    return kvelo::test::spustTesty<QCoreApplication>(argc, argv, kvelo::zapojKnihovnu);
}
