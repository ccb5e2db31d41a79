#include "app/knihovna/KnihovnaModel.h"

#include "library/KNAkce.h"
#include "processing/Zpracovani.h"
#include "store/Barva.h"
#include "store/CistyText.h"
#include "store/Knihovna.h"
#include "store/Projekty.h"
#include "store/SkladChyba.h"

namespace kvelo {

namespace {

QColor zBarvy(const Barva& b) {
    return QColor::fromRgbF(static_cast<float>(b.cervena), static_cast<float>(b.zelena),
                            static_cast<float>(b.modra));
}

}  // namespace

KnihovnaModel::KnihovnaModel(KNStav& stav, Knihovna& knihovna, QObject* rodic)
    : QObject(rodic), stav_(stav), knihovna_(knihovna) {
    connect(&knihovna_, &Knihovna::prepisyChanged, this, &KnihovnaModel::prepisyChanged);
    connect(&knihovna_, &Knihovna::projektyChanged, this, &KnihovnaModel::projektyChanged);
    connect(&knihovna_, &Knihovna::posledniChybaChanged, this,
            &KnihovnaModel::posledniChybaChanged);
}

std::unique_ptr<KNHledani> KnihovnaModel::noveHledani() const {
    return std::make_unique<KNHledani>(stav_, &knihovna_);
}

const QList<Prepis>& KnihovnaModel::prepisy() const {
    return knihovna_.prepisy();
}

const QList<Projekt>& KnihovnaModel::projekty() const {
    return knihovna_.projekty();
}

std::optional<Prepis> KnihovnaModel::prepis(const QString& id) const {
    return knihovna_.prepis(id);
}

std::optional<Projekt> KnihovnaModel::projekt(const QString& nazev) const {
    return knihovna_.projekt(nazev);
}

int KnihovnaModel::pocet(const QString& projekt) const {
    return knihovna_.pocet(projekt);
}

bool KnihovnaModel::duplicitni(const QString& id) const {
    return knihovna_.duplicitni(id);
}

QString KnihovnaModel::klic(const Prepis& prepis) const {
    return knihovna_.klic(prepis);
}

std::optional<Prepis> KnihovnaModel::podleKlice(const QString& klic) const {
    return knihovna_.podleKlice(klic);
}

const QStringList& KnihovnaModel::necitelne() const {
    return knihovna_.necitelne();
}

const QString& KnihovnaModel::posledniChyba() const {
    return knihovna_.posledniChyba();
}

void KnihovnaModel::nastavPosledniChybu(const QString& text) {
    knihovna_.nastavPosledniChybu(text);
}

void KnihovnaModel::obnov() {
    knihovna_.obnov();
}

void KnihovnaModel::obnovNaPozadiVzdy() {
    knihovna_.obnovNaPozadiVzdy();
}

void KnihovnaModel::uloz(const Prepis& prepis, PoUlozeni hotovo) {
    knihovna_.uloz(prepis, std::move(hotovo));
}

void KnihovnaModel::ulozTelo(const Prepis& prepis, const QString& telo, PoUlozeni hotovo) {
    knihovna_.ulozTelo(prepis, telo, std::move(hotovo));
}

void KnihovnaModel::prejmenuj(const Prepis& prepis, const QString& nazev, PoUlozeni hotovo) {
    knihovna_.prejmenuj(prepis, nazev, std::move(hotovo));
}

void KnihovnaModel::presun(const Prepis& prepis, const QString& projekt, PoUlozeni hotovo) {
    knihovna_.presun(prepis, projekt, std::move(hotovo));
}

void KnihovnaModel::prejmenujMluvciho(const Prepis& prepis, const QString& z, const QString& na,
                                      PoUlozeni hotovo) {
    knihovna_.prejmenujMluvciho(prepis, z, na, std::move(hotovo));
}

void KnihovnaModel::pripni(const QString& nazev, bool pripnuty) {
    knihovna_.pripni(nazev, pripnuty);
}

void KnihovnaModel::nastavDuverny(const QString& nazev, bool duverny) {
    knihovna_.nastavDuverny(nazev, duverny);
}

void KnihovnaModel::nastavBarvu(const QString& nazev, const QString& barva) {
    knihovna_.nastavBarvu(nazev, barva);
}

std::optional<QString> KnihovnaModel::zalozProjekt(const QString& nazev, const QString& popis,
                                                   const QString& slova, const QString& barva) {
    return KNAkce::zalozProjekt(nazev, popis, slova, barva);
}

std::optional<QString> KnihovnaModel::ulozProjekt(const QString& puvodni, const QString& nazev,
                                                  const QString& popis, const QString& slova,
                                                  const QString& barva) {
    return KNAkce::ulozProjekt(puvodni, nazev, popis, slova, barva);
}

QString KnihovnaModel::barvaNovehoProjektu() const {
    const QStringList& paleta = paletaProjektu();
    return paleta.at(knihovna_.projekty().size() % paleta.size());
}

void KnihovnaModel::zaradZnovu(const QString& id) {
    Zpracovani::shared().zarad(id);
}

QList<Seance> KnihovnaModel::aktivniZpracovani() const {
    return Zpracovani::shared().aktivni();
}

QString KnihovnaModel::cistyText(const QList<Prepis>& prepisy) {
    return CistyText::text(prepisy);
}

const QStringList& KnihovnaModel::paletaProjektu() {
    return Projekty::paleta();
}

std::optional<QColor> KnihovnaModel::barva(const QString& hex) {
    if (const auto b = Barva::zHex(hex)) {
        return zBarvy(*b);
    }
    return std::nullopt;
}

QColor KnihovnaModel::barvaNeboSeda(const QString& hex) {
    return zBarvy(Barva::zHex(hex).value_or(Barva::seda()));
}

bool KnihovnaModel::radiNastaveni(const QString& chyba) {
    return SkladChyba::radiNastaveni(chyba);
}

QString KnihovnaModel::titulekChyby(const QString& chyba) {
    return chyba.startsWith(Knihovna::zacatekDuplicit()) ? QStringLiteral("V\u00A0knihovně je kopie přepisu")
                                                         : QStringLiteral("Akce se nepovedla");
}

}  // namespace kvelo
