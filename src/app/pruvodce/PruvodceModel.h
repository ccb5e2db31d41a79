#pragma once

// The guide's window gets all it shows through this header: the model's
// state and operations, the guide's values they are made of, and what its
// views show beside them: every text by key (PruvodceText), the sentence for
// the other participants (PruvodceVeta), the projects step's rules
// (PruvodceProjekty) and the done step's language hook (PruvodceFunkce).
#include "brand/MaskotStav.h"
#include "wizard/PruvodceFunkce.h"
#include "wizard/PruvodceKrok.h"
#include "wizard/PruvodcePaticka.h"
#include "wizard/PruvodceProjekty.h"
#include "wizard/PruvodceSluzby.h"
#include "wizard/PruvodceText.h"
#include "wizard/PruvodceUrovne.h"
#include "wizard/PruvodceVeta.h"

#include <QColor>
#include <QList>
#include <QObject>
#include <QSet>
#include <QStringList>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>

namespace kvelo {

class CasovacHodin;

// The one model behind the first-run guide: which step is shown and how the
// user moves between steps, what entering and leaving a step starts and
// stops, every footer, the permission requests, the computer-sound check, the
// test recording and its evaluation, the mascot and the announcements. It
// reaches the application only through its services. The views read its
// state, redraw on zmena() and call its operations; it records the direction
// of a move and whether motion is reduced, and leaves animating to them.
// Main thread; every service answer is applied only while the model exists.
class PruvodceModel : public QObject {
    Q_OBJECT

public:
    // The wizard stops a test recording by itself at this length (seconds).
    static constexpr double maxDelkaZkusebni = 30;

    // The sample meeting's phase during the test.
    enum class FazeSchuzky { predUkazkou, ukazkaHraje, tedTy };

    // What the test proved of each track.
    using Overeno = ZkusebniSchuzka::Overeno;

    // A finding's fix: the link's text and the step it leads to.
    struct Oprava {
        QString titulek;
        PruvodceKrok krok;
        bool operator==(const Oprava&) const = default;
    };

    // Starts at `zacatek`, else where the user last was, else at the welcome
    // step. Enters no step and asks nothing of the user.
    explicit PruvodceModel(PruvodceSluzby sluzby, std::optional<PruvodceKrok> zacatek = {},
                           QObject* rodic = nullptr);
    ~PruvodceModel() override;

    static bool maSeUkazat(const UlozistePruvodce& uloziste);

