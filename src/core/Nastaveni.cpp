#include "core/Nastaveni.h"

#include "core/Balicek.h"
#include "core/Cesty.h"
#include "core/Identita.h"
#include "core/KliceNastaveni.h"
#include "core/MigraceNastaveni.h"
#include "core/PravidlaVlaken.h"
#include "core/PromennaKvelo.h"
#include "core/SeriovaFronta.h"

#include <QCoreApplication>
#include <QMutexLocker>

#include <limits>

namespace kvelo {

namespace {

namespace klic = KliceNastaveni;

// An integer setting outside the range of the property reads as missing.
int celeCislo(const DomenaNastaveni& d, const QString& k, int vychozi) {
    const auto hodnota = d.celeCislo(k);
    if (!hodnota || *hodnota < std::numeric_limits<int>::min() ||
        *hodnota > std::numeric_limits<int>::max()) {
        return vychozi;
    }
    return static_cast<int>(*hodnota);
}

// Each kind of setting in its type in the domain; the two choices are
// stored as their raw texts.
void zapis(DomenaNastaveni& d, const QString& k, const QString& hodnota) {
    d.nastavText(k, hodnota);
}
void zapis(DomenaNastaveni& d, const QString& k, int hodnota) {
    d.nastavCeleCislo(k, hodnota);
}
void zapis(DomenaNastaveni& d, const QString& k, bool hodnota) {
    d.nastavLogickou(k, hodnota);
}
void zapis(DomenaNastaveni& d, const QString& k, const QStringList& hodnota) {
    d.nastavTexty(k, hodnota);
}
void zapis(DomenaNastaveni& d, const QString& k, RezimDetekce hodnota) {
    d.nastavText(k, textRezimu(hodnota));
}
void zapis(DomenaNastaveni& d, const QString& k, Vzhled hodnota) {
    d.nastavText(k, textVzhledu(hodnota));
}

// The application's own domain: the one named by its bundle identifier.
std::unique_ptr<DomenaNastaveni> standardniDomena() {
    if (const auto id = Balicek::identifikator()) {
        if (auto domena = DomenaNastaveni::otevri(*id)) {
            return domena;
        }
    }
    return DomenaNastaveni::otevri(QStringLiteral("kvelo"));
}

std::unique_ptr<DomenaNastaveni> zvolDomenu() {
    const QString produkcni = Identita::produkcniID();
    const QString stare = Identita::stareID();
    const auto neniVlastni = [&](const std::optional<QString>& nazev) {
        return nazev && *nazev != produkcni && *nazev != stare;
    };
    const auto presmerovani = promennaKvelo("KVELO_NASTAVENI");
    if (neniVlastni(presmerovani)) {
        // A name that is not a plain file name cannot be opened and counts as
        // no redirection.
        if (auto domena = DomenaNastaveni::otevri(*presmerovani)) {
            const auto zdroj = promennaKvelo("KVELO_MIGRACE_Z");
            if (neniVlastni(zdroj)) {
                MigraceNastaveni::proved(*zdroj, *domena);
            }
            return domena;
        }
    }
    std::unique_ptr<DomenaNastaveni> domena;
    if (Identita::jeOstra()) {
        domena = standardniDomena();
        MigraceNastaveni::proved(stare, *domena);
    } else {
        domena = DomenaNastaveni::otevri(produkcni);
        if (!domena) {
            domena = standardniDomena();
        }
    }
    return domena;
}

}  // namespace

QString vychoziUrovenPojmenovani(std::optional<bool> ulozenyPrepinac, bool claudeVMacu) {
    return ulozenyPrepinac.value_or(false) && claudeVMacu ? QStringLiteral("claude")
                                                          : QStringLiteral("server");
}

DomenaNastaveni& Nastaveni::domena() {
    static DomenaNastaveni* const d = zvolDomenu().release();
    return *d;
}

Nastaveni& Nastaveni::shared() {
    static Nastaveni* const s = [] {
        auto* nastaveni = new Nastaveni(domena());
        if (QCoreApplication* aplikace = QCoreApplication::instance()) {
            nastaveni->moveToThread(aplikace->thread());
        }
        return nastaveni;
    }();
    return *s;
}

Nastaveni::Nastaveni(DomenaNastaveni& d, QObject* rodic)
    : QObject(rodic),
      d_(d),
      rezim_(rezimZTextu(d.text(klic::rezim).value_or(QString())).value_or(RezimDetekce::zeptat)),
      odpocetSekund_(celeCislo(d, klic::odpocetSekund, 15)),
      slozkaPrepisu_(d.text(klic::slozkaPrepisu).value_or(Cesty::vychoziPrepisy())),
      slovnik_(d.text(klic::slovnik).value_or(QString())),
      uchovatAudioDni_(celeCislo(d, klic::uchovatAudioDni, 60)),
      pojmenovatPresClaude_(d.logicka(klic::pojmenovatPresClaude).value_or(false)),
      aiJenCist_(d.logicka(klic::aiJenCist).value_or(false)),
      modelClaude_(d.text(klic::modelClaude).value_or(QStringLiteral("haiku"))),
      urovenPojmenovani_(
          d.text(klic::urovenPojmenovani)
              .value_or(vychoziUrovenPojmenovani(d.logicka(klic::pojmenovatPresClaude),
                                                 Cesty::jeSpustitelny(Cesty::claude())))),
      jazykPrepisu_(d.text(klic::jazykPrepisu).value_or(QStringLiteral("cs"))),
      slovnikCelouSchuzku_(d.logicka(klic::slovnikCelouSchuzku).value_or(false)),
      slovnikPodleProjektu_(d.logicka(klic::slovnikPodleProjektu).value_or(false)),
      vzdyNahravat_(d.texty(klic::vzdyNahravat).value_or(QStringList())),
      nikdyNenabizet_(d.texty(klic::nikdyNenabizet).value_or(QStringList())),
      vzhled_(vzhledZTextu(d.text(klic::vzhled).value_or(QString())).value_or(Vzhled::system)) {}

template <typename T>
T Nastaveni::precti(const T& pole) const {
    const QMutexLocker zamek(&zamek_);
    return pole;
}

template <typename T, typename Signal>
void Nastaveni::nastav(T& pole, const QString& k, const T& hodnota, Signal zmena) {
    KVELO_JEN_HLAVNI_VLAKNO();
    {
        const QMutexLocker zamek(&zamek_);
        pole = hodnota;
    }
    zapis(d_, k, hodnota);
    emit(this->*zmena)(hodnota);
}

RezimDetekce Nastaveni::rezim() const {
    return precti(rezim_);
}
int Nastaveni::odpocetSekund() const {
    return precti(odpocetSekund_);
}
QString Nastaveni::slozkaPrepisu() const {
    return precti(slozkaPrepisu_);
}
QString Nastaveni::slovnik() const {
    return precti(slovnik_);
}
int Nastaveni::uchovatAudioDni() const {
    return precti(uchovatAudioDni_);
}
bool Nastaveni::pojmenovatPresClaude() const {
    return precti(pojmenovatPresClaude_);
}
bool Nastaveni::aiJenCist() const {
    return precti(aiJenCist_);
}
QString Nastaveni::modelClaude() const {
    return precti(modelClaude_);
}
QString Nastaveni::urovenPojmenovani() const {
    return precti(urovenPojmenovani_);
}
QString Nastaveni::jazykPrepisu() const {
    return precti(jazykPrepisu_);
}
bool Nastaveni::slovnikCelouSchuzku() const {
    return precti(slovnikCelouSchuzku_);
}
bool Nastaveni::slovnikPodleProjektu() const {
    return precti(slovnikPodleProjektu_);
}
QStringList Nastaveni::vzdyNahravat() const {
    return precti(vzdyNahravat_);
}
QStringList Nastaveni::nikdyNenabizet() const {
    return precti(nikdyNenabizet_);
}
Vzhled Nastaveni::vzhled() const {
    return precti(vzhled_);
}

void Nastaveni::setRezim(RezimDetekce hodnota) {
    nastav(rezim_, klic::rezim, hodnota, &Nastaveni::rezimChanged);
}

void Nastaveni::setOdpocetSekund(int hodnota) {
    nastav(odpocetSekund_, klic::odpocetSekund, hodnota, &Nastaveni::odpocetSekundChanged);
}

void Nastaveni::setSlozkaPrepisu(const QString& hodnota) {
    nastav(slozkaPrepisu_, klic::slozkaPrepisu, hodnota, &Nastaveni::slozkaPrepisuChanged);
}

void Nastaveni::setSlovnik(const QString& hodnota) {
    nastav(slovnik_, klic::slovnik, hodnota, &Nastaveni::slovnikChanged);
}

void Nastaveni::setUchovatAudioDni(int hodnota) {
    nastav(uchovatAudioDni_, klic::uchovatAudioDni, hodnota, &Nastaveni::uchovatAudioDniChanged);
}

void Nastaveni::setPojmenovatPresClaude(bool hodnota) {
    nastav(pojmenovatPresClaude_, klic::pojmenovatPresClaude, hodnota,
           &Nastaveni::pojmenovatPresClaudeChanged);
}

void Nastaveni::setAiJenCist(bool hodnota) {
    nastav(aiJenCist_, klic::aiJenCist, hodnota, &Nastaveni::aiJenCistChanged);
}

void Nastaveni::setModelClaude(const QString& hodnota) {
    nastav(modelClaude_, klic::modelClaude, hodnota, &Nastaveni::modelClaudeChanged);
}

void Nastaveni::setUrovenPojmenovani(const QString& hodnota) {
    nastav(urovenPojmenovani_, klic::urovenPojmenovani, hodnota,
           &Nastaveni::urovenPojmenovaniChanged);
}

void Nastaveni::setJazykPrepisu(const QString& hodnota) {
    nastav(jazykPrepisu_, klic::jazykPrepisu, hodnota, &Nastaveni::jazykPrepisuChanged);
}

void Nastaveni::setSlovnikCelouSchuzku(bool hodnota) {
    nastav(slovnikCelouSchuzku_, klic::slovnikCelouSchuzku, hodnota,
           &Nastaveni::slovnikCelouSchuzkuChanged);
}

void Nastaveni::setSlovnikPodleProjektu(bool hodnota) {
    nastav(slovnikPodleProjektu_, klic::slovnikPodleProjektu, hodnota,
           &Nastaveni::slovnikPodleProjektuChanged);
}

void Nastaveni::setVzdyNahravat(const QStringList& hodnota) {
    nastav(vzdyNahravat_, klic::vzdyNahravat, hodnota, &Nastaveni::vzdyNahravatChanged);
}

void Nastaveni::setNikdyNenabizet(const QStringList& hodnota) {
    nastav(nikdyNenabizet_, klic::nikdyNenabizet, hodnota, &Nastaveni::nikdyNenabizetChanged);
}

void Nastaveni::setVzhled(Vzhled hodnota) {
    nastav(vzhled_, klic::vzhled, hodnota, &Nastaveni::vzhledChanged);
    pouzijVzhled(hodnota);
}

void Nastaveni::pouzijVzhled(Vzhled vzhled) {
    SeriovaFronta::naHlavnimVlakne([this, vzhled] { emit pouzitVzhled(vzhled); });
}

}  // namespace kvelo
