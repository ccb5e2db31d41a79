/*
 * Passes the two answers straight to the recording's safeguards and keeps no state of its own.
 */
#include "app/panely/DotazModel.h"

#include "app/HlidaniNahravky.h"

namespace kvelo {

DotazModel::DotazModel(const ZverejnenyStav& stav, HlidaniNahravky& hlidani)
    : stav_(stav), hlidani_(hlidani) {}

void DotazModel::nahravatDal() {
    hlidani_.odpovedNahravatDal();
}

void DotazModel::zastavit() {
    hlidani_.odpovedZastavit();
}

}  // namespace kvelo
