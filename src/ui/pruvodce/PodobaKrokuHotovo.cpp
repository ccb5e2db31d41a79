/*
 * Takes a snapshot of the wizard's model for the done step and words its browser and notifications
 * rows. podobaKrokuHotovo copies the values in one go, and the text methods then work from that
 * copy without asking the model again.
 */
#include "ui/pruvodce/PodobaKrokuHotovo.h"

#include "app/pruvodce/PruvodceModel.h"

#include <QStringList>

namespace kvelo {

namespace {

using Stav = PruvodceProhlizec::Stav;

// Keeps the list's order. No match gives an empty string, which popisKaret uses as its test for no
// running browser.
QString nazvy(const QList<PruvodceProhlizec>& prohlizece, Stav stav) {
    QStringList vybrane;
    for (const PruvodceProhlizec& p : prohlizece) {
        if (p.stav == stav) {
            vybrane.append(p.nazev);
        }
    }
    return vybrane.join(QStringLiteral(", "));
}

}  // namespace

// The order decides: a refusal wins over everything, and running browsers are named only while
// reading still remains to be allowed.
QString PodobaKrokuHotovo::popisKaret() const {
    if (cteniKaretZamitnuto) {
        return PruvodceText::hotovoKartyZamitnuto(nazvy(prohlizece, Stav::zamitnuto));
    }
    if (!cteniKaretZbyva) {
        return PruvodceText::hotovoKartyPovoleno();
    }
    if (const QString nebezi = nazvy(prohlizece, Stav::nebezi); !nebezi.isEmpty()) {
        return PruvodceText::hotovoKartyNebezi(nebezi);
    }
    return PruvodceText::hotovoKartyPopis();
}

std::optional<QString> PodobaKrokuHotovo::popisRadkuKaret() const {
    const QString popis = popisKaret();
    // The row's badge already says that reading is allowed.
    if (kompaktni() && (popis == PruvodceText::hotovoKartyPopis() ||
                        popis == PruvodceText::hotovoKartyPovoleno())) {
        return std::nullopt;
    }
    return popis;
}

std::optional<QString> PodobaKrokuHotovo::popisRadkuOznameni() const {
    // A state without a value does not equal the refusal and gets the general treatment below.
    if (oznameni == PruvodcePovoleni::zamitnuto) {
        return PruvodceText::hotovoOznameniZakazana();
    }
    if (kompaktni()) {
        return std::nullopt;
    }
    return PruvodceText::hotovoOznameniPopis();
}

PodobaKrokuHotovo podobaKrokuHotovo(const PruvodceModel& m) {
    PodobaKrokuHotovo p;
    p.popis = m.popisHotovo();
    p.chybejici = m.chybejici();
    p.serverNebezi = m.serverZvuku() == PruvodceServerZvuku::nebezi;
    p.modelPripraven = m.stavModelu().pripraven();
    p.modelSeStahuje = m.stavModelu().druh == PruvodceStavModelu::Druh::stahuje;
    p.popisSlozky = m.popisSlozky();
    p.slozkuJdeZmenit = m.slozkuJdeZmenit();
    p.oznameni = m.oznameni();
    p.prohlizece = m.prohlizece();
    p.cteniKaretZbyva = m.cteniKaretZbyva();
    p.cteniKaretZamitnuto = m.cteniKaretZamitnuto();
    p.cteniKaretProbiha = m.cteniKaretProbiha();
    return p;
}

}  // namespace kvelo
