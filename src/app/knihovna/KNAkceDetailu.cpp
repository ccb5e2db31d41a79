/*
 * Answers the commands of one open transcript: whether its recording can be transcribed again, a
 * new search for its project, a free id for a copy, and the sentences shown around them. The
 * recording check in nahravka() decides first, and prepisZnovu() passes the transcript to the
 * queue only when folder, record and audio are all there. Recognition goes through a callback
 * instead, which reloads the library and picks its failure sentence from the settings. No state is
 * kept here; everything is read afresh on each call.
 */
#include "app/knihovna/KNAkceDetailu.h"

#include "core/Cesty.h"
#include "core/Hodiny.h"
#include "core/PravidlaVlaken.h"
#include "naming/Pojmenovani.h"
#include "platform/plocha/Plocha.h"
#include "processing/ZpSlozkaSeance.h"
#include "store/CistyText.h"
#include "store/Knihovna.h"
#include "store/Seance.h"
#include "wizard/PruvodceSouhlas.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QSet>
#include <QTimer>

namespace kvelo::KNAkce {

// Goes from the id to the folder to the record and stops at the first that fails, so the later
// flags keep their false defaults.
NahravkaPrepisu nahravka(const Prepis& prepis) {
    NahravkaPrepisu n;
    // An id that is no recording's (an iPhone transcript) names no folder;
    // it must not reach a path either.
    if (!zpPlatneIdSeance(prepis.id)) {
        return n;
    }
    n.slozka = QFileInfo(Cesty::nahravky() + QLatin1Char('/') + prepis.id).isDir();
    if (!n.slozka) {
        return n;
    }
    // A folder whose record cannot be read leaves slozka true and both other flags false, which
    // looks the same as removed audio. prepisZnovu() therefore loads the record itself to tell the
    // two apart.
    if (const auto seance = Seance::nacti(prepis.id)) {
        n.nezpracovanyKonec = seance->zpracovatDo.has_value();
        n.audio = zpMaAudio(*seance);
    }
    return n;
}

std::optional<QString> prepisZnovu(const Prepis& prepis, bool cele,
                                   const std::function<void(const Prepis&, bool)>& zarad) {
    KVELO_JEN_HLAVNI_VLAKNO();
    const NahravkaPrepisu n = nahravka(prepis);
    // A folder without a readable record is no recording the queue can take.
    if (!n.slozka || !Seance::nacti(prepis.id)) {
        return TextyDetailu::bezSlozky;
    }
    // The queue would only log this; the user would see nothing happen and
    // take it for a rewrite under way.
    if (!n.audio) {
        return TextyDetailu::bezAudia;
    }
    // With an empty `zarad` nothing is queued, yet the result is the same as after queueing, so a
    // caller has to pass a real one.
    if (zarad) {
        zarad(prepis, cele);
    }
    return std::nullopt;
}

// The library is captured by reference and used after this call has returned, so it must outlive
// the recognition. `hotovo` is captured by value for the same reason.
void rozpoznejZnovu(Knihovna& knihovna, const Prepis& prepis,
                    const KNAplikace::RozpoznejZnovu& rozpoznej, std::function<void(bool)> hotovo) {
    KVELO_JEN_HLAVNI_VLAKNO();
    if (!rozpoznej) {
        if (hotovo) {
            hotovo(false);
        }
        return;
    }
    rozpoznej(
        prepis, [&knihovna, hotovo = std::move(hotovo)](std::optional<Prepis> vysledek) {
            // One more turn, so that the saved file's own change
            // notices are through before the reload.
            QTimer::singleShot(
                0, QCoreApplication::instance(), [&knihovna, hotovo, ok = vysledek.has_value()] {
                    knihovna.obnov();
                    if (!ok) {
                        // Consent and naming level are read when the result arrives, not when the
                        // search began, so a setting changed meanwhile shows in the sentence.
                        knihovna.nastavPosledniChybu(nerozpoznano(
                            PruvodceSouhlas::smiPoslatDoCloudu(), Pojmenovani::uroven()));
                    }
                    if (hotovo) {
                        // Called last, after the reload and after the alert's sentence is set, so
                        // the caller finds both done.
                        hotovo(ok);
                    }
                });
        });
}

// Without the cloud the level plays no part, so that case is answered before the switch.
QString nerozpoznano(bool doCloudu, UrovenPojmenovani uroven) {
    if (!doCloudu) {
        return QStringLiteral(
            "Pojmenování v\u00A0cloudu je vypnuté, projekt se hledal jen podle klíčových slov "
            "a\u00A0žádný nesedí. Vyber ho ručně, nebo pojmenování zapni v\u00A0Nastavení Kvela › "
            "Přepis.");
    }
    switch (uroven) {
        case UrovenPojmenovani::claude:
            return QStringLiteral(
                "Projekt se nepodařilo rozpoznat. Zkontroluj, že je Claude Code v\u00A0tomhle "
                "počítači přihlášený, nebo projekt vyber ručně.");
        // Leaves the switch for the general sentence below. With no default branch, the compiler
        // can warn when a level is added and not handled here.
        case UrovenPojmenovani::server:
            break;
    }
    return QStringLiteral(
        "Projekt se nepodařilo rozpoznat. Zkus to za chvíli znovu, nebo projekt vyber ručně.");
}

QString zpravaPrepsani(bool cele) {
    const QString spolecna = QStringLiteral(
        "Text se vytvoří znovu. Název a\u00A0projekt zůstanou, ruční úpravy textu se nahradí. "
        "Současná verze zůstane 30\u00A0dní v\u00A0nabídce „Další akce › Verze…“.");
    if (!cele) {
        return spolecna;
    }
    return QStringLiteral(
               "Přepíše se i\u00A0konec nahrávky, který se dosud nepřepisoval (ticho nebo čekání "
               "po konci schůzky). ") +
           spolecna;
}

void kopirujText(const Prepis& prepis) {
    Plocha::aktualni().doSchranky(CistyText::text(QList<Prepis>{prepis}));
}

// For the id "a" the result is "a-kopie", or "a-kopie2" when that is taken, then "a-kopie3".
// Copying "a-kopie" itself gives "a-kopie-kopie".
QString idKopie(const Prepis& prepis, const QList<Prepis>& prepisy) {
    QSet<QString> obsazena;
    for (const Prepis& p : prepisy) {
        obsazena.insert(p.id);
    }
    const QString pripona = QStringLiteral("-kopie");
    const auto volne = [&](const QString& zaklad) {
        QString id = zaklad;
        for (int n = 2; obsazena.contains(id); ++n) {
            id = zaklad + QString::number(n);
        }
        return id;
    };
    // A copy of a copy of a copy… grows its id, and one past the longest id
    // a file may hold starts afresh from the time.
    const QString id = volne(prepis.id + pripona);
    // Checked after the number is added, so its digits count towards the allowed length too.
    if (Prepis::platneId(id)) {
        return id;
    }
    // The time has whole seconds only, so two such copies within one second would collide; volne()
    // gives the second one a number.
    return volne(Hodiny::ted().toLocalTime().toString(QStringLiteral("yyyyMMdd-HHmmss")) +
                 pripona);
}

QString TextyDetailu::smazatTitulek(const QString& nazev) {
    return QStringLiteral("Smazat přepis „") + nazev + QStringLiteral("“?");
}

QString TextyDetailu::zmizelTitulek(const QString& nazev) {
    return QStringLiteral("Přepis „") + nazev + QStringLiteral("“ už na disku není");
}

QString TextyDetailu::konfliktTitulek(const QString& nazev) {
    return QStringLiteral("„") + nazev + QStringLiteral("“ se mezitím změnil jinde");
}

QString TextyDetailu::nazevKopie(const QString& nazev) {
    return nazev + QStringLiteral(" (kopie)");
}

QString TextyDetailu::neulozeneUpravy(const QString& nazev) {
    return QStringLiteral("Text přepisu „") + nazev +
           QStringLiteral("“ má neuložené úpravy. Uložit je, nebo zahodit?");
}

}  // namespace kvelo::KNAkce
