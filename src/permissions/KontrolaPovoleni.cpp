#include "permissions/KontrolaPovoleni.h"

#include "core/Identita.h"
#include "core/MigraceNastaveni.h"
#include "core/Nastaveni.h"
#include "platform/zvuk/ZvukovySystem.h"
#include "recorder/NahravacPovoleni.h"

namespace kvelo {

namespace {

const QString klicOverride = QStringLiteral("KVELO_TEST_POVOLENI");

std::optional<QString> override(const QProcessEnvironment& prostredi) {
    const QString hodnota = prostredi.value(klicOverride);
    if (Identita::jeOstra() || hodnota.isEmpty()) {
        return std::nullopt;
    }
    return hodnota;
}

PruvodcePovoleni zeZachytu(PovoleniZachytu p) {
    switch (p) {
        case PovoleniZachytu::povoleno:
            return PruvodcePovoleni::povoleno;
        case PovoleniZachytu::odmitnuto:
            return PruvodcePovoleni::zamitnuto;
        case PovoleniZachytu::nezjisteno:
            return PruvodcePovoleni::nezjisteno;
    }
    return PruvodcePovoleni::nezjisteno;
}

}  // namespace

QString text(PruvodcePovoleni povoleni) {
    switch (povoleni) {
        case PruvodcePovoleni::nezjisteno:
            return QStringLiteral("nezjisteno");
        case PruvodcePovoleni::ceka:
            return QStringLiteral("ceka");
        case PruvodcePovoleni::povoleno:
            return QStringLiteral("povoleno");
        case PruvodcePovoleni::zamitnuto:
            return QStringLiteral("zamitnuto");
    }
    return {};
}

std::optional<PruvodcePovoleni> povoleniZTextu(const QString& t) {
    for (const auto p : {PruvodcePovoleni::nezjisteno, PruvodcePovoleni::ceka,
                         PruvodcePovoleni::povoleno, PruvodcePovoleni::zamitnuto}) {
        if (text(p) == t) {
            return p;
        }
    }
    return std::nullopt;
}

namespace KontrolaPovoleni {

QList<PruvodceOpravneni> Stav::chybi() const {
    QList<PruvodceOpravneni> c;
    if (mikrofon != PruvodcePovoleni::povoleno) {
        c.append(PruvodceOpravneni::mikrofon);
    }
    if (zvuk && *zvuk != PruvodcePovoleni::povoleno) {
        c.append(PruvodceOpravneni::zvukSystemu);
    }
    return c;
}

Stav zTextu(const QString& t) {
    Stav s;
    for (const QString& kus : t.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        QStringList casti = kus.split(QLatin1Char('='), Qt::SkipEmptyParts);
        for (QString& c : casti) {
            while (!c.isEmpty() && (c.front() == u' ' || c.front() == u'\t')) {
                c.remove(0, 1);
            }
            while (!c.isEmpty() && (c.back() == u' ' || c.back() == u'\t')) {
                c.chop(1);
            }
        }
        if (casti.size() != 2) {
            continue;
        }
        const auto hodnota = povoleniZTextu(casti[1]);
        if (casti[0] == QLatin1String("mikrofon") && hodnota) {
            s.mikrofon = *hodnota;
        } else if (casti[0] == QLatin1String("zvuk")) {
            if (casti[1] == QLatin1String("nelze")) {
                s.zvuk.reset();
            } else if (hodnota) {
                s.zvuk = hodnota;
            }
        } else if (casti[0] == QLatin1String("oznameni") && hodnota) {
            s.oznameni = hodnota;
        }
    }
    return s;
}

Stav aktualni(const QProcessEnvironment& prostredi) {
    if (const auto t = override(prostredi)) {
        return zTextu(*t);
    }
    // The notification state is read only by the running application's
    // refresh, which is not part of this reading.
    const auto zvukovy = sdilenyZvukovySystem();
    Stav s;
    s.mikrofon = zeZachytu(zvukovy->povoleniZachytu());
    const auto zvuk = NahravacPovoleni::systemovyZvuk(*zvukovy);
    s.zvuk = zvuk ? std::optional<PruvodcePovoleni>(zeZachytu(*zvuk)) : std::nullopt;
    return s;
}

bool oznameniNedorazi(const QProcessEnvironment& prostredi) {
    const auto t = override(prostredi);
    const auto oznameni = t ? zTextu(*t).oznameni : std::nullopt;
    return oznameni.value_or(PruvodcePovoleni::povoleno) != PruvodcePovoleni::povoleno;
}

std::optional<Vyzva> vyhodnot(const Stav& stav, bool stavajici, bool pruvodceDokoncen,
                              bool poMigraci, bool pruvodceZavren) {
    const QList<PruvodceOpravneni> chybi = stav.chybi();
    if (chybi.isEmpty() || !(stavajici || pruvodceDokoncen || poMigraci || pruvodceZavren)) {
        return std::nullopt;
    }
    QString fraze;
    QString nasledek;
    if (chybi.size() == 2) {
        fraze = QStringLiteral("k mikrofonu a ke zvuku počítače");
        nasledek = QStringLiteral("Bez nich by nahrávka byla prázdná.");
    } else if (chybi.front() == PruvodceOpravneni::mikrofon) {
        fraze = QStringLiteral("k mikrofonu");
        nasledek = QStringLiteral("Bez něj by v nahrávce chyběl tvůj hlas.");
    } else {
        fraze = QStringLiteral("ke zvuku počítače");
        nasledek = QStringLiteral("Bez něj by v nahrávce chyběli ostatní účastníci.");
    }
    Vyzva v;
    v.chybi = chybi;
    if (poMigraci) {
        v.titulek = QStringLiteral("Kvelo potřebuje znovu povolení");
        v.text = QStringLiteral("Po aktualizaci chce macOS znovu potvrdit přístup ") + fraze +
                 QStringLiteral(". ") + nasledek;
    } else {
        v.titulek = QStringLiteral("Kvelo nemá povolení k nahrávání");
        v.text = QStringLiteral("Chybí přístup ") + fraze + QStringLiteral(". ") + nasledek;
    }
    v.kratce = QStringLiteral("Kvelo nemá povolení ") + fraze +
               QStringLiteral(". Dokud ho nedostane, schůzky se nenahrají celé.");
    v.jenLista = !(stavajici || pruvodceDokoncen || poMigraci);
    return v;
}

QString klicPotvrzeno() {
    return QStringLiteral("povoleniPoMigraciPotvrzena");
}

bool poMigraci() {
    return MigraceNastaveni::probehla() && Nastaveni::domena().logicka(klicPotvrzeno()) != true;
}

}  // namespace KontrolaPovoleni
}  // namespace kvelo
