/*
 * Leads three change signals into obnov, which reads the whole state afresh instead of relying on
 * which signal came. It then removes the row, updates it in place or creates it, so repeated calls
 * do no harm.
 */
#include "ui/popover/LiModelPrepisu.h"

#include "app/ZverejnenyStav.h"
#include "app/modely/StahovaniModeluModel.h"
#include "ui/popover/PopoverView.h"

namespace kvelo {

LiModelPrepisu::LiModelPrepisu(StahovaniModeluModel& model, PopoverView& popover)
    : QObject(&popover), model_(model), popover_(popover) {
    connect(&model_, &StahovaniModeluModel::stavyZmeneny, this, &LiModelPrepisu::obnov);
    connect(&model_, &StahovaniModeluModel::vsePripravenoZmeneno, this, &LiModelPrepisu::obnov);
    connect(&popover.stav(), &ZverejnenyStav::serverZvukuNebeziChanged, this,
            &LiModelPrepisu::obnov);
    // The signals report only later changes, so the state at the start is read here.
    obnov();
}

void LiModelPrepisu::obnov() {
    if (model_.vsePripraveno()) {
        if (radek_) {
            // The popover deletes the row later; it is no longer ours.
            popover_.nastavRadekModelu(nullptr);
            radek_ = nullptr;
        }
        return;
    }
    if (radek_) {
        radek_->nastav(model_.souhrn());
        radek_->nastavBezServeru(popover_.stav().serverZvukuNebezi());
        return;
    }
    auto* radek = new LiRadekModelu(model_.souhrn(), [this] { model_.spust(); });
    // Set before the popover gets the row, so that it arrives with the sound server's state
    // already in it.
    radek->nastavBezServeru(popover_.stav().serverZvukuNebezi());
    radek_ = radek;
    popover_.nastavRadekModelu(radek);
}

}  // namespace kvelo
