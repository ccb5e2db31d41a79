/*
 * Carries the Projects tab's actions to the library and prepares the words for its questions.
 * Adding a project collects the existing names, finds a free one and asks the library to create
 * it; saving and removing go straight to the library. The library's optional sentence means
 * refusal, so an empty answer is success, while pridej turns this round and returns the new name.
 * The model keeps references only, so the settings model and the library must outlive it.
 */
#include "app/nastaveni/ModelProjektu.h"

#include "app/knihovna/KNAkce.h"
#include "library/KNDatum.h"
#include "store/KontrolaAITexty.h"

namespace kvelo {

ModelProjektu::ModelProjektu(ModelNastaveni& nastaveni, KnihovnaModel& knihovna)
    : nastaveni_(nastaveni), knihovna_(knihovna) {}

std::optional<QString> ModelProjektu::prvni() const {
    // A preview that names no project falls through to the library's first one.
    if (nastaveni_.nahled() && nastaveni_.nahled()->projekt) {
        return nastaveni_.nahled()->projekt;
    }
    if (knihovna_.projekty().isEmpty()) {
        return std::nullopt;
    }
    return knihovna_.projekty().constFirst().nazev;
}

QString ModelProjektu::novyNazev(const QStringList& existujici) {
    // Names match in any Unicode normal form.
    QStringList normalizovane;
    for (const QString& n : existujici) {
        // A stored "ý" may be one character or a letter with a combining accent; composing both
        // makes them compare equal.
        normalizovane.append(n.normalized(QString::NormalizationForm_C));
    }
    const QString zaklad = QStringLiteral("Nový projekt");
    QString nazev = zaklad;
    // Counts from 2 and takes the first gap: with "Nový projekt" and "Nový projekt 3" taken, the
    // result is "Nový projekt 2". The list is finite, so the loop ends. The comparison is
    // case-sensitive.
    for (int i = 2; normalizovane.contains(nazev); ++i) {
        nazev = zaklad + QLatin1Char(' ') + QString::number(i);
    }
    return nazev;
}

std::optional<QString> ModelProjektu::pridej() {
    if (nahled()) {
        return std::nullopt;
    }
    QStringList nazvy;
    for (const Projekt& p : knihovna_.projekty()) {
        nazvy.append(p.nazev);
    }
    const QString nazev = novyNazev(nazvy);
    // A value here is the library's refusal, not success, hence the empty result.
    if (knihovna_.zalozProjekt(nazev, QString(), QString(), knihovna_.barvaNovehoProjektu())) {
        return std::nullopt;
    }
    return nazev;
}

std::optional<QString> ModelProjektu::uloz(const QString& puvodni, const QString& nazev,
                                           const QString& popis, const QString& slova,
                                           const QString& barva, std::function<void()> hotovo) {
    return knihovna_.ulozProjekt(puvodni, nazev, popis, slova, barva, std::move(hotovo));
}

std::optional<QString> ModelProjektu::odeber(const QString& nazev) {
    return knihovna_.odeberProjekt(nazev);
}

std::optional<QString> ModelProjektu::odmitnutiOdebrani(const QString& nazev) const {
    return knihovna_.odebraniOdmitnuto(nazev);
}

QString ModelProjektu::otazkaOdebrani(const QString& nazev) const {
    return QStringLiteral("Odebrat projekt „") + nazev + QStringLiteral("“?");
}

QString ModelProjektu::zpravaOdebrani(const QString& nazev) const {
    const int pocet = knihovna_.pocet(nazev);
    // Handled apart because with no transcripts there is nothing to move, and the sentence speaks
    // of the folder instead.
    if (pocet < 1) {
        return QStringLiteral("Prázdná složka projektu se smaže.");
    }
    // The three forms follow Czech counting: 1, then 2 to 4, then 5 or more. The ending is shared
    // by all three.
    return knSklon(pocet, QStringLiteral("přepis se přesune"),
                   QStringLiteral("přepisy se přesunou"), QStringLiteral("přepisů se přesune")) +
           QStringLiteral(" do Nezařazeno.");
}

void ModelProjektu::nastavDuverny(const QString& nazev, bool duverny) {
    if (!nahled()) {
        knihovna_.nastavDuverny(nazev, duverny);
    }
}

QString ModelProjektu::prepinacDuverneho() {
    return KontrolaAITexty::prepinac;
}

QString ModelProjektu::popisDuverneho() {
    return KontrolaAITexty::popis + QLatin1Char(' ') + KontrolaAITexty::pravda;
}

void ModelProjektu::zobraz(const QString& nazev) {
    KNAkce::zobrazProjekt(nazev);
}

}  // namespace kvelo
