#include "main/Vstup.h"
#include "wiring/Zapoj.h"

int main(int argc, char** argv) {
    kvelo::zapoj();
    return kvelo::vstup(argc, argv);
}
