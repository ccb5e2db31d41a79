#include "app/pruvodce/PruvodceModel.h"
#include "wizard/PruvodceOhlas.h"
#include "wizard/PruvodceText.h"

// The mascot's pose and ears, its speech bubble, the done step's description
// of the detection mode, the modes the rules step offers and the
// announcements of the test's phases.
namespace kvelo {

using Maskot = KveloZnacka::KveloMaskotStav;

Maskot PruvodceModel::maskot() const {
    const auto druh = [](Maskot::Druh d) { return Maskot{d, 0, 0}; };
    switch (krok_) {
        case PruvodceKrok::vitej:
            return druh(Maskot::Druh::vita);
        case PruvodceKrok::mikrofon:
            return druh(mikrofon_ == PruvodcePovoleni::povoleno ? Maskot::Druh::naslouchaJa
                                                                : Maskot::Druh::klid);
        case PruvodceKrok::zvukOstatnich:
            return druh(ostatniSvetli() ? Maskot::Druh::naslouchaOstatni : Maskot::Druh::klid);
        case PruvodceKrok::pravidla:
            return druh(Maskot::Druh::upozornuje);
        case PruvodceKrok::zkusebniNahravka:
            if (faze_.druh == PruvodceFazeNahravky::Druh::nahrava) {
                return Maskot::naslouchaObe(urovne_.posledniJa(), urovne_.posledniOstatni());
            }
            return druh(Maskot::Druh::klid);
        case PruvodceKrok::hotovo:
            return druh(Maskot::Druh::hotovo);
        default:
            return druh(Maskot::Druh::klid);
    }
}

bool PruvodceModel::maskotJaPovoleno() const {
    return krok_ == PruvodceKrok::vitej || mikrofon_ == PruvodcePovoleni::povoleno;
}

bool PruvodceModel::maskotOstatniPovoleno() const {
    return krok_ == PruvodceKrok::vitej || ostatniSvetli();
}

QString PruvodceModel::veta() const {
    switch (krok_) {
        case PruvodceKrok::mikrofon:
            return PruvodceText::veta(cislo(krok_), mikrofon_ == PruvodcePovoleni::povoleno);
        case PruvodceKrok::zvukOstatnich:
            return PruvodceText::veta(cislo(krok_), ostatniSvetli());
        // Before the choice the mascot never says that text leaves the
        // computer.
        case PruvodceKrok::pojmenovani:
            return PruvodceText::vetaPojmenovani(volby_.pojmenovaniVCloudu);
        case PruvodceKrok::projekty:
            return PruvodceText::vetaProjekty();
        case PruvodceKrok::zkusebniNahravka:
            if (faze_.druh == PruvodceFazeNahravky::Druh::nahrava) {
                return veta(faziSchuzky());
            }
            // Both ears only when both are lit.
            if (mikrofon_ != PruvodcePovoleni::povoleno) {
                return PruvodceText::vetaMikrofonCeka();
            }
            if (!ostatniSvetli()) {
                return PruvodceText::vetaZvukCeka();
            }
            return PruvodceText::vetaZkusebni();
        case PruvodceKrok::hotovo:
            return sluzby_.bezListy ? PruvodceText::vetaHotovoBezListy()
                                    : PruvodceText::vetaHotovo();
        default:
            return PruvodceText::veta(cislo(krok_), false);
    }
}

QString PruvodceModel::popisHotovo() const {
    const QString popis = popisHotovoVPanelu();
    // The first line says where Kvelo waits: without a tray item, in the
    // window its menu opens as.
    if (!sluzby_.bezListy) {
        return popis;
    }
    const qsizetype konecRadku = popis.indexOf(QLatin1Char('\n'));
    return PruvodceText::hotovoCekamBezListy() +
           (konecRadku < 0 ? QString() : popis.mid(konecRadku));
}

QString PruvodceModel::poznamkaOIkone() const {
    return sluzby_.bezListy ? PruvodceText::hotovoIkonaBezListy() : PruvodceText::hotovoIkona();
}

QString PruvodceModel::poznamkaONahravani() const {
    return sluzby_.bezListy ? PruvodceText::mikrofonPoznamkaNahravaniBezListy()
                            : PruvodceText::mikrofonPoznamkaNahravani();
}

QString PruvodceModel::popisHotovoVPanelu() const {
    // Without a sound server nothing is offered or recorded, whatever the
    // mode: the missing server's note under it says what to start.
    if (serverZvuku_ == PruvodceServerZvuku::nebezi) {
        return PruvodceText::hotovoPopisBezServeru();
    }
    switch (volby_.rezim) {
        case RezimDetekce::zeptat:
            return PruvodceText::hotovoPopisZeptat();
        case RezimDetekce::odpocet:
            return PruvodceText::hotovoPopisOdpocet(sluzby_.uloziste->odpocetSekund());
        case RezimDetekce::automaticky:
            return PruvodceText::hotovoPopisAutomaticky();
        case RezimDetekce::vypnuto:
            return PruvodceText::hotovoPopisVypnuto();
    }
    return {};
}

QList<RezimDetekce> PruvodceModel::nabizeneRezimy() const {
    QList<RezimDetekce> rezimy{RezimDetekce::zeptat, RezimDetekce::odpocet};
    // A mode stored elsewhere stays in the list, so it shows as selected.
    if (!rezimy.contains(volby_.rezim)) {
        rezimy.prepend(volby_.rezim);
    }
    return rezimy;
}

void PruvodceModel::ohlasFazi(const PruvodceFazeNahravky& predchozi) {
    if (faze_ == predchozi) {
        return;
    }
    switch (faze_.druh) {
        case PruvodceFazeNahravky::Druh::chyba:
            PruvodceOhlas::oznam(PruvodceText::stavNepovedlo() + QStringLiteral(". ") +
                                 faze_.chyba);
            break;
        case PruvodceFazeNahravky::Druh::hotovo: {
            QStringList casti{PruvodceText::hotovoNadpisPrepis()};
            for (const ZkusebniSchuzka::Nalez n : nalezy_) {
                casti.append(textNalezu(n));
            }
            if (nalezy_.isEmpty()) {
                if (const auto vPoradku = vetaVPoradku()) {
                    casti.append(*vPoradku);
                }
            }
            PruvodceOhlas::oznam(casti.join(QStringLiteral(". ")));
            break;
        }
        case PruvodceFazeNahravky::Druh::prepisuje:
            // Progress within transcription is not announced.
            if (!predchozi.jePrepis()) {
                PruvodceOhlas::oznam(PruvodceText::stavPrepisuje());
            }
            break;
        default:
            break;
    }
}

}  // namespace kvelo
