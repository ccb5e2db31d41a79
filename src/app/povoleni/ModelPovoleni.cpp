/*
 * Holds the permission state behind the permission window and signals when it changes. A timer
 * rereads the state while the window is watched, and the user's requests reread it at once; both
 * paths store the new state before emitting zmeneno, so a slot that calls stav() sees the current
 * values. A capture request and a timed change also run the application-wide check afterwards. The
 * preview flag stops the timer and the requests at their entry.
 */
#include "app/povoleni/ModelPovoleni.h"

#include "app/KontrolaPovoleniBeh.h"
#include "app/OvladacUpozorneni.h"
#include "core/NastaveniSystemu.h"

#include <QPointer>

namespace kvelo {

namespace {

// While the window shows, the state is read again this often.
constexpr int odstupCteniMs = 1000;

}  // namespace

ModelPovoleni::ModelPovoleni(KontrolaPovoleni::Stav stav, bool poMigraci, bool nahled,
                             QObject* rodic)
    : QObject(rodic), stav_(std::move(stav)), poMigraci_(poMigraci), nahled_(nahled) {
    casovac_.setInterval(odstupCteniMs);
    connect(&casovac_, &QTimer::timeout, this, [this] { nactiZnovu(true); });
}

ModelPovoleni::ModelPovoleni(bool poMigraci, QObject* rodic)
    : ModelPovoleni(KontrolaPovoleni::aktualni(), poMigraci, false, rodic) {}

void ModelPovoleni::sleduj() {
    // Starting a running QTimer would restart its interval, so repeated calls leave it alone and
    // the next reading is not put off.
    if (nahled_ || casovac_.isActive()) {
        return;
    }
    casovac_.start();
}

void ModelPovoleni::prestan() {
    casovac_.stop();
}

void ModelPovoleni::nactiZnovu(bool kontrola) {
    KontrolaPovoleni::Stav novy = KontrolaPovoleni::aktualni();
    novy.oznameni = KontrolaPovoleni::aktualni().oznameni;
    // Without this comparison the window would be told of a change, and the application check
    // would run, every second.
    if (novy == stav_) {
        return;
    }
    stav_ = novy;
    emit zmeneno();
    if (kontrola) {
        KontrolaPovoleni::zkontroluj(false);
    }
}

void ModelPovoleni::povol(PruvodceOpravneni opravneni) {
    if (nahled_) {
        return;
    }
    if (opravneni == PruvodceOpravneni::mikrofon) {
        // The desktop asks nothing itself: the sound server's answer is the
        // permission, so asking is reading it again.
        if (stav_.mikrofon == PruvodcePovoleni::zamitnuto) {
            otevriNastaveni(opravneni);
            return;
        }
    } else {
        // The first request for sound sets zvukUzZadan_ and rereads the state; any later one, or a
        // denied state, goes to the settings instead. The flag is not reset during the model's
        // life.
        const bool zamitnuto = stav_.zvuk == PruvodcePovoleni::zamitnuto;
        if (zamitnuto || zvukUzZadan_) {
            otevriNastaveni(opravneni);
            return;
        }
        zvukUzZadan_ = true;
        emit zmeneno();
    }
    stav_ = KontrolaPovoleni::aktualni();
    emit zmeneno();
    KontrolaPovoleni::zkontroluj(false);
}

void ModelPovoleni::otevriNastaveni(PruvodceOpravneni opravneni) {
    if (nahled_) {
        return;
    }
    OvladacUpozorneni::otevriNastaveni(opravneni == PruvodceOpravneni::mikrofon
                                           ? NastaveniSystemu::mikrofon
                                           : NastaveniSystemu::zvukPocitace);
}

void ModelPovoleni::povolOznameni() {
    if (nahled_) {
        return;
    }
    if (stav_.oznameni == PruvodcePovoleni::zamitnuto) {
        OvladacUpozorneni::otevriNastaveni(NastaveniSystemu::oznameni);
        return;
    }
    // The refresh may finish after the window and its model are gone, so the callback holds a
    // guarded pointer and does nothing once it is null.
    QPointer<ModelPovoleni> ja(this);
    KontrolaPovoleni::obnovOznameni([ja] {
        if (ja) {
            ja->stav_ = KontrolaPovoleni::aktualni();
            emit ja->zmeneno();
        }
    });
}

}  // namespace kvelo
