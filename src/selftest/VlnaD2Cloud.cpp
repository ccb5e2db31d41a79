#include "naming/Pojmenovani.h"
#include "naming/ServerKvelo.h"
#include "naming/ZpPojmenuj.h"
#include "selftest/SamotestVlnyD2.h"
#include "store/KontrolaAI.h"

#include <QJsonDocument>

// Nothing of a confidential project reaches the naming service: neither the
// catalogue nor the request body, nor a transcript that is filed under such a
// project or that its key words place there. Nothing is sent anywhere.
namespace kvelo::VlnaD2 {

namespace {

const QString kratky = QStringLiteral("Já: Ahoj.");
// The confidential key words in other letter case and inflection, without
// the project's name.
const QString sKlicovymiSlovy = QStringLiteral(
    "Já: Kryptonit je hotový, Novák ho zná.\nOstatní: Nováka zavolám, kryptonit a Novák");

QStringList nazvy(const QList<Projekt>& projekty) {
    QStringList vysledek;
    for (const Projekt& p : projekty) {
        vysledek.append(p.nazev);
    }
    return vysledek;
}

}  // namespace

void cloud(Kontroly& k) {
    Projekt tajny = klient();
    tajny.klicovaSlova = {QStringLiteral("kryptonit"), QStringLiteral("Novák")};
    const QList<Projekt> oba{tajny, web()};

    const QList<Projekt> katalog = KontrolaAI::katalogProCloud(oba);
    k.over(nazvy(katalog) == QStringList{QStringLiteral("WEB")},
           "katalog pro cloud bez důvěrných projektů");

    const QList<Prepis> videne =
        KontrolaAI::viditelne({prepis(QStringLiteral("20261101-110000"), QStringLiteral("KLIENT"),
                                      QStringLiteral("/k/x.md"))},
                              {KontrolaAI::klic(QStringLiteral("KLIENT"))});
    PozadavekPojmenovani pozadavek;
    pozadavek.text = kratky;
    pozadavek.projekty = katalog;
    pozadavek.zdroj = QStringLiteral("mac");
    pozadavek.datum = datum();
    pozadavek.delka = 60;
    pozadavek.jazyk = QStringLiteral("cs");
    pozadavek.nedavne = Pojmenovani::nedavne(videne);
    // Writing a JSON object out cannot fail, so the body always exists and
    // only its content is checked.
    const QString telo = QString::fromUtf8(QJsonDocument(ServerKvelo::telo(pozadavek)).toJson());
    k.over(!telo.contains(QStringLiteral("KLIENT")) &&
               !telo.contains(QStringLiteral("kryptonit")) && telo.contains(QStringLiteral("WEB")),
           [&] { return QStringLiteral("tělo /pojmenuj nenese důvěrný projekt: ") + telo; });

    k.over(zpDuvernyProCloud(kratky, oba, QStringLiteral("klient")) == zpDuvodDuverny,
           "přepis v důvěrném projektu do cloudu nejde");
    k.over(!zpDuvernyProCloud(kratky, oba, QStringLiteral("WEB")) &&
               !zpDuvernyProCloud(kratky, oba, std::nullopt),
           "běžný přepis do cloudu smí");
    k.over(zpDuvernyProCloud(sKlicovymiSlovy, oba, std::nullopt).has_value(),
           "schůzka, kterou klíčová slova řadí do důvěrného projektu, do cloudu nejde");
    k.over(!zpDuvernyProCloud(QStringLiteral("Já: kryptonit kryptonit kryptonit"), {web()},
                              QStringLiteral("KLIENT")),
           "bez důvěrných projektů se nic nehlídá");
}

}  // namespace kvelo::VlnaD2
