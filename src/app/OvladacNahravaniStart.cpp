// The start of every recording: permissions, free space, the record and its
// folder, the recorder, the safeguards, the tick and the hold on sleep.
#include "app/OvladacNahravani.h"

#include "app/HlidaniNahravky.h"
#include "app/OknaAplikace.h"
#include "app/OvladacNabidky.h"
#include "app/OvladacUpozorneni.h"
#include "app/ZkusebniNahravka.h"
#include "app/ZverejnenyStav.h"
#include "brand/Znacka.h"
#include "core/CasovacHodin.h"
#include "core/Cesty.h"
#include "core/Hodiny.h"
#include "core/Identita.h"
#include "core/Log.h"
#include "core/PravidlaVlaken.h"
#include "permissions/HlaskyPovoleni.h"
#include "permissions/VyzvaPovoleni.h"
#include "platform/energie/DrzeniSpanku.h"
#include "platform/oznameni/Oznameni.h"
#include "recorder/MistoNaDisku.h"
#include "recorder/NahravacChyba.h"

#include <QDir>
#include <QPointer>

namespace kvelo {

namespace {

constexpr double periodaTiku = 0.1;
const QString duvodBdeni = QStringLiteral("Nahrávání hovoru");

}  // namespace

// Runs only the checks that need no answer, then asks for the microphone; zacniSPovolenim() does
// the actual start. A return from here therefore does not mean that a recording runs.
void OvladacNahravani::zacni(const std::optional<ZjistenyHovor>& hovor,
                             const std::optional<QString>& projekt,
                             const std::optional<QString>& oznamit, bool zkusebni) {
    KVELO_JEN_HLAVNI_VLAKNO();
    if (stav_.nahrava()) {
        return;
    }
    nabidky_.zavri();

    const auto prostredi = QProcessEnvironment::systemEnvironment();
    // A missing permission is told but does not end the start: the request below still goes out,
    // and its answer decides.
    if (const auto veta =
            OvladacUpozorneni::vetaCekaNaPovoleni(KontrolaPovoleni::aktualni(prostredi))) {
        log(QStringLiteral("Start nahrávání čeká na povolení: ") + *veta);
        stav_.setUpozorneni(*veta);
        OvladacUpozorneni::oznam(hovor ? QStringLiteral("Schůzka se zatím nenahrává")
                                       : QStringLiteral("Nahrávání čeká na povolení"),
                                 *veta, std::nullopt, true);
        if (oteviraOkna()) {
            oknaAplikace("OvladacNahravani::zacni").otevriPovoleni(KontrolaPovoleni::poMigraci());
        }
    }
    std::optional<int> pokus;
    // The attempt's number travels with the request, so that muzeZacit() can judge this very
    // attempt when the answer comes.
    if (zkusebni) {
        pokus = zkusebni_.novyPokus();
    }
    // The controller lives as long as the published state.
    Nahravac::pozadejOPovoleni(zvuk_, [this, ja = QPointer(&stav_), hovor, projekt, oznamit,
                                       zkusebni, pokus](bool povoleno) {
        // The QPointer turns null when the published state is destroyed, so an answer arriving
        // after that does not touch the controller. The arguments are captured by value because
        // the caller's own may be gone by then.
        if (ja) {
            zacniSPovolenim(povoleno, hovor, projekt, oznamit, zkusebni, pokus);
        }
    });
}

void OvladacNahravani::zacniSPovolenim(bool povoleno, const std::optional<ZjistenyHovor>& hovor,
                                       const std::optional<QString>& projekt,
                                       const std::optional<QString>& oznamit, bool zkusebni,
                                       std::optional<int> pokus) {
    KVELO_JEN_HLAVNI_VLAKNO();
    if (zkusebni && !zkusebni_.muzeZacit(pokus)) {
        return;
    }
    // Checked again, since another start may have gone through while this one waited for its
    // answer.
    if (stav_.nahrava()) {
        return;
    }
    if (!povoleno) {
        // A refusal has two causes that need different advice: no sound server answers, or the
        // microphone is not allowed.
        const bool bezServeru = zvuk_->spojeni() == SpojeniZvuku::nikdo;
        // What the start found holds for every surface at once, not only
        // from the next periodic check on.
        if (bezServeru) {
            stav_.setServerZvukuNebezi(true);
        }
        upozorneni_.nespustilo(
            bezServeru ? HlaskyPovoleni::serverNebezi() : HlaskyPovoleni::mikrofonNepovolen(),
            hovor);
        return;
    }
    const auto prostredi = QProcessEnvironment::systemEnvironment();
    std::optional<QString> varovani;
    // Three outcomes: Nespoustet ends the start before any record exists, Varovat lets it go on
    // with a warning, and anything else passes silently.
    const MistoNaDisku::PredStartem predStartem =
        MistoNaDisku::predStartem(MistoNaDisku::volno(Cesty::nahravky(), prostredi));
    if (const auto* ne = std::get_if<MistoNaDisku::Nespoustet>(&predStartem)) {
        log(QStringLiteral("Start nahrávání: ") + ne->veta);
        upozorneni_.nespustilo(ne->veta, hovor);
        return;
    }
    if (const auto* v = std::get_if<MistoNaDisku::Varovat>(&predStartem)) {
        // Kept until the recorder runs: a start that fails later tells its own reason, and this
        // warning is then dropped.
        varovani = v->veta;
    }

    Seance s;
    try {
        s = Seance::nova(QStringLiteral("mac"),
                         hovor ? std::optional(hovor->aplikace) : std::nullopt,
                         hovor ? std::optional(hovor->bundleID) : std::nullopt, Hodiny::ted());
    } catch (const std::exception& e) {
        // No recording has been published yet, so there is no state to take back here, unlike when
        // the recorder fails below.
        log(QStringLiteral("Start nahrávání selhal: ") + QString::fromUtf8(e.what()));
        const LidskaChyba chyba = ChyboveHlasky::nahravaniNespustilo(QString::fromUtf8(e.what()));
        stav_.setChybaStartu(chyba);
        upozorneni_.nespustilo(chyba.veta, hovor);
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
    OvladacUpozorneni::zavriPanel();
    // Published before the recorder starts, because priSegmentu() ignores a file reported while
    // there is neither a running nor a just-stopped recording.
    stav_.setSeance(s);
    zacatekMs_ = s.zacatek.toMSecsSinceEpoch();
    // A recording made by hand gets no id here, so it does not end with a detected call.
    seanceZDetekce_ = hovor ? std::optional(s.id) : std::nullopt;
    zkusebni_.zacala(zkusebni ? std::optional(s.id) : std::nullopt);

    odpojenaOdDetekce_.reset();
    // A start warning has told about the disk: the running recording's
    // first check is due at once, and its 1 GB warning is not repeated.
    hlidani_.novaNahravka(varovani.has_value());
    // Clears what an earlier attempt or the permission check in zacni() left on show. It has to
    // come before the notices at the end of this method, or it would wipe them.
    stav_.setUpozorneni(std::nullopt);
    upozorneni_.novaNahravka();

    try {
        // The recorder gets the same start moment that `zacatekMs_` holds, so its files and the
        // tick count from one origin.
        nahravac_->start(s.slozka(), s.zacatek);
    } catch (const std::exception& e) {
        const QString popis = popisChyby(e);
        log(QStringLiteral("Start nahrávání selhal: ") + popis);
        // Takes back what was published above and deletes the folder, so a failed start leaves no
        // empty recording behind. The tick and the hold on sleep are made only after this block,
        // so they need no undoing.
        stav_.setSeance(std::nullopt);
        seanceZDetekce_.reset();
        zkusebni_.zacala(std::nullopt);
        QDir(s.slozka()).removeRecursively();
        // The pointer form of the cast gives null for other exceptions, which then get the general
        // message. A missing microphone is told only through nespustilo(), without setting
        // `chybaStartu`.
        const auto* chyba = dynamic_cast<const NahravacChyba*>(&e);
        if (chyba && chyba->druh() == NahravacChyba::Druh::zadnyMikrofon) {
            upozorneni_.nespustilo(
                QStringLiteral(
                    "Nahrávání se nespustilo, počítač teď nemá žádný mikrofon. "
                    "Připoj ho nebo vyber vstup v\u00A0Nastavení systému\u00A0›\u00A0Zvuk."),
                hovor);
            return;
        }
        const LidskaChyba lidska = ChyboveHlasky::nahravaniNespustilo(popis);
        stav_.setChybaStartu(lidska);
        upozorneni_.nespustilo(lidska.veta, hovor);
        return;
    }

    // Taken only once the recorder runs; ukonci() lets it go by resetting the pointer.
    aktivitaSpanku_ = zabranSpanku(Znacka::nazev(), duvodBdeni, Identita::ostryProvoz());
    // Set by hand because the timer has not ticked yet: with a `ted` left from 40 s before the
    // start, casNahravky() would give -40.
    stav_.setTed(Hodiny::tedUtc());
    tikTimer_ = std::make_unique<CasovacHodin>(periodaTiku, [this] { tik(); });
    log(QStringLiteral("Nahrávání začalo: ") + s.id + QStringLiteral(" [") +
        (hovor ? hovor->doLogu() : QStringLiteral("ručně")) + QLatin1Char(']'));

    // Told once per run of the application. A test recording neither shows this notice nor uses up
    // that one time, so the first ordinary recording still brings it.
    if (!zkusebni && KontrolaPovoleni::oznameniZakazana(prostredi) && !varovanoOznameni_) {
        varovanoOznameni_ = true;
        log(QStringLiteral("Start nahrávání: oznámení jsou zakázaná, upozorňuji v liště"));
        stav_.setUpozorneni(OvladacUpozorneni::zpravaOznameniVypnuta(stav_.bezListy()));
    }
    if (oznamit) {
        Oznameni::zverejni(Znacka::nazev(), *oznamit, hovor ? hovor->popis : QString(),
                           std::nullopt);
    }
    // The disk warning comes last, after the old notice was cleared and the start can no longer
    // fail.
    if (varovani) {
        upozorneni_.varujPredStartem(*varovani);
    }
}

}  // namespace kvelo
