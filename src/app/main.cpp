/*
 * Hands the command line to kvelo::vstup and exits with its result.
 */
#include "app/Vstup.h"

int main(int argc, char** argv) {
    return kvelo::vstup(argc, argv);
}
