#include "core/Nastaveni.h"

#include "core/Balicek.h"
#include "core/Cesty.h"
#include "core/Identita.h"
#include "core/MigraceNastaveni.h"
#include "core/PromennaKvelo.h"
#include "core/SeriovaFronta.h"

#include <QCoreApplication>
#include <QMutexLocker>

#include <limits>

namespace kvelo {

namespace {

// The keys of the settings domain: one per setting, named as the setting.
namespace klic {
const QString rezim = QStringLiteral("rezim");
const QString odpocetSekund = QStringLiteral("odpocetSekund");
const QString slozkaPrepisu = QStringLiteral("slozkaPrepisu");
const QString slovnik = QStringLiteral("slovnik");
const QString uchovatAudioDni = QStringLiteral("uchovatAudioDni");
const QString pojmenovatPresClaude = QStringLiteral("pojmenovatPresClaude");
const QString aiJenCist = QStringLiteral("aiJenCist");
const QString modelClaude = QStringLiteral("modelClaude");
const QString urovenPojmenovani = QStringLiteral("urovenPojmenovani");
const QString jazykPrepisu = QStringLiteral("jazykPrepisu");
const QString slovnikCelouSchuzku = QStringLiteral("slovnikCelouSchuzku");
const QString slovnikPodleProjektu = QStringLiteral("slovnikPodleProjektu");
const QString vzdyNahravat = QStringLiteral("vzdyNahravat");
const QString nikdyNenabizet = QStringLiteral("nikdyNenabizet");
const QString vzhled = QStringLiteral("vzhled");
}  // namespace klic

// An integer setting outside the range of the property reads as missing.
int celeCislo(const DomenaNastaveni& d, const QString& k, int vychozi) {
    const auto hodnota = d.celeCislo(k);
    if (!hodnota || *hodnota < std::numeric_limits<int>::min() ||
        *hodnota > std::numeric_limits<int>::max()) {
        return vychozi;
    }
    return static_cast<int>(*hodnota);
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

template <typename T>
void Nastaveni::uloz(T& pole, const T& hodnota) {
    const QMutexLocker zamek(&zamek_);
    pole = hodnota;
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
    uloz(rezim_, hodnota);
    d_.nastavText(klic::rezim, textRezimu(hodnota));
    emit rezimChanged(hodnota);
}

void Nastaveni::setOdpocetSekund(int hodnota) {
    uloz(odpocetSekund_, hodnota);
    d_.nastavCeleCislo(klic::odpocetSekund, hodnota);
    emit odpocetSekundChanged(hodnota);
}

void Nastaveni::setSlozkaPrepisu(const QString& hodnota) {
    uloz(slozkaPrepisu_, hodnota);
    d_.nastavText(klic::slozkaPrepisu, hodnota);
    emit slozkaPrepisuChanged(hodnota);
}

void Nastaveni::setSlovnik(const QString& hodnota) {
    uloz(slovnik_, hodnota);
    d_.nastavText(klic::slovnik, hodnota);
    emit slovnikChanged(hodnota);
}

void Nastaveni::setUchovatAudioDni(int hodnota) {
    uloz(uchovatAudioDni_, hodnota);
    d_.nastavCeleCislo(klic::uchovatAudioDni, hodnota);
    emit uchovatAudioDniChanged(hodnota);
}

void Nastaveni::setPojmenovatPresClaude(bool hodnota) {
    uloz(pojmenovatPresClaude_, hodnota);
    d_.nastavLogickou(klic::pojmenovatPresClaude, hodnota);
    emit pojmenovatPresClaudeChanged(hodnota);
}

void Nastaveni::setAiJenCist(bool hodnota) {
    uloz(aiJenCist_, hodnota);
    d_.nastavLogickou(klic::aiJenCist, hodnota);
    emit aiJenCistChanged(hodnota);
}

void Nastaveni::setModelClaude(const QString& hodnota) {
    uloz(modelClaude_, hodnota);
    d_.nastavText(klic::modelClaude, hodnota);
    emit modelClaudeChanged(hodnota);
}

void Nastaveni::setUrovenPojmenovani(const QString& hodnota) {
    uloz(urovenPojmenovani_, hodnota);
    d_.nastavText(klic::urovenPojmenovani, hodnota);
    emit urovenPojmenovaniChanged(hodnota);
}

void Nastaveni::setJazykPrepisu(const QString& hodnota) {
    uloz(jazykPrepisu_, hodnota);
    d_.nastavText(klic::jazykPrepisu, hodnota);
    emit jazykPrepisuChanged(hodnota);
}

void Nastaveni::setSlovnikCelouSchuzku(bool hodnota) {
    uloz(slovnikCelouSchuzku_, hodnota);
    d_.nastavLogickou(klic::slovnikCelouSchuzku, hodnota);
    emit slovnikCelouSchuzkuChanged(hodnota);
}

void Nastaveni::setSlovnikPodleProjektu(bool hodnota) {
    uloz(slovnikPodleProjektu_, hodnota);
    d_.nastavLogickou(klic::slovnikPodleProjektu, hodnota);
    emit slovnikPodleProjektuChanged(hodnota);
}

void Nastaveni::setVzdyNahravat(const QStringList& hodnota) {
    uloz(vzdyNahravat_, hodnota);
    d_.nastavTexty(klic::vzdyNahravat, hodnota);
    emit vzdyNahravatChanged(hodnota);
}

void Nastaveni::setNikdyNenabizet(const QStringList& hodnota) {
    uloz(nikdyNenabizet_, hodnota);
    d_.nastavTexty(klic::nikdyNenabizet, hodnota);
    emit nikdyNenabizetChanged(hodnota);
}

void Nastaveni::setVzhled(Vzhled hodnota) {
    uloz(vzhled_, hodnota);
    d_.nastavText(klic::vzhled, textVzhledu(hodnota));
    emit vzhledChanged(hodnota);
    pouzijVzhled(hodnota);
}

void Nastaveni::pouzijVzhled(Vzhled vzhled) {
    SeriovaFronta::naHlavnimVlakne([this, vzhled] { emit pouzitVzhled(vzhled); });
}

}  // namespace kvelo
