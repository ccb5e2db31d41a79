/*
 * Decides whether transcripts are named by a program on this computer or by the web service, and
 * builds the provider to match. The choice is stored once at application start; later calls read
 * it back, test whether that way can run and create a provider from it. A provider is built even
 * for a level that cannot run, so a caller who wants to know why asks for the reason separately.
 * The rest gathers earlier title topics per project, for the cloud only from transcripts that AI
 * clients may see.
 */
#include "naming/Pojmenovani.h"

#include "core/Cesty.h"
#include "core/Identita.h"
#include "core/Log.h"
#include "core/Nastaveni.h"
#include "core/PodobaNastaveni.h"
#include "core/Unicode.h"
#include "naming/ClaudeCLI.h"
#include "naming/ServerKvelo.h"
#include "naming/SitoveSpojeni.h"
#include "naming/UrovenPojmenovani.h"
#include "store/KontrolaAI.h"
#include "store/Projekt.h"
#include "store/Sklad.h"
#include "wizard/PruvodceSouhlas.h"

#include <QFileInfo>

#include <algorithm>

namespace kvelo::Pojmenovani {

void priStartu() {
    const UlozeneNastaveni ulozene = Nastaveni::ulozene();
    // A level already stored is left alone, so the choice and the withdrawal of consent below
    // happen only in the start that first stores one. A consent the user gives afterwards is not
    // withdrawn by later starts.
    if (ulozene.ulozeno(PolozkyNastaveni::urovenPojmenovani)) {
        return;
    }
    const UrovenPojmenovani zvolena =
        vychoziUroven(ulozene.ulozeno(PolozkyNastaveni::pojmenovatPresClaude), claudeVMacu());
    Nastaveni::shared().zapis(PolozkyNastaveni::urovenPojmenovani, textUrovne(zvolena));
    log(QStringLiteral("Pojmenování: výchozí cesta ") +
        (zvolena == UrovenPojmenovani::claude
             ? QStringLiteral("Claude Code v tomhle počítači (běželo tu už dřív)")
             : QStringLiteral("server Kvelo")));
    if (zvolena == UrovenPojmenovani::server && PruvodceSouhlas::ulozenySouhlas() == true) {
        // A consent given for the local program is never carried over to the
        // web service: the user switches cloud naming on again.
        PruvodceSouhlas::odvolej(QStringLiteral("novy-zpracovatel"));
        log(QStringLiteral(
            "Pojmenování: dřívější souhlas platil pro Claude Code v tomhle počítači, pro server "
            "Kvela se nepřevádí. Pojmenování v cloudu je vypnuté, zapneš ho v Nastavení Kvela › "
            "Přepis."));
    }
}

// Only the exact text of the claude level selects it; any other stored value reads as the server.
UrovenPojmenovani uroven() {
    return Nastaveni::shared().cti(PolozkyNastaveni::urovenPojmenovani) ==
                   textUrovne(UrovenPojmenovani::claude)
               ? UrovenPojmenovani::claude
               : UrovenPojmenovani::server;
}

bool claudeVMacu() {
    const QFileInfo program(Cesty::claude());
    // A directory can carry the execute permission too, so isFile() has to hold as well. Nothing
    // is started here: a program that is installed but not signed in still counts.
    return program.isFile() && program.isExecutable();
}

bool dostupne(UrovenPojmenovani uroven, bool claudeVMacu) {
    // Derived from the reason, so a level is available exactly when there is no reason against it.
    return !duvodNedostupnosti(uroven, claudeVMacu);
}

bool dostupne() {
    return dostupne(uroven(), claudeVMacu());
}

std::optional<QString> duvodNedostupnosti(UrovenPojmenovani uroven, bool claudeVMacu) {
    switch (uroven) {
        case UrovenPojmenovani::claude:
            if (claudeVMacu) {
                return std::nullopt;
            }
            return QStringLiteral(
                "Pojmenování potřebuje Claude Code nainstalovaný a\u00A0přihlášený v\u00A0tomhle "
                "počítači. "
                "Teď "
                "tu není, přepisy dostanou název podle schůzky nebo času.");
        case UrovenPojmenovani::server:
            // Tests only that a service address is configured; no request is made, so a server
            // that is down still counts as available.
            if (SitoveSpojeni::zaklad()) {
                return std::nullopt;
            }
            return QStringLiteral(
                "Tohle sestavení nemá spojení se serverem Kvela, přepisy dostanou název podle "
                "schůzky nebo času.");
    }
    // Reached only by a value that neither case names, which then counts as available.
    return std::nullopt;
}

std::optional<QString> duvodNedostupnosti() {
    return duvodNedostupnosti(uroven(), claudeVMacu());
}

std::unique_ptr<ModelPojmenovani> aktualni() {
    if (uroven() == UrovenPojmenovani::claude) {
        return std::make_unique<ClaudeCLI>();
    }
    // Stays null when no address is configured. The provider accepts that and answers each request
    // with an offline result instead of failing.
    std::shared_ptr<SpojeniSeServerem> spojeni;
    if (const auto zaklad = SitoveSpojeni::zaklad()) {
        spojeni = std::make_shared<SitoveSpojeni>(*zaklad);
    }
    // The consent is passed as a function, not as its present value, so the provider asks again at
    // the moment of sending.
    return std::make_unique<ServerKvelo>(std::move(spojeni), &PruvodceSouhlas::smiPoslatDoCloudu);
}

QMap<QString, QStringList> nedavne(const QList<Prepis>& prepisy) {
    QList<Prepis> serazene = prepisy;
    // Newest first, and transcripts with the same time keep the order in which they were given.
    std::stable_sort(serazene.begin(), serazene.end(),
                     [](const Prepis& a, const Prepis& b) { return a.datum > b.datum; });
    QMap<QString, QStringList> temata;
    QMap<QString, QStringList> celaTemata;  // uncut, for the comparison
    for (const Prepis& prepis : serazene) {
        if (prepis.projekt == Projekt::nezarazeno) {
            continue;
        }
        QStringList& cela = celaTemata[prepis.projekt];
        // The limit counts accepted topics, not transcripts: one skipped below as too short or
        // repeated takes none of the three places.
        if (cela.size() >= 3) {
            continue;
        }
        // Only the first colon separates the topic: "A: B: C" gives "B: C", and a title without a
        // colon is used whole.
        const qsizetype dvojtecka = prepis.nazev.indexOf(QLatin1Char(':'));
        const QString tema =
            (dvojtecka < 0 ? prepis.nazev : prepis.nazev.mid(dvojtecka + 1)).trimmed();
        // Comparing uncut texts keeps two topics that differ only after their 150th character. A
        // project with no accepted topic has no entry in the result, since temata gets its key
        // only here.
        if (Unicode::pocetZnaku(tema) > 2 && !cela.contains(tema)) {
            cela.append(tema);
            temata[prepis.projekt].append(Unicode::prvniZnaky(tema, 150));
        }
    }
    return temata;
}

QMap<QString, QStringList> nedavneProCloud(const QList<Projekt>& projekty) {
    const QList<Prepis> vse = Sklad::nactiVse();
    // The result holds positions in `vse`, so that list must not change until the chosen
    // transcripts are copied out below. Filtering comes before nedavne() so that a hidden
    // transcript cannot use up one of its project's three places.
    const std::vector<qsizetype> viditelne = KontrolaAI::proAI(
        vse.size(), [&](qsizetype i) -> const Prepis& { return vse.at(i); },
        KontrolaAI::stav(projekty, true), Cesty::prepisy());
    QList<Prepis> vybrane;
    vybrane.reserve(static_cast<qsizetype>(viditelne.size()));
    for (const qsizetype i : viditelne) {
        vybrane.append(vse.at(i));
    }
    return nedavne(vybrane);
}

}  // namespace kvelo::Pojmenovani
