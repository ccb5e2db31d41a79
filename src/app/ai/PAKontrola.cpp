/*
 * Turns the AI access journal and the confidential projects into the plain value the panel shows.
 * The real check is built in two steps: zKnihovny copies titles and names out of the library, then
 * the function it returns calls precti, which reads the files without touching the library. precti
 * and ukazka both make their rows through zZaznamu, so the sample and the real check are worded
 * alike.
 */
#include "app/ai/PAKontrola.h"

#include "mcp/DenikAI.h"
#include "store/Knihovna.h"
#include "store/KontrolaAI.h"
#include "store/KontrolaAITexty.h"

#include <QTimeZone>

namespace kvelo {

QString PAKontrola::veta() const {
    // The flag is tested first: with a project list not read whole, an empty duverne does not mean
    // that no project is confidential.
    if (necitelne) {
        return KontrolaAITexty::necitelne;
    }
    return duverne.isEmpty() ? KontrolaAITexty::zadnyDuverny : KontrolaAITexty::duverne(duverne);
}

PAKontrola::Texty PAKontrola::texty() {
    return {KontrolaAITexty::sekce,        KontrolaAITexty::pravda,
            KontrolaAITexty::sekceDenik,   KontrolaAITexty::denikPrazdny,
            KontrolaAITexty::denikPaticka, KontrolaAITexty::denikVeSpravci};
}

QList<PAKontrola::Radek> PAKontrola::zZaznamu(const QList<ZaznamPristupu>& zaznamy,
                                              const Nazev& nazev) {
    QList<Radek> radky;
    for (const ZaznamPristupu& z : zaznamy) {
        // The size is taken before the append, so ids run 0, 1, 2 in the order given; the newest
        // record must come first to get 0.
        radky.append({int(radky.size()), DenikAI::veta(z, nazev), DenikAI::kdy(z),
                      z.vysledek == QStringLiteral("duverny")});
    }
    return radky;
}

PAKontrola PAKontrola::precti(const QHash<QString, QString>& nazvy, const QStringList& duverne,
                              const QString& denik) {
    PAKontrola k;
    k.duverne = duverne;
    k.necitelne = KontrolaAI::stav().druh == KontrolaAI::Stav::Druh::necitelne;
    k.radky = zZaznamu(DenikAI::posledni(pocetRadku, denik),
                       [&nazvy](const QString& id) -> std::optional<QString> {
                           const auto i = nazvy.constFind(id);
                           return i == nazvy.cend() ? std::nullopt : std::optional(*i);
                       });
    return k;
}

PAKontrola::Priprava PAKontrola::zKnihovny(const Knihovna& knihovna) {
    // The library is held by reference and must outlive this function; the inner one holds only
    // copies, so it can run on another thread.
    return [&knihovna] {
        QHash<QString, QString> nazvy;
        // Newest first: of two transcripts with one id, the newer names it.
        for (const Prepis& p : knihovna.prepisy()) {
            if (!nazvy.contains(p.id)) {
                nazvy.insert(p.id, p.nazev);
            }
        }
        const QStringList duverne = KontrolaAI::nazvyDuvernych(knihovna.projekty());
        return std::function<PAKontrola()>(
            [nazvy, duverne] { return precti(nazvy, duverne, DenikAI::soubor()); });
    };
}

PAKontrola PAKontrola::ukazka(const Nazev& nazev) {
    // A fixed time keeps the sample the same on each run; the records lie 0 s, 40 s, 1 hour and 25
    // hours before it, newest first.
    const QDateTime reference = QDateTime::fromSecsSinceEpoch(1795180000, QTimeZone::utc());
    const QString schuzka = QStringLiteral("20261118-143000");
    const QString claude = QStringLiteral("claude-ai");
    const QList<ZaznamPristupu> zaznamy{
        DenikAI::zaznam(claude, QStringLiteral("get_transcript"), {schuzka}, QStringLiteral("ok"),
                        reference),
        DenikAI::zaznam(
            claude, QStringLiteral("search_transcripts"),
            {schuzka, QStringLiteral("20261117-090500"), QStringLiteral("20261112-081500")},
            QStringLiteral("ok"), reference.addSecs(-40)),
        DenikAI::zaznam(QStringLiteral("claude-code"), QStringLiteral("get_transcript"), {},
                        QStringLiteral("duverny"), reference.addSecs(-3600)),
        DenikAI::zaznam(claude, QStringLiteral("prompt:kvelo-ukoly"), {}, QStringLiteral("ok"),
                        reference.addSecs(-90000)),
    };
    PAKontrola k;
    k.duverne = {QStringLiteral("STUDIO CVIČENÍ")};
    k.radky = zZaznamu(zaznamy, nazev);
    k.nahled = true;
    return k;
}

}  // namespace kvelo
