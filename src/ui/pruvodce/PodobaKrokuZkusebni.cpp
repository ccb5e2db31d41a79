#include "ui/pruvodce/PodobaKrokuZkusebni.h"

#include "app/pruvodce/PruvodceModel.h"
#include "ui/pruvodce/PruvodceStavModeluView.h"

namespace kvelo {

namespace {

using Druh = PruvodceFazeNahravky::Druh;
using Poznamka = PodobaKrokuZkusebni::Poznamka;

// The notes under the recording card, by the model's own phase (not the
// card's, which shows a start waiting for permission as ready).
QList<Poznamka> poznamkyPriNahravani(const PruvodceModel& m) {
    const bool modelPripraven = m.stavModelu().pripraven();
    switch (m.faze().druh) {
        case Druh::prepisuje:
            return {{QStringLiteral("cpu"), modelPripraven
                                                ? PruvodceText::zkusebniPoznamkaPrepisuje()
                                                : PruvodceText::zkusebniPoznamkaCekaNaModel()}};
        case Druh::nahrava:
            if (m.startCekaNaPovoleni()) {
                return {
                    {QStringLiteral("hand.raised"), PruvodceText::zkusebniCekaNaPovoleni(), true}};
            }
            if (m.ukazka()) {
                return {{QStringLiteral("quote.bubble"), m.ukazka()->text}};
            }
            return {};
        case Druh::pripraveno: {
            // Muted output hides the sample; without one there is nothing
            // to miss, but the timer note keeps its closer place.
            // Both under the model's state stand a little closer still, so
            // that the recording card keeps its height.
            const bool podStavem = !m.stavModelu().pripraven();
            QList<Poznamka> poznamky;
            if (m.vystupZtlumeny() && m.ukazka()) {
                poznamky.append({QStringLiteral("speaker.slash"),
                                 PruvodceText::zkusebniZtlumeno(), true, podStavem ? 8 : 14});
            }
            // The whole sentence also while the model is missing: it tells
            // where the test's words go.
            poznamky.append({QStringLiteral("timer"), PruvodceText::zkusebniPoznamkaPripraveno(),
                             false, m.vystupZtlumeny() ? (podStavem ? 7 : 8) : 14});
            return poznamky;
        }
        case Druh::hotovo:
        case Druh::chyba:
            break;
    }
    return {};
}

}  // namespace

PruvodceMiry::Zkusebni::HustotaKarty PodobaKrokuZkusebni::hustotaKarty() const {
    using H = PruvodceMiry::Zkusebni::HustotaKarty;
    if (!stavModelu) {
        return H::volna;
    }
    // Two notes under the state leave room for the card as it is only
    // while the state takes no line under its text.
    return poznamky.size() > 1 && PruvodceStavModeluView::radekPodTextem(*stavModelu)
               ? H::tesna
               : H::kompaktni;
}

PodobaKrokuZkusebni podobaKrokuZkusebni(const PruvodceModel& m) {
    PodobaKrokuZkusebni p;
    if (m.faze().druh == Druh::hotovo && m.vysledek()) {
        p.titulek = PruvodceText::zkusebniNadpisHotovo();
        p.popis = PruvodceText::zkusebniPopisHotovo();
        p.vysledek = m.vysledek();
        for (const ZkusebniSchuzka::Nalez nalez : m.nalezy()) {
            p.nalezy.append({m.textNalezu(nalez), m.opravaNalezu(nalez)});
        }
        if (p.nalezy.isEmpty()) {
            if (const std::optional<QString> veta = m.vetaVPoradku()) {
                p.poznamky.append({QStringLiteral("checkmark.circle"), *veta});
            }
        }
        return p;
    }
    p.titulek = PruvodceText::zkusebniNadpis();
    p.popis = m.ukazka() ? PruvodceText::zkusebniPopis() : PruvodceText::zkusebniPopisBezUkazky();
    p.fazeKarty = m.startCekaNaPovoleni() ? PruvodceFazeNahravky::pripraveno() : m.faze();
    p.nazevMikrofonu = m.nazevMikrofonu();
    p.ukazka = m.ukazka();
    if (!m.stavModelu().pripraven()) {
        p.stavModelu = m.stavModelu();
    }
    const Druh druh = p.fazeKarty.druh;
    if (m.serverZvuku() == PruvodceServerZvuku::nebezi &&
        (druh == Druh::pripraveno || druh == Druh::chyba || druh == Druh::hotovo)) {
        p.serverNebezi = true;
        p.fazeKarty = PruvodceFazeNahravky::selhala(PruvodceText::serverNebeziPoznamka());
        return p;
    }
    p.poznamky = poznamkyPriNahravani(m);
    return p;
}

}  // namespace kvelo