    // --- State ---
    PruvodceKrok krok() const { return krok_; }
    bool dopredu() const { return dopredu_; }
    PruvodceKrok nejdale() const { return nejdale_; }
    PruvodcePovoleni mikrofon() const { return mikrofon_; }
    PruvodcePovoleni zvukSystemu() const { return zvukSystemu_; }
    PruvodceServerZvuku serverZvuku() const { return serverZvuku_; }
    // The system asks before the computer's sound is recorded; where it does
    // not, the computer-sound step offers the check instead of a permission.
    bool zvukSePovoluje() const { return sluzby_.opravneni->zvukSePovoluje(); }
    PruvodceKontrolaTicha kontrola() const { return kontrola_; }
    const QSet<PruvodceOpravneni>& cekaNaNastaveni() const { return cekaNaNastaveni_; }
    const VolbyPruvodce& volby() const { return volby_; }
    // Every change of the choices is saved, unless it is a reload.
    void nastavVolby(const VolbyPruvodce& volby);
    const PruvodceFazeNahravky& faze() const { return faze_; }
    const std::optional<VysledekZkusebniNahravky>& vysledek() const { return vysledek_; }
    const QString& nazevMikrofonu() const { return nazevMikrofonu_; }
    const PruvodceStavModelu& stavModelu() const { return stavModelu_; }
    const QSet<PruvodceKrok>& preskoceno() const { return preskoceno_; }
    // The text copied last, while its hint shows.
    const std::optional<QString>& zkopirovano() const { return zkopirovano_; }
    const QStringList& projektyPole() const { return projektyPole_; }
    void nastavProjektyPole(const QStringList& pole);
    // The dot beside the project field `pole` (from 0): the project
    // palette's colours in its order.
    static QColor barvaPoleProjektu(int pole);
    const QStringList& existujiciProjekty() const { return existujiciProjekty_; }
    // Why the last try to create the typed projects failed; none once they
    // were created.
    const std::optional<QString>& chybaProjektu() const { return chybaProjektu_; }
    const std::optional<QString>& popisSlozky() const { return popisSlozky_; }
    const std::optional<PruvodcePovoleni>& oznameni() const { return oznameni_; }
    const QList<PruvodceProhlizec>& prohlizece() const { return prohlizece_; }
    bool cteniKaretProbiha() const { return cteniKaretProbiha_; }
    const QList<ZkusebniSchuzka::Nalez>& nalezy() const { return nalezy_; }
    const Overeno& overeno() const { return overeno_; }
    bool startCekaNaPovoleni() const { return startCekaNaPovoleni_; }
    bool vystupZtlumeny() const { return vystupZtlumeny_; }
    const std::optional<PruvodceUkazkaSchuzky>& ukazka() const { return ukazka_; }
    PruvodceUrovne& urovne() { return urovne_; }
    const PruvodceUrovne& urovne() const { return urovne_; }
    // The countdown mode's wait before recording, as stored.
    int odpocetSekund() const { return sluzby_.uloziste->odpocetSekund(); }
    // Cloud naming can run at the current level and may be chosen.
    bool pojmenovaniDostupne() const { return sluzby_.pojmenovaniDostupne; }
    // Nothing outside fixes the transcripts folder.
    bool slozkuJdeZmenit() const { return sluzby_.nastaveni->slozkuJdeZmenit(); }
    // The done step's transcription language: the choices, the one stored
    // and how a choice is stored; none where the application installed no
    // such hook.
    const std::optional<PruvodceFunkce::JazykPrepisu>& jazykPrepisu() const {
        return PruvodceFunkce::jazykPrepisu;
    }
    // The privacy policy the naming step links to; none: no link.
    const std::optional<QUrl>& zasadySoukromi() const { return PruvodceOdkazy::zasadySoukromi; }
    bool omezitPohyb() const { return omezitPohyb_; }
    void nastavOmezitPohyb(bool omezit) { omezitPohyb_ = omezit; }

    // Set by the window: the wizard finished; open the test transcript.
    std::function<void()> onDokonceno;
    std::function<void(const VysledekZkusebniNahravky&)> onOtevritPrepis;

    // The others' track is proven to work: allowed, or the check heard the
    // tone.
    bool ostatniSvetli() const;
    // The sound check cannot run until the microphone is allowed.
    bool kontrolaCekaNaMikrofon() const;
    // The permission steps still missing, in step order.
    QList<PruvodceKrok> chybejici() const;

    // --- Steps and navigation ---
    void zacni();
    void pokracovat();
    // Only when the footer shows the back button enabled.
    void zpet();
    // Only when the footer offers skipping.
    void preskocit();
    // The one way of changing steps.
    void prejdi(PruvodceKrok cil);
    PruvodceStavKroku stavKroku(PruvodceKrok krok) const;
    void obnovPovoleni();
    void obnovNastaveni();
    void spustKontrolu();
    // Stops what runs; a transcription under way is left to finish.
    void ukonci();
    // For snapshots and tests: sets the step without entering it.
    void nastavNahled(PruvodceKrok krok, std::optional<PruvodceKrok> nejdale = {},
                      const QSet<PruvodceKrok>& preskoceno = {});
    void nastavNahledCekaniNaPovoleni();

    // --- Footer and actions ---
    PruvodcePaticka paticka(PruvodceKrok krok) const;
    PruvodcePaticka paticka() const { return paticka(krok_); }
    void proved(const PruvodceAkce& akce);
    // The naming step's choice; yes only while naming is available.
    void zvolPojmenovani(bool ano);
    void kopiruj(const QString& text);
    // Opens the privacy policy, where there is one.
    void otevriZasadySoukromi();
    void povolOznameni();
    void povolCteniKaret();
    void zmenSlozku();
    void pokracovatVeStahovaniModelu();
    // Takes the stored choices over without saving them.
    void obnovVolby();
    QStringList projektyKZalozeni() const;
    bool cteniKaretZamitnuto() const;
    bool cteniKaretZbyva() const;

