// The start of every recording: permissions, free space, the record and its
// folder, the recorder, the safeguards, the tick and the hold on sleep.
#include "app/AppStav.h"

#include "app/OknaAplikace.h"
#include "brand/Znacka.h"
#include "core/Cesty.h"
#include "core/Hodiny.h"
#include "core/Identita.h"
#include "core/Log.h"
#include "core/PravidlaVlaken.h"
#include "permissions/HlaskyPovoleni.h"
#include "permissions/VyzvaPovoleni.h"
#include "platform/oznameni/Oznameni.h"
#include "recorder/NahravacChyba.h"

#include <QDir>
#include <QPointer>

namespace kvelo {

namespace {

constexpr double periodaTiku = 0.1;
const QString duvodBdeni = QStringLiteral("Nahrávání hovoru");

}  // namespace

// Only the first half of a start: it closes the offer, reports missing permissions and asks for
// the microphone. The session and the recorder come in zacniSPovolenim(), once the answer is
// known.
void AppStav::zacniNahravat(const std::optional<ZjistenyHovor>& hovor,
                            const std::optional<QString>& projekt,
                            const std::optional<QString>& oznamit, bool zkusebni) {
    KVELO_JEN_HLAVNI_VLAKNO();
    if (nahrava()) {
        return;
    }
    zavriNabidku();

    const auto prostredi = QProcessEnvironment::systemEnvironment();
    // A pending permission is reported but does not end the start: the request below is made
    // either way.
    if (const auto veta = vetaCekaNaPovoleni(KontrolaPovoleni::aktualni(prostredi))) {
        log(QStringLiteral("Start nahrávání čeká na povolení: ") + *veta);
        setUpozorneni(*veta);
        oznam(hovor ? QStringLiteral("Schůzka se zatím nenahrává")
                    : QStringLiteral("Nahrávání čeká na povolení"),
              *veta, std::nullopt, true);
        if (oteviraOkna()) {
            oknaAplikace("AppStav::zacniNahravat").otevriPovoleni(KontrolaPovoleni::poMigraci());
        }
    }
    std::optional<int> pokus;
    if (zkusebni) {
        // The number identifies this attempt, so that an answer arriving after the test was
        // cancelled can be told from a current one.
        pokus = zkusebniPokus_.novy();
    }
    // The answer may come after this method has returned, so the lambda holds its own copies of
    // the arguments, and the QPointer covers an AppStav that is gone by then.
    Nahravac::pozadejOPovoleni(
        zvuk_, [ja = QPointer(this), hovor, projekt, oznamit, zkusebni, pokus](bool povoleno) {
            if (ja) {
                ja->zacniSPovolenim(povoleno, hovor, projekt, oznamit, zkusebni, pokus);
            }
        });
}

void AppStav::zacniSPovolenim(bool povoleno, const std::optional<ZjistenyHovor>& hovor,
                              const std::optional<QString>& projekt,
                              const std::optional<QString>& oznamit, bool zkusebni,
                              std::optional<int> pokus) {
    KVELO_JEN_HLAVNI_VLAKNO();
    // A missing number becomes -1. A cancelled attempt also clears the panel and the notice that
    // its start may have left behind.
    if (zkusebni && !zkusebniPokus_.dokonci(pokus.value_or(-1))) {
        log(QStringLiteral(
            "Zkušební nahrávka: povolení přišlo po zrušení pokusu, nahrávání nezačíná"));
        zavriPanelHlasek();
        setUpozorneni(std::nullopt);
        return;
    }
    // Asked again because another recording may have started while the permission was being
    // decided.
    if (nahrava()) {
        return;
    }
    if (!povoleno) {
        nespustilo(HlaskyPovoleni::mikrofonNepovolen(), hovor);
        return;
    }
    const auto prostredi = QProcessEnvironment::systemEnvironment();
    std::optional<QString> varovani;
    const MistoNaDisku::PredStartem predStartem =
        MistoNaDisku::predStartem(MistoNaDisku::volno(Cesty::nahravky(), prostredi));
    // Too little space ends the start before any session exists. A mere warning is kept in
    // varovani and shown only once the recorder runs, because the notice is cleared on the way.
    if (const auto* ne = std::get_if<MistoNaDisku::Nespoustet>(&predStartem)) {
        log(QStringLiteral("Start nahrávání: ") + ne->veta);
        nespustilo(ne->veta, hovor);
        return;
    }
    if (const auto* v = std::get_if<MistoNaDisku::Varovat>(&predStartem)) {
        varovani = v->veta;
    }

    Seance s;
    // Nothing of the application's state has changed yet, so a failure here only has to be
    // reported, with nothing to roll back.
    try {
        s = Seance::nova(QStringLiteral("mac"),
                         hovor ? std::optional(hovor->aplikace) : std::nullopt,
                         hovor ? std::optional(hovor->bundleID) : std::nullopt, Hodiny::ted());
    } catch (const std::exception& e) {
        log(QStringLiteral("Start nahrávání selhal: ") + QString::fromUtf8(e.what()));
        const LidskaChyba chyba = ChyboveHlasky::nahravaniNespustilo(QString::fromUtf8(e.what()));
        setChybaStartu(chyba);
        nespustilo(chyba.veta, hovor);
        return;
    }
    if (hovor) {
        s.sluzba = hovor->sluzba;
        s.nazevSchuzky = hovor->nazevSchuzky;
    }
    s.vynutitProjekt = projekt;
    if (zkusebni) {
        s.zkusebni = true;
    }
    s.uloz();
    zavriPanelHlasek();
    setSeance(s);
    // Kept as a plain number for casNahravky(), which subtracts it from the current time on each
    // tick.
    zacatekMs_ = s.zacatek.toMSecsSinceEpoch();
    // These two ids decide how the recording may end: with its call, or at the time cap of a test.
    // A recording by hand leaves both empty.
    seanceZDetekce_ = hovor ? std::optional(s.id) : std::nullopt;
    zkusebniSeance_ = zkusebni ? std::optional(s.id) : std::nullopt;

    // A start warning has told about the disk: the running recording's
    // first check is due at once, and its 1 GB warning is not repeated.
    hlidacMista_ = HlidacMista(varovani.has_value());
    // From here on, everything remembered about the previous recording is dropped. An old question
    // left open could otherwise be answered against the new session, and an old entry in
    // ohlaseneProblemy_ would keep a repeated problem unreported.
    pojistka_ = PojistkaZapomenute(0);
    oknoOstatni_ = OknoZvuku();
    doznivani_.zrus();
    odpojenaOdDetekce_.reset();
    zavriDotaz();
    setUpozorneni(std::nullopt);
    tichoSystemuOd_.reset();
    tichoZobrazeno_ = false;
    tichoSkryto_ = false;
    ohlaseneProblemy_.clear();

    try {
        nahravac_->start(s.slozka(), s.zacatek);
    } catch (const std::exception& e) {
        const QString popis = popisChyby(e);
        log(QStringLiteral("Start nahrávání selhal: ") + popis);
        // Rolls back what was set before the recorder failed. The local s still knows its folder
        // after seance_ is emptied, so the folder and whatever was written to it can be removed.
        setSeance(std::nullopt);
        seanceZDetekce_.reset();
        zkusebniSeance_.reset();
        QDir(s.slozka()).removeRecursively();
        // The cast gives null for any other exception, which then gets the general message below.
        // A missing microphone has its own advice and does not set chybaStartu.
        const auto* chyba = dynamic_cast<const NahravacChyba*>(&e);
        if (chyba && chyba->druh() == NahravacChyba::Druh::zadnyMikrofon) {
            nespustilo(QStringLiteral("Nahrávání se nespustilo, počítač teď nemá žádný mikrofon. "
                                      "Připoj ho nebo vyber vstup v Nastavení systému › Zvuk."),
                       hovor);
            return;
        }
        const LidskaChyba lidska = ChyboveHlasky::nahravaniNespustilo(popis);
        setChybaStartu(lidska);
        nespustilo(lidska.veta, hovor);
        return;
    }

    // Sleep is held off only after the recorder has started, so the failure paths above have
    // nothing to release.
    aktivitaSpanku_ = zabranSpanku(Znacka::nazev(), duvodBdeni, Identita::ostryProvoz());
    // Set before the first tick: with a ted_ older than zacatekMs_, casNahravky() would come out
    // negative.
    setTed(Hodiny::tedUtc());
    tikTimer_ = std::make_unique<CasovacHodin>(periodaTiku, [ja = QPointer(this)] {
        if (ja) {
            ja->tik();
        }
    });
    log(QStringLiteral("Nahrávání začalo: ") + s.id + QStringLiteral(" [") +
        (hovor ? hovor->doLogu() : QStringLiteral("ručně")) + QLatin1Char(']'));

    // The flag is not among the values reset for each recording, so later starts do not repeat
    // this notice.
    if (!zkusebni && KontrolaPovoleni::oznameniZakazana(prostredi) && !varovanoOznameni_) {
        varovanoOznameni_ = true;
        log(QStringLiteral("Start nahrávání: oznámení jsou zakázaná, upozorňuji v liště"));
        setUpozorneni(HlaskyPovoleni::oznameniVypnuta());
    }
    if (oznamit) {
        Oznameni::zverejni(Znacka::nazev(), *oznamit, hovor ? hovor->popis : QString(),
                           std::nullopt);
    }
    // Comes last on purpose of order: its notice replaces the one about disabled notifications
    // when both apply.
    if (varovani) {
        varujPredStartem(*varovani);
    }
}

// The notice is set every time, but the notification is limited. The free space is measured anew
// here, as the caller passes only the sentence.
void AppStav::varujPredStartem(const QString& varovani) {
    log(QStringLiteral("Start nahrávání: ") + varovani);
    setUpozorneni(varovani);
    const bool hlasite = MistoNaDisku::varovaniPredStartemHlasite(
        MistoNaDisku::volno(Cesty::nahravky(), QProcessEnvironment::systemEnvironment()));
    const QDateTime ted = Hodiny::ted();
    // A loud warning ignores the interval, a quiet one needs more than odstupOznameni seconds
    // since the last. Either kind, once sent, restarts the interval.
    if (hlasite ||
        varovaniMistaPoslano_.secsTo(ted) > static_cast<qint64>(Pripravenost::odstupOznameni)) {
        varovaniMistaPoslano_ = ted;
        oznam(QStringLiteral("Dochází místo na disku"), varovani, std::nullopt, hlasite);
    }
}

void AppStav::prepniNahravani() {
    KVELO_JEN_HLAVNI_VLAKNO();
    if (nahrava()) {
        zastavit();
        return;
    }
    zacniNahravat(nabidka_);
}

// The failure paths of zacniSPovolenim() end here. The notice is always set, and a call that is
// not being recorded is always announced too, even with the popover open.
void AppStav::nespustilo(const QString& veta, const std::optional<ZjistenyHovor>& hovor) {
    setUpozorneni(veta);
    // Who started by hand with the popover open reads the notice card.
    if (!hovor && oknaAplikace("AppStav::nespustilo").popoverJeVidet()) {
        return;
    }
    oznam(hovor ? QStringLiteral("Hovor se nenahrává") : QStringLiteral("Nahrávání se nespustilo"),
          veta, std::nullopt, true);
}

}  // namespace kvelo
