#include "main/SimulaceStartu.h"

#include "app/CoPriStartu.h"
#include "app/modely/TextyStahovani.h"
#include "core/Nastaveni.h"
#include "core/VychoziSlozka.h"
#include "main/KrokyStartu.h"
#include "main/Vypis.h"
#include "models/SpravceModelu.h"
#include "startup/Hlidac.h"
#include "wizard/PruvodceSouhlas.h"

#include <QDeadlineTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcessEnvironment>
#include <QStringList>
#include <QTimer>

#include <tuple>

namespace kvelo {

namespace {

// The transcripts folder the settings hold, which a start without the
// library's redirection would use; the redirection of this run is no part
// of what a start decides.
QString ulozenaSlozka() {
    return Nastaveni::shared().cti(PolozkyNastaveni::slozkaPrepisu);
}

QString slozkaPrepisu(const std::optional<VychoziSlozka::Volba>& volba) {
    if (!volba) {
        return QStringLiteral("beze změny (") + ulozenaSlozka() + u')';
    }
    return QStringLiteral("zvolena výchozí ") + volba->zdroj() + QStringLiteral(": ") + volba->url;
}

// Prepares the models as the application does and waits for the manager,
// turning the event loop, until it is done or the deadline passes; whether
// every model is ready.
bool pripravModely(bool stahovat) {
    SpravceModelu::Prostredi prostredi;
    if (!stahovat) {
        prostredi.konfigurace.bezSite = true;
        prostredi.pokusu = 1;
    }
    SpravceModelu modely(ModelWhisper::vychozi(), SpravceModelu::vychoziSlozka(),
                         std::move(prostredi));
    modely.zkontroluj();
    if (!modely.vsePripraveno()) {
        modely.spust();
    }
    const QDeadlineTimer termin(stahovat ? 3600'000 : 120'000);
    while (modely.bezi() && !termin.hasExpired()) {
        // A slice of 50 ms that waits for events: processing only what is
        // pending would return at once and spin a core for the whole
        // download.
        QEventLoop smycka;
        QTimer::singleShot(50, &smycka, &QEventLoop::quit);
        smycka.exec();
    }
    vypis(QStringLiteral("\nMODELY PO STARTU: ") + TextyStahovani::titulek(modely.souhrn()));
    return modely.vsePripraveno();
}

// The stored value as text: a text unchanged, a number as its number, a
// Boolean as 1 or 0.
QString ulozeno(const QJsonValue& hodnota) {
    switch (hodnota.type()) {
        case QJsonValue::Undefined:
            return QStringLiteral("neuloženo");
        case QJsonValue::Bool:
            return hodnota.toBool() ? QStringLiteral("1") : QStringLiteral("0");
        case QJsonValue::Double:
            return QString::number(hodnota.toDouble());
        case QJsonValue::String:
            return hodnota.toString();
        default:
            return QString::fromUtf8(
                QJsonDocument::fromVariant(hodnota.toVariant()).toJson(QJsonDocument::Compact));
    }
}

QString ulozeneHodnoty() {
    namespace p = PolozkyNastaveni;
    const UlozeneNastaveni u = Nastaveni::ulozene();
    QStringList dvojice;
    const auto pridej = [&](const auto& polozka) {
        dvojice.append(polozka.klic + u'=' + ulozeno(u.jakJeUlozena(polozka)));
    };
    std::apply(
        [&](const auto*... polozka) { (pridej(*polozka), ...); },
        std::tuple{&p::pruvodceStavajiciInstalace, &p::pruvodce::automatickyOtevren,
                   &p::pruvodce::pojmenovaniVCloudu, &p::pruvodce::pojmenovaniVCloudZdroj,
                   &p::pojmenovatPresClaude, &p::rezim, &p::urovenPojmenovani, &p::jazykPrepisu});
    return QStringLiteral("\nULOŽENO: ") + dvojice.join(QStringLiteral(", "));
}

QString anoNe(bool hodnota) {
    return hodnota ? QStringLiteral("ano") : QStringLiteral("ne");
}

QString pravdaNepravda(bool hodnota) {
    return hodnota ? QStringLiteral("true") : QStringLiteral("false");
}

}  // namespace

int simulujStart(bool stahovat) {
    const QProcessEnvironment prostredi = QProcessEnvironment::systemEnvironment();
    for (const char* promenna : {"KVELO_NASTAVENI", "KVELO_PODPORA", "KVELO_KNIHOVNA"}) {
        if (prostredi.value(QString::fromLatin1(promenna)).isEmpty()) {
            vypis(
                QStringLiteral("--simuluj-start běží jen s KVELO_NASTAVENI, KVELO_PODPORA a "
                               "KVELO_KNIHOVNA (nikdy nad skutečnými daty)."));
            return 2;
        }
    }
    vypis(QStringLiteral("PŘED STARTEM\n") + coPriStartu());

    const KrokyStartu kroky = provedKrokyStartu();
    const std::optional<VychoziSlozka::Volba> volba = VychoziSlozka::priStartuSynchronne();
    // No launch agent exists here: the earlier edition's login entry was an
    // autostart file or a user unit, and the line names it as such.
    vypis(QStringLiteral("\nKROKY STARTU\nPředchozí běh skončil nečistě: ") + anoNe(kroky.necisty) +
          QStringLiteral("\nStará položka spouštění po přihlášení: ") +
          kroky.launchAgent.value_or(QStringLiteral("nebyla")) + u'\n' + kroky.spousteni +
          QStringLiteral("\nSložka přepisů: ") + slozkaPrepisu(volba) +
          QStringLiteral("\nSložka přepisů na disku: ") +
          (QFileInfo::exists(ulozenaSlozka()) ? QStringLiteral("existuje")
                                              : QStringLiteral("zatím nezaložena")));

    const bool pripraveno = pripravModely(stahovat);
    vypis(QStringLiteral("\nPO STARTU\n") + coPriStartu());
    vypis(ulozeneHodnoty());
    vypis(QStringLiteral("smiPoslatDoCloudu=") +
          pravdaNepravda(PruvodceSouhlas::smiPoslatDoCloudu()) +
          QStringLiteral(", modely připravené=") + pravdaNepravda(pripraveno));
    Hlidac::zapisCisteUkonceni();
    return 0;
}

}  // namespace kvelo
