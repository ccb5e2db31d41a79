#include "snimky/ukazky/UkazkovaKnihovna.h"

#include "app/knihovna/KnihovnaModel.h"
#include "app/popover/PopoverModel.h"
#include "core/Cesty.h"
#include "core/Hodiny.h"
#include "core/Nastaveni.h"
#include "snimky/ukazky/TichyPrehravac.h"
#include "store/Knihovna.h"
#include "store/Projekty.h"
#include "store/Sklad.h"

#include <QDir>
#include <QFile>

namespace kvelo {

namespace {

std::optional<QByteArray> precti(const QString& cesta) {
    QFile f(cesta);
    if (!f.open(QIODevice::ReadOnly)) {
        return std::nullopt;
    }
    return f.readAll();
}

}  // namespace

// The transcripts folder is read on the library's own queue too: it is
// changed only once that queue has done what was asked of it, and the views
// that would ask for more are gone or not yet made.
UkazkovaKnihovna::UkazkovaKnihovna() {
    Knihovna::shared().obnov();
    projektyPred_ = precti(Cesty::projektyJSON());
    nahrada_.emplace(slozka_.path());
    // The samples' own projects only, whatever the support folder holds.
    nastavProjekty({});
}

UkazkovaKnihovna::~UkazkovaKnihovna() {
    Knihovna::shared().obnov();
    // Only the versions the samples made: an id of a sample may be one of
    // the support folder's own transcripts too.
    for (auto i = verzePred_.cbegin(); i != verzePred_.cend(); ++i) {
        QDir slozka(VerzePrepisu::slozka(i.key()));
        for (const QString& soubor : slozka.entryList(QDir::Files | QDir::Hidden)) {
            if (!i.value().contains(soubor)) {
                slozka.remove(soubor);
            }
        }
        slozka.rmdir(slozka.absolutePath());
    }
    if (projektyPred_) {
        QFile f(Cesty::projektyJSON());
        if (f.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            f.write(*projektyPred_);
        }
    } else {
        QFile::remove(Cesty::projektyJSON());
    }
    nahrada_.reset();
    Knihovna::shared().obnov();
}

Prepis UkazkovaKnihovna::uloz(const Prepis& prepis, std::optional<VerzePrepisu::Duvod> duvodVerze) {
    if (!verzePred_.contains(prepis.id)) {
        const QStringList pred =
            QDir(VerzePrepisu::slozka(prepis.id)).entryList(QDir::Files | QDir::Hidden);
        verzePred_.insert(prepis.id, QSet<QString>(pred.cbegin(), pred.cend()));
    }
    const Prepis p = Sklad::uloz(prepis, duvodVerze);
    Knihovna::shared().obnov();
    return p;
}

void UkazkovaKnihovna::nastavProjekty(const QList<Projekt>& projekty) {
    Projekty::uloz(projekty);
    Knihovna::shared().obnov();
}

const QList<Prepis>& UkazkovaKnihovna::prepisy() const {
    return Knihovna::shared().prepisy();
}

std::shared_ptr<KnihovnaModel> UkazkovaKnihovna::modelKnihovny() const {
    return std::make_shared<KnihovnaModel>(
        std::make_unique<KNStav>(std::make_unique<TichyPrehravac>()), Knihovna::shared());
}

std::shared_ptr<PopoverModel> UkazkovaKnihovna::modelPopoveru(ZverejnenyStav& stav,
                                                              AkcePopoveru akce) const {
    return std::make_shared<PopoverModel>(stav, Knihovna::shared(), Nastaveni::shared(),
                                          std::move(akce));
}

Prepis UkazkovaKnihovna::novy(const QString& nazev, const QString& projekt, qint64 pred,
                              double delka, const QList<std::pair<QString, QString>>& odstavce) {
    Prepis p;
    p.datum = Hodiny::ted().addSecs(-pred);
    p.id = p.datum.toString(QStringLiteral("yyyyMMdd-HHmmss"));
    p.nazev = nazev;
    p.projekt = projekt.isEmpty() ? Projekt::nezarazeno : projekt;
    p.delka = delka;
    p.zdroj = QStringLiteral("mac");
    p.mluvci = {QStringLiteral("Já"), QStringLiteral("Ostatní")};
    QList<Odstavec> telo;
    for (const auto& [kdo, text] : odstavce) {
        const int i = static_cast<int>(telo.size());
        telo.append({i, 4.0 + i * 23.0, kdo, text});
    }
    if (telo.isEmpty()) {
        telo.append({0, 1, QStringLiteral("Já"), QStringLiteral("Dobrý den.")});
    }
    p.telo = kvelo::telo(telo);
    return p;
}

}  // namespace kvelo
