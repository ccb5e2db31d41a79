/*
 * Runs the whole suite: the long first walk, the short walks and the separate rules, in that
 * order, all reporting into one `Kontroly` whose failures become the result. The first walk keeps
 * its model and substitutes in one `PrvniCesta`, which three functions carry forward in turn, so
 * each begins at the step where the one before left the model. The remaining functions serve the
 * checks: some compare a footer button with an expected action, the `hodnota` overloads turn
 * values into names for failure texts.
 */
#include "selftest/PruvodceSamotest.h"

#include "core/Samotest.h"
#include "selftest/PruvodceSamotestSekce.h"
#include "selftest/ZachytOhlasu.h"

#include <array>

namespace kvelo::PruvodceSamotest {

namespace {

using Maskot = KveloZnacka::KveloMaskotStav;

// [a, b]: each value by its case's name, separated by ", ".
template <typename T>
QString seznamNazvu(const QList<T>& hodnoty) {
    QStringList nazvy;
    for (const T& h : hodnoty) {
        // Picks the `hodnota` overload for the element type, so two steps read "[mikrofon,
        // zvukOstatnich]" and an empty list "[]".
        nazvy.append(hodnota(h));
    }
    return QLatin1Char('[') + nazvy.join(QStringLiteral(", ")) + QLatin1Char(']');
}

}  // namespace

// The substitutes are held here as well as passed to the model, so a check can steer or inspect
// the same objects the guide works with. `ohlasy` is kept by reference: the caller's list must
// outlive this object.
PrvniCesta::PrvniCesta(const QStringList& ohlasy)
    : ohlasy(ohlasy),
      opravneni(std::make_shared<NahradniOpravneni>()),
      nahravka(std::make_shared<NahradniZkusebniNahravka>()),
      spousteni(std::make_shared<NahradniSpousteni>(false)),
      uloziste(UlozistePruvodceKV::pamet()),
      nastaveni(std::make_shared<NahradniNastaveniPruvodce>()) {
    // No clipboard: nothing the suite does may reach the user's.
    model =
        std::make_unique<PruvodceModel>(PruvodceSluzby{opravneni,
                                                       nahravka,
                                                       spousteni,
                                                       uloziste,
                                                       nastaveni,
                                                       std::make_shared<ModelPrepisuPripraven>(),
                                                       true,
                                                       {}},
                                        std::nullopt);
    // Captures `this`, so the object has to stay where it was built for as long as the model may
    // finish.
    model->onDokonceno = [this] { dokonceno = true; };
}

QStringList spust() {
    QStringList ohlasy;
    // Declared after `ohlasy` and therefore destroyed before it. It lives until the function
    // returns, so the later walks run under it too.
    const ZachytOhlasu zachyt(ohlasy);
    Kontroly k;
    {
        // The inner block destroys the first walk's model before the short walks open theirs.
        PrvniCesta c(ohlasy);
        c.model->zacni();
        prvniKroky(c, k);
        volbyAProjekty(c, k);
        zkouskaAHotovo(c, k);
    }
    dalsiCesty(k);
    pravidla(k);
    return k.selhani();
}

// False when the footer has no such button. Only the action is compared, so a button that is shown
// but disabled still matches.
bool hlavni(const PruvodceModel& m, const PruvodceAkce& akce) {
    const auto t = m.paticka().hlavni;
    return t && t->akce == akce;
}

bool vedlejsi(const PruvodceModel& m, const PruvodceAkce& akce) {
    const auto t = m.paticka().vedlejsi;
    return t && t->akce == akce;
}

PruvodceAkce akce(PruvodceAkce::Druh druh) {
    return PruvodceAkce::prosta(druh);
}

QString hodnota(PruvodceKrok krok) {
    static const std::array<const char*, 8> nazvy{
        "vitej",       "mikrofon", "zvukOstatnich",    "pravidla",
        "pojmenovani", "projekty", "zkusebniNahravka", "hotovo"};
    // Step numbers start at 1 and the table at 0: `pravidla`, step 4, reads index 3. A number
    // outside 1 to 8 makes `at` throw instead of reading past the table.
    return QString::fromLatin1(nazvy.at(static_cast<size_t>(cislo(krok) - 1)));
}

QString hodnota(PruvodceKontrolaTicha kontrola) {
    switch (kontrola) {
        case PruvodceKontrolaTicha::neprobehla:
            return QStringLiteral("neprobehla");
        case PruvodceKontrolaTicha::probiha:
            return QStringLiteral("probiha");
        case PruvodceKontrolaTicha::zvukDorazil:
            return QStringLiteral("zvukDorazil");
        case PruvodceKontrolaTicha::ticho:
            return QStringLiteral("ticho");
    }
    // Reached only by a value outside the named cases. Without a `default`, the compiler can still
    // warn when a new case is not handled above.
    return {};
}

QString hodnota(ZkusebniSchuzka::Nalez nalez) {
    switch (nalez) {
        case ZkusebniSchuzka::Nalez::ostatniMlci:
            return QStringLiteral("ostatniMlci");
        case ZkusebniSchuzka::Nalez::prosakovani:
            return QStringLiteral("prosakovani");
        case ZkusebniSchuzka::Nalez::jaMlci:
            return QStringLiteral("jaMlci");
    }
    return {};
}

QString hodnota(const Maskot& maskot) {
    switch (maskot.druh) {
        case Maskot::Druh::vita:
            return QStringLiteral("vita");
        case Maskot::Druh::klid:
            return QStringLiteral("klid");
        case Maskot::Druh::naslouchaJa:
            return QStringLiteral("naslouchaJa");
        case Maskot::Druh::naslouchaOstatni:
            return QStringLiteral("naslouchaOstatni");
        // The one state whose text carries numbers, so that two states of this case with different
        // levels can be told apart in a failure.
        case Maskot::Druh::naslouchaObe:
            return QStringLiteral("naslouchaObe(urovenJa: ") +
                   SamotestHodnota::cislo(maskot.urovenJa) + QStringLiteral(", urovenOstatni: ") +
                   SamotestHodnota::cislo(maskot.urovenOstatni) + QLatin1Char(')');
        case Maskot::Druh::hotovo:
            return QStringLiteral("hotovo");
        case Maskot::Druh::upozornuje:
            return QStringLiteral("upozornuje");
    }
    return {};
}

QString hodnota(const QList<PruvodceKrok>& kroky) {
    return seznamNazvu(kroky);
}

QString hodnota(const QList<ZkusebniSchuzka::Nalez>& nalezy) {
    return seznamNazvu(nalezy);
}

}  // namespace kvelo::PruvodceSamotest
