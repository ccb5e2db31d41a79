/*
 * Works out the permission state from an override text, the sound server and a cached notification
 * answer. The override is consulted first and replaces the whole answer, so the other sources are
 * not mixed into it. Otherwise the microphone is asked afresh on each call, while notifications
 * come from an atomic cache that stays absent until prevezmiOznameni fills it. The slow questions
 * run on one serial queue and hand their results to the main thread, where the cache is written.
 */
#include "permissions/KontrolaPovoleni.h"

#include "core/Identita.h"
#include "core/Log.h"
#include "core/PravidlaVlaken.h"
#include "core/SeriovaFronta.h"
#include "platform/oznameni/Oznameni.h"
#include "recorder/NahravacCA.h"

#include <QStringList>

#include <atomic>

namespace kvelo::KontrolaPovoleni {

namespace {

const QString promennaTestu = QStringLiteral("KVELO_TEST_POVOLENI");

// The cache as one word: -1 while absent, else the state's number.
std::atomic<int> cache{-1};

// The questions to the sound server and the notification server, one after
// another. Serves the whole run, so it is never destroyed.
SeriovaFronta& fronta() {
    static SeriovaFronta* jedina = new SeriovaFronta(QStringLiteral("com.kvelo.mac.povoleni"));
    return *jedina;
}

// The notification state that oznameniNedorazi and oznameniZakazana judge.
std::optional<PruvodcePovoleni> oznameniZ(const QProcessEnvironment& prostredi) {
    // When an override applies but says nothing about notifications, the result is absent; the
    // cache is not used to fill the gap.
    if (const auto text = textPrepisu(prostredi)) {
        return zTextu(*text).oznameni;
    }
    return stavOznameni();
}

// Strips only spaces and tabs. The bounds in both loops make a blank text end as an empty one.
QString orizni(const QString& text) {
    qsizetype zacatek = 0;
    qsizetype konec = text.size();
    const auto mezera = [](QChar c) { return c == u' ' || c == u'\t'; };
    while (zacatek < konec && mezera(text[zacatek])) {
        ++zacatek;
    }
    while (konec > zacatek && mezera(text[konec - 1])) {
        --konec;
    }
    return text.mid(zacatek, konec - zacatek);
}

// The microphone by the server's answer, asked once.
PruvodcePovoleni mikrofonPriSpojeni(ZvukovySystem& zvuk, SpojeniZvuku spojeni) {
    // The input is looked up only when the server answers. Taking `spojeni` from the caller lets
    // aktualni derive the microphone and serverNebezi from the same answer.
    return mikrofonZeSpojeni(
        spojeni, spojeni == SpojeniZvuku::odpovida && NahravacCA::maSkutecnyVstup(zvuk));
}

}  // namespace

std::optional<QString> textPrepisu(const QProcessEnvironment& prostredi, bool jeOstra) {
    const QString text = prostredi.value(promennaTestu);
    if (jeOstra || text.isEmpty()) {
        return std::nullopt;
    }
    return text;
}

QList<PruvodceOpravneni> Stav::chybi() const {
    QList<PruvodceOpravneni> vysledek;
    if (mikrofon != PruvodcePovoleni::povoleno) {
        vysledek.append(PruvodceOpravneni::mikrofon);
    }
    // An absent value means the state cannot be told, so it is not reported as missing.
    if (zvuk && *zvuk != PruvodcePovoleni::povoleno) {
        vysledek.append(PruvodceOpravneni::zvukSystemu);
    }
    return vysledek;
}

Stav aktualni(const QProcessEnvironment& prostredi) {
    // Tested before the shared sound system is fetched, so an overridden run does not touch it;
    // the other overload repeats the test for callers who bring their own.
    if (const auto text = textPrepisu(prostredi)) {
        return zTextu(*text);
    }
    return aktualni(*sdilenyZvukovySystem(), prostredi);
}

Stav aktualni(ZvukovySystem& zvuk, const QProcessEnvironment& prostredi) {
    if (const auto text = textPrepisu(prostredi)) {
        return zTextu(*text);
    }
    // The real server never asks before capture, so whether the computer's
    // sound may be recorded cannot be told here.
    const SpojeniZvuku spojeni = zvuk.spojeni();
    Stav stav{mikrofonPriSpojeni(zvuk, spojeni), std::nullopt, stavOznameni()};
    stav.serverNebezi = spojeni == SpojeniZvuku::nikdo;
    return stav;
}

void zjisti(std::function<void(Stav)> hotovo) {
    // The captures are evaluated here, on the calling thread. The lambda is mutable so that
    // `hotovo` can be moved on into the inner one.
    fronta().async([zvuk = sdilenyZvukovySystem(),
                    prostredi = QProcessEnvironment::systemEnvironment(),
                    hotovo = std::move(hotovo)]() mutable {
        // The inner capture calls aktualni while still on the queue, so only the finished state
        // and the callback reach the main thread.
        SeriovaFronta::naHlavnimVlakne(
            [stav = aktualni(*zvuk, prostredi), hotovo = std::move(hotovo)] { hotovo(stav); });
    });
}

Stav zTextu(const QString& text) {
    Stav stav{PruvodcePovoleni::povoleno, PruvodcePovoleni::povoleno, std::nullopt};
    for (const QString& kus : text.split(u',', Qt::SkipEmptyParts)) {
        const QStringList casti = kus.split(u'=', Qt::SkipEmptyParts);
        // "mikrofon" and "mikrofon=" give one part and "a=b=c" gives three, so all are skipped;
        // empty parts are dropped, so "a==b" still counts as a pair.
        if (casti.size() != 2) {
            continue;
        }
        const QString klic = orizni(casti[0]);
        const QString hodnota = orizni(casti[1]);
        const std::optional<PruvodcePovoleni> platna = povoleniZTextu(hodnota);
        if (klic == QStringLiteral("mikrofon")) {
            if (platna) {
                stav.mikrofon = *platna;
            }
        } else if (klic == QStringLiteral("zvuk")) {
            // This word belongs to this key alone and clears the value, whereas an unknown word
            // leaves the earlier value standing.
            if (hodnota == QStringLiteral("nelze")) {
                stav.zvuk.reset();
            } else if (platna) {
                stav.zvuk = platna;
            }
        } else if (klic == QStringLiteral("oznameni")) {
            if (platna) {
                stav.oznameni = platna;
            }
        } else if (klic == QStringLiteral("server")) {
            // Any other value sets the flag back to false, so a later pair can undo an earlier
            // "nebezi".
            stav.serverNebezi = hodnota == QStringLiteral("nebezi");
        }
    }
    return stav;
}

PruvodcePovoleni mikrofonZeSpojeni(SpojeniZvuku spojeni, bool maVstup) {
    switch (spojeni) {
        case SpojeniZvuku::odpovida:
            // Without a real input there is nothing to grant yet.
            return maVstup ? PruvodcePovoleni::povoleno : PruvodcePovoleni::nezjisteno;
        case SpojeniZvuku::odmitnuto:
            return PruvodcePovoleni::zamitnuto;
        case SpojeniZvuku::nikdo:
            break;
    }
    return PruvodcePovoleni::nezjisteno;
}

PruvodcePovoleni mikrofon(ZvukovySystem& zvuk) {
    return mikrofonPriSpojeni(zvuk, zvuk.spojeni());
}

PruvodcePovoleni zeServeru(bool odpovida) {
    return odpovida ? PruvodcePovoleni::povoleno : PruvodcePovoleni::nezjisteno;
}

std::optional<PruvodcePovoleni> stavOznameni() {
    // Loaded once, so the test and the cast below see the same value even if another thread stores
    // in between.
    const int hodnota = cache.load();
    if (hodnota < 0) {
        return std::nullopt;
    }
    return static_cast<PruvodcePovoleni>(hodnota);
}

void prevezmiOznameni(PruvodcePovoleni stav) {
    KVELO_JEN_HLAVNI_VLAKNO();
    // A repeated answer is neither logged nor stored again. The absent cache equals no state, so
    // the first answer always gets through.
    if (stavOznameni() == stav) {
        return;
    }
    if (stav != PruvodcePovoleni::povoleno) {
        log(QStringLiteral("Povolení: oznámení nejsou povolená (") + text(stav) +
            QStringLiteral("), důležité hlášky ukážu vlastním panelem"));
    }
    cache.store(static_cast<int>(stav));
}

void obnovOznameni(std::function<void()> potom) {
    // The callback still runs, so a caller may rely on it in every kind of run, but here before
    // this function returns.
    if (!Identita::ostryProvoz()) {
        if (potom) {
            potom();
        }
        return;
    }
    fronta().async([potom = std::move(potom)] {
        const PruvodcePovoleni stav = zeServeru(Oznameni::serverOdpovida());
        SeriovaFronta::naHlavnimVlakne([stav, potom] {
            // Applied before `potom`, so the callback already reads the new state from the cache.
            prevezmiOznameni(stav);
            if (potom) {
                potom();
            }
        });
    });
}

bool oznameniNedorazi(const QProcessEnvironment& prostredi) {
    // Not yet knowing counts as granted, which avoids a false alarm before the first answer
    // arrives.
    return oznameniZ(prostredi).value_or(PruvodcePovoleni::povoleno) != PruvodcePovoleni::povoleno;
}

bool oznameniZakazana(const QProcessEnvironment& prostredi) {
    // An absent state compares unequal and gives false. zeServeru never yields zamitnuto, so
    // refreshing through obnovOznameni cannot make this true.
    return oznameniZ(prostredi) == PruvodcePovoleni::zamitnuto;
}

void zapomenProTesty() {
    cache.store(-1);
}

}  // namespace kvelo::KontrolaPovoleni