    // --- Test recording ---
    QString textNalezu(ZkusebniSchuzka::Nalez nalez) const;
    std::optional<QString> vetaVPoradku() const;
    std::optional<Oprava> opravaNalezu(ZkusebniSchuzka::Nalez nalez) const;
    static FazeSchuzky fazeSchuzky(double cas, const std::optional<PruvodceUkazkaSchuzky>& ukazka);
    FazeSchuzky faziSchuzky() const;
    static QString veta(FazeSchuzky faze);

    // --- Mascot, speech bubble and the done step's mode ---
    KveloZnacka::KveloMaskotStav maskot() const;
    bool maskotJaPovoleno() const;
    bool maskotOstatniPovoleno() const;
    QString veta() const;
    QString popisHotovo() const;
    // Where the menu is found again: the tray item, or without one the
    // application menu.
    QString poznamkaOIkone() const;
    // The microphone step's note on where recording shows: the tray item,
    // or without one the menu's window.
    QString poznamkaONahravani() const;
    QList<RezimDetekce> nabizeneRezimy() const;

signals:
    void zmena();

private:
    // The done step's description as it reads with a tray item.
    QString popisHotovoVPanelu() const;
    void vstup(PruvodceKrok krok);
    void opust(PruvodceKrok krok);
    void spustMereni();
    PruvodcePovoleni& stavOpravneni(PruvodceOpravneni opravneni);
    PruvodcePovoleni stavOpravneni(PruvodceOpravneni opravneni) const;
    // The footer's button that looks at the sound server again, while the
    // server is what stands in the permission's way.
    std::optional<PruvodceTlacitko> zkusitZnovuBezServeru(PruvodceOpravneni opravneni) const;
    void pozadej(PruvodceOpravneni opravneni);
    // Takes what the service says of the sound server. A test that failed
    // for want of one starts over ready once one runs.
    void nastavServer(PruvodceServerZvuku server);
    // The test step follows the output's mute while it waits to record.
    void obnovZtlumeni();
    void pokracujZKroku();
    void dokonci();
    void nastavFazi(const PruvodceFazeNahravky& faze);
    void ohlasFazi(const PruvodceFazeNahravky& predchozi);
    void zrusNahravani();
    void nahrat();
    void udalost(const UdalostZkusebniNahravky& u);
    void vyhodnotZkousku();
    void zastavZkousku();

    PruvodceSluzby sluzby_;
    PruvodceKrok krok_;
    bool dopredu_ = true;
    PruvodceKrok nejdale_;
    PruvodcePovoleni mikrofon_;
    PruvodcePovoleni zvukSystemu_;
    PruvodceServerZvuku serverZvuku_;
    PruvodceKontrolaTicha kontrola_ = PruvodceKontrolaTicha::neprobehla;
    QSet<PruvodceOpravneni> cekaNaNastaveni_;
    VolbyPruvodce volby_;
    bool nacitamVolby_ = false;
    PruvodceFazeNahravky faze_;
    std::optional<VysledekZkusebniNahravky> vysledek_;
    QString nazevMikrofonu_;
    PruvodceStavModelu stavModelu_;
    QSet<PruvodceKrok> preskoceno_;
    std::optional<QString> zkopirovano_;
    std::unique_ptr<CasovacHodin> konecZkopirovano_;
    std::unique_ptr<OdberPruvodce> odberModelu_;
    std::unique_ptr<OdberPruvodce> odberServeru_;
    // While the test step shows.
    std::unique_ptr<OdberPruvodce> odberVystupu_;
    QStringList projektyPole_;
    QStringList existujiciProjekty_;
    std::optional<QString> chybaProjektu_;
    std::optional<QString> popisSlozky_;
    std::optional<PruvodcePovoleni> oznameni_;
    QList<PruvodceProhlizec> prohlizece_;
    bool cteniKaretProbiha_ = false;
    QList<ZkusebniSchuzka::Nalez> nalezy_;
    Overeno overeno_;
    bool startCekaNaPovoleni_ = false;
    bool opravujePoZkousce_ = false;
    bool vystupZtlumeny_ = false;
    QList<ZkusebniSchuzka::Vzorek> vzorky_;
    std::optional<PruvodceUkazkaSchuzky> ukazka_;
    PruvodceUrovne urovne_;
    bool omezitPohyb_ = false;
};

}  // namespace kvelo
