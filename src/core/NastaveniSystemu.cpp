#include "core/NastaveniSystemu.h"

#include "core/Cesty.h"

#include <QProcess>
#include <QStandardPaths>

#include <vector>

namespace kvelo::NastaveniSystemu {

namespace {

// "SLOZKA" in an argument list stands for the folder to open.
const QString slozkaMisto = QStringLiteral("SLOZKA");

struct Kandidat {
    QString program;
    QStringList argumenty;
};

std::vector<Kandidat> kandidati(const QString& adresa) {
    const Kandidat nastaveniZvuku{QStringLiteral("gnome-control-center"),
                                  {QStringLiteral("sound")}};
    const Kandidat mixer{QStringLiteral("pavucontrol"), {}};
    const Kandidat spravceSouboru{QStringLiteral("xdg-open"), {slozkaMisto}};
    if (adresa == oznameni) {
        return {{QStringLiteral("gnome-control-center"), {QStringLiteral("notifications")}}};
    }
    if (adresa == zvuk || adresa == zvukPocitace || adresa == mikrofon) {
        return {nastaveniZvuku, mixer};
    }
    if (adresa == souboryASlozky) {
        return {spravceSouboru};
    }
    if (adresa == uloziste) {
        return {{QStringLiteral("baobab"), {slozkaMisto}}, spravceSouboru};
    }
    return {};
}

}  // namespace

std::optional<Prikaz> prikaz(const QString& adresa, const QString& slozka) {
    QString cil = slozka;
    if (cil.isEmpty()) {
        cil = adresa == uloziste ? Cesty::podpora() : Cesty::prepisy();
    }
    for (const Kandidat& k : kandidati(adresa)) {
        const QString cesta = QStandardPaths::findExecutable(k.program);
        if (!cesta.isEmpty()) {
            QStringList argumenty = k.argumenty;
            argumenty.replaceInStrings(slozkaMisto, cil);
            return Prikaz{cesta, argumenty};
        }
    }
    return std::nullopt;
}

bool otevri(const QString& adresa, const QString& slozka) {
    const std::optional<Prikaz> p = prikaz(adresa, slozka);
    return p && QProcess::startDetached(p->program, p->argumenty);
}

}  // namespace kvelo::NastaveniSystemu
