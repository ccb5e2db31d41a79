#include "app/KontrolaPovoleniBeh.h"

#include "app/OknaAplikace.h"
#include "app/OvladacUpozorneni.h"
#include "app/ZverejnenyStav.h"
#include "core/Identita.h"
#include "core/Log.h"
#include "core/MigraceNastaveni.h"
#include "core/Nastaveni.h"
#include "core/PravidlaVlaken.h"
#include "wizard/PruvodceInstalace.h"

#include <QTimer>

#include <memory>
#include <optional>
#include <utility>

namespace kvelo::KontrolaPovoleni {

namespace {

constexpr int odstupKontrolMs = 5000;

struct Beh {
    // What the checks publish (nastavStav()).
    ZverejnenyStav* zverejneny = nullptr;
    bool stavajici = false;
    bool poMigraci = false;
    std::unique_ptr<QTimer> casovac;
    bool oznameno = false;
    // A question to the sound server is out; what the published state says
    // stays until its answer.
    bool ptaSe = false;
    // A check came while it was out: one more question follows its answer,
    // with the window allowed when any of the checks allowed it.
    std::optional<bool> dalsi;
};

Beh& beh() {
    static Beh b;
    return b;
}

QString nazevOpravneni(PruvodceOpravneni o) {
    return o == PruvodceOpravneni::mikrofon ? QStringLiteral("mikrofon")
                                            : QStringLiteral("zvuk počítače");
}

// Tells the user what the state read says; only with `otevritOkno` may it
// open the permission window.
void oznamStav(const Stav& stav, bool otevritOkno) {
    UlozeneNastaveni u = Nastaveni::ulozene();
    const bool dokoncen = u.cti(PolozkyNastaveni::pruvodce::dokoncen) == true;
    const bool zavren = u.cti(PolozkyNastaveni::pruvodce::automatickyOtevren).value_or(0) > 0 &&
                        !pruvodceOtevreny();
    const auto vyzva = vyhodnot(stav, beh().stavajici, dokoncen, beh().poMigraci, zavren);
    ZverejnenyStav& zverejneny = *beh().zverejneny;
    zverejneny.setServerZvukuNebezi(stav.serverNebezi);
    if (vyzva) {
        if (zverejneny.chybiPovoleni() != vyzva->kratce) {
            zverejneny.setChybiPovoleni(vyzva->kratce);
        }
        if (beh().oznameno) {
            return;
        }
        beh().oznameno = true;
        if (vyzva->jenLista) {
            log(vyzva->serverNebezi
                    ? QStringLiteral("Povolení: zvukový server neběží, upozorňuji v liště")
                    : QStringLiteral("Povolení: průvodce je zavřený bez dokončení a povolení "
                                     "chybí, upozorňuji v liště"));
            return;
        }
        QStringList nazvy;
        for (PruvodceOpravneni o : vyzva->chybi) {
            nazvy << nazevOpravneni(o);
        }
        log(vyzva->serverNebezi
                ? QStringLiteral("Povolení: zvukový server neběží, upozorňuji uživatele")
                : QStringLiteral("Povolení: chybí ") + nazvy.join(QStringLiteral(" a ")) +
                      QStringLiteral(" (mikrofon ") + text(stav.mikrofon) +
                      QStringLiteral(", zvuk ") +
                      (stav.zvuk ? text(*stav.zvuk) : QStringLiteral("nelze zjistit")) +
                      QStringLiteral("), vyzývám uživatele"));
        OvladacUpozorneni::oznam(vyzva->titulek, vyzva->text, std::nullopt, false);
        // The answer may come after the user has opened the popover, which
        // tells the same and offers the window itself: a window taking the
        // focus now would close it under the user's click. Without a sound
        // server nothing was refused, and the window would say so.
        OknaAplikace& okna = oknaAplikace("KontrolaPovoleni::zkontroluj");
        if (otevritOkno && !vyzva->serverNebezi && !okna.popoverJeVidet()) {
            okna.otevriPovoleni(beh().poMigraci);
        }
        return;
    }
    if (zverejneny.chybiPovoleni()) {
        zverejneny.setChybiPovoleni(std::nullopt);
    }
    if (beh().oznameno) {
        log(QStringLiteral("Povolení: vše potřebné je povolené"));
    }
    beh().oznameno = false;
    if (MigraceNastaveni::probehla() && stav.chybi().isEmpty() &&
        u.cti(PolozkyNastaveni::povoleniPoMigraciPotvrzena) != true) {
        u.zapis(PolozkyNastaveni::povoleniPoMigraciPotvrzena, true);
    }
}

// Asks the sound server off the main thread; the answer is judged on it.
void zeptejSe(bool otevritOkno) {
    beh().ptaSe = true;
    zjisti([otevritOkno](const Stav& stav) {
        Beh& b = beh();
        b.ptaSe = false;
        oznamStav(stav, otevritOkno);
        if (const std::optional<bool> dalsi = std::exchange(b.dalsi, std::nullopt)) {
            zeptejSe(*dalsi);
        }
    });
}

}  // namespace

void zkontroluj(bool otevritOkno) {
    KVELO_JEN_HLAVNI_VLAKNO();
    if (Identita::ostryProvoz()) {
        obnovOznameni();
    }
    Beh& b = beh();
    if (b.ptaSe) {
        b.dalsi = b.dalsi.value_or(false) || otevritOkno;
        return;
    }
    zeptejSe(otevritOkno);
}

void zkontrolujZnovu() {
    KVELO_JEN_HLAVNI_VLAKNO();
    if (beh().casovac) {
        zkontroluj(false);
    }
}

void nastavStav(ZverejnenyStav& stav) {
    beh().zverejneny = &stav;
}

void priStartu(bool stavajici) {
    KVELO_JEN_HLAVNI_VLAKNO();
    beh().stavajici = stavajici;
    beh().poMigraci = poMigraci();
    if (Identita::ostryProvoz()) {
        obnovOznameni();
    }
    zkontroluj(true);
    beh().casovac = std::make_unique<QTimer>();
    QObject::connect(beh().casovac.get(), &QTimer::timeout, [] { zkontroluj(false); });
    beh().casovac->start(odstupKontrolMs);
}

}  // namespace kvelo::KontrolaPovoleni
