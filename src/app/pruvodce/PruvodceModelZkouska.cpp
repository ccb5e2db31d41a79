#include "app/pruvodce/PruvodceModel.h"
#include "wizard/PruvodceOhlas.h"
#include "wizard/PruvodceText.h"

#include <QPointer>

// The test recording on the model's side: its phase, the service's events,
// the 30-second stop and the findings.
namespace kvelo {

using Faze = PruvodceFazeNahravky::Druh;
using Nalez = ZkusebniSchuzka::Nalez;

void PruvodceModel::nahrat() {
    // Without a sound server nothing would record: the step offers to look
    // for one again instead.
    if (faze_.druh == Faze::nahrava || serverZvuku_ == PruvodceServerZvuku::nebezi) {
        return;
    }
    urovne_.vynuluj();
    vysledek_.reset();
    nalezy_.clear();
    overeno_ = {};
    vzorky_.clear();
    startCekaNaPovoleni_ = false;
    ukazka_ = sluzby_.nahravka->ukazka();
    vystupZtlumeny_ = sluzby_.nahravka->vystupZtlumeny();
    nastavFazi(PruvodceFazeNahravky::nahrava());
    sluzby_.nahravka->zacni([m = QPointer(this)](const UdalostZkusebniNahravky& u) {
        if (m) {
            m->udalost(u);
        }
    });
}

void PruvodceModel::udalost(const UdalostZkusebniNahravky& u) {
    if (const auto* uroven = std::get_if<UdalostZkusebniNahravky::Uroven>(&u.druh)) {
        if (faze_.druh != Faze::nahrava) {
            return;
        }
        startCekaNaPovoleni_ = false;
        urovne_.nastavCas(uroven->cas);
        urovne_.pridejJa(uroven->ja);
        urovne_.pridejOstatni(uroven->ostatni);
        // A longer recording's later samples are not needed to judge it.
        if (vzorky_.size() < ZkusebniSchuzka::maxVzorku) {
            vzorky_.append({uroven->cas, uroven->ja, uroven->ostatni});
        }
        emit zmena();
        if (uroven->cas >= maxDelkaZkusebni) {
            zastavZkousku();
        }
    } else if (std::holds_alternative<UdalostZkusebniNahravky::CekaNaPovoleni>(u.druh)) {
        // The service repeats it on every tick while the prompt is open.
        if (faze_.druh != Faze::nahrava || startCekaNaPovoleni_) {
            return;
        }
        startCekaNaPovoleni_ = true;
        emit zmena();
        PruvodceOhlas::oznam(PruvodceText::zkusebniCekaNaPovoleni());
    } else if (const auto* p = std::get_if<UdalostZkusebniNahravky::Prepisuje>(&u.druh)) {
        // The service ended the recording on its own.
        if (faze_.druh == Faze::nahrava) {
            vyhodnotZkousku();
        }
        startCekaNaPovoleni_ = false;
        nastavFazi(PruvodceFazeNahravky::prepisuje(p->postup));
    } else if (const auto* h = std::get_if<UdalostZkusebniNahravky::Hotovo>(&u.druh)) {
        vysledek_ = h->vysledek;
        nastavFazi(PruvodceFazeNahravky::hotovo());
    } else if (const auto* ch = std::get_if<UdalostZkusebniNahravky::Chyba>(&u.druh)) {
        startCekaNaPovoleni_ = false;
        // A recording that found no sound server failed for that reason,
        // whatever the service guessed.
        nastavServer(sluzby_.opravneni->serverZvuku());
        nastavFazi(PruvodceFazeNahravky::selhala(serverZvuku_ == PruvodceServerZvuku::nebezi
                                                     ? PruvodceText::serverNebeziPoznamka()
                                                     : ch->veta));
    }
}

void PruvodceModel::vyhodnotZkousku() {
    nalezy_ = ZkusebniSchuzka::vyhodnot(vzorky_, ukazka_);
    overeno_ = ZkusebniSchuzka::overeno(vzorky_, ukazka_);
}

void PruvodceModel::zastavZkousku() {
    if (faze_.druh != Faze::nahrava) {
        return;
    }
    // Findings are known as soon as transcription starts.
    vyhodnotZkousku();
    nastavFazi(PruvodceFazeNahravky::prepisuje(std::nullopt));
    sluzby_.nahravka->zastavAPrepis();
}

void PruvodceModel::nastavFazi(const PruvodceFazeNahravky& faze) {
    const PruvodceFazeNahravky predchozi = std::exchange(faze_, faze);
    emit zmena();
    ohlasFazi(predchozi);
}

QString PruvodceModel::textNalezu(Nalez nalez) const {
    switch (nalez) {
        case Nalez::ostatniMlci:
            return PruvodceText::nalezOstatniMlci();
        case Nalez::prosakovani:
            return PruvodceText::nalezProsakovani();
        case Nalez::jaMlci:
            // Without the microphone the silence needs no other explanation.
            return mikrofon_ == PruvodcePovoleni::povoleno ? PruvodceText::nalezJaMlci()
                                                           : PruvodceText::nalezJaMlciBezPovoleni();
    }
    return {};
}

std::optional<QString> PruvodceModel::vetaVPoradku() const {
    if (overeno_.ja && overeno_.ostatni) {
        return PruvodceText::nalezVPoradku();
    }
    if (overeno_.ja) {
        return PruvodceText::nalezVPoradkuJenJa();
    }
    return std::nullopt;
}

std::optional<PruvodceModel::Oprava> PruvodceModel::opravaNalezu(Nalez nalez) const {
    if (nalez == Nalez::ostatniMlci) {
        return Oprava{PruvodceText::nalezOpravitZvuk(), PruvodceKrok::zvukOstatnich};
    }
    // Leakage has no fix here, and a silent microphone that is allowed is
    // fixed in the system's sound settings, as its sentence says.
    if (nalez == Nalez::jaMlci && mikrofon_ != PruvodcePovoleni::povoleno) {
        return Oprava{PruvodceText::nalezOpravitMikrofon(), PruvodceKrok::mikrofon};
    }
    return std::nullopt;
}

PruvodceModel::FazeSchuzky PruvodceModel::fazeSchuzky(
    double cas, const std::optional<PruvodceUkazkaSchuzky>& ukazka) {
    if (!ukazka || ukazka->delka <= 0) {
        return FazeSchuzky::tedTy;
    }
    if (cas < ukazka->zacatek) {
        return FazeSchuzky::predUkazkou;
    }
    return cas < ukazka->konec() ? FazeSchuzky::ukazkaHraje : FazeSchuzky::tedTy;
}

PruvodceModel::FazeSchuzky PruvodceModel::faziSchuzky() const {
    return fazeSchuzky(urovne_.cas(), ukazka_);
}

QString PruvodceModel::veta(FazeSchuzky faze) {
    return faze == FazeSchuzky::tedTy ? PruvodceText::vetaSchuzkaTedTy()
                                      : PruvodceText::vetaSchuzkaPosloucham();
}

}  // namespace kvelo
