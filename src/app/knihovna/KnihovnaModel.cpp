/*
 * Gives the window's views one object to talk to, while the data stays in two others: stav_ holds
 * the window's state and knihovna_ the transcripts and projects. Calls go down to one of them or
 * to KNAkce, and news comes back up as signals relayed by the constructor's connections, so no
 * method here emits anything itself. What is worked out here is little: trimming the selection,
 * the sidebar's counts, the next project colour and an alert's title. The application's side is
 * absent until napojNaAplikaci is called.
 */
#include "app/knihovna/KnihovnaModel.h"

#include "app/knihovna/KNAkce.h"
#include "app/knihovna/KNSledovaniSlozky.h"
#include "core/Hodiny.h"
#include "core/Unicode.h"
#include "library/KNDatum.h"
#include "permissions/HlaskyPovoleni.h"
#include "store/Barva.h"
#include "store/CistyText.h"
#include "store/Knihovna.h"
#include "store/Projekty.h"
#include "store/SkladChyba.h"

namespace kvelo {

namespace {

// QColor::fromRgbF reads components on a scale from 0 to 1, so Barva has to carry fractions, not
// values up to 255. Alpha is not given and stays opaque.
QColor zBarvy(const Barva& b) {
    return QColor::fromRgbF(static_cast<float>(b.cervena), static_cast<float>(b.zelena),
                            static_cast<float>(b.modra));
}

}  // namespace

// Neither `stav` nor `knihovna` is owned here, and both are used through references for the
// model's whole life, so they must outlive it. Each connect joins signal to signal: a view listens
// to the model alone and is told whichever object made the change.
KnihovnaModel::KnihovnaModel(KNStav& stav, Knihovna& knihovna, QObject* rodic)
    : QObject(rodic), stav_(stav), knihovna_(knihovna) {
    connect(&stav_, &KNStav::sekceChanged, this, &KnihovnaModel::sekceChanged);
    connect(&stav_, &KNStav::vyberChanged, this, &KnihovnaModel::vyberChanged);
    connect(&stav_, &KNStav::hledaniChanged, this, &KnihovnaModel::hledaniChanged);
    connect(&stav_, &KNStav::razeniChanged, this, &KnihovnaModel::razeniChanged);
    connect(&stav_, &KNStav::posledniSmazaniChanged, this, &KnihovnaModel::posledniSmazaniChanged);
    connect(&knihovna_, &Knihovna::prepisyChanged, this, &KnihovnaModel::prepisyChanged);
    connect(&knihovna_, &Knihovna::projektyChanged, this, &KnihovnaModel::projektyChanged);
    connect(&knihovna_, &Knihovna::posledniChybaChanged, this,
            &KnihovnaModel::posledniChybaChanged);
}

// `stav` must not be null, because it is dereferenced for the delegated constructor before its
// ownership is taken over.
KnihovnaModel::KnihovnaModel(std::unique_ptr<KNStav> stav, Knihovna& knihovna, QObject* rodic)
    : KnihovnaModel(*stav, knihovna, rodic) {
    // Only the ownership moves. The KNStav stays at its address, so stav_ and the connections
    // already made to it remain valid.
    vlastniStav_ = std::move(stav);
}

KnihovnaModel::~KnihovnaModel() = default;

// The selection is not trimmed here. vyberJenViditelne does that and reads the section from stav_,
// so it has to be called after this.
void KnihovnaModel::nastavSekci(const std::optional<KNSekce>& sekce) {
    stav_.nastavSekci(sekce);
}

void KnihovnaModel::nastavVyber(const QSet<QString>& vyber) {
    stav_.nastavVyber(vyber);
}

void KnihovnaModel::nastavHledani(const QString& hledani) {
    stav_.nastavHledani(hledani);
}

void KnihovnaModel::nastavRazeni(KNRazeni razeni) {
    stav_.nastavRazeni(razeni);
}

void KnihovnaModel::nastavPosledniSmazani(const std::optional<KNSmazani>& smazani) {
    stav_.nastavPosledniSmazani(smazani);
}

// Looks the selection up as podleKlicu does its keys. A selected key whose transcript is gone
// yields nothing, so the list can be shorter than the selection.
QList<Prepis> KnihovnaModel::vybrane() const {
    return KNAkce::prepisy(knihovna_, stav_.vyber());
}

// Intersects the selection with the keys of the visible transcripts: with a, b, c selected and b,
// c, d visible, b and c stay selected.
void KnihovnaModel::vyberJenViditelne() {
    QSet<QString> viditelne;
    // In the processing section the set stays empty, which clears the selection. An empty optional
    // differs from every section, so with no section chosen the visible transcripts are still
    // gathered.
    if (stav_.sekce() != KNSekce::zpracovava()) {
        for (const Prepis& p : stav_.viditelne(knihovna_.prepisy())) {
            viditelne.insert(knihovna_.klic(p));
        }
    }
    const QSet<QString> zbyly = stav_.vyber() & viditelne;
    // An unchanged selection is not set again, which spares the listeners a needless round.
    if (zbyly != stav_.vyber()) {
        stav_.nastavVyber(zbyly);
    }
}

// The reload comes first, so that a transcript written a moment ago is already in the library when
// stav_ looks for its id.
void KnihovnaModel::otevriPrepis(const QString& id) {
    knihovna_.obnov();
    stav_.vyber(id, knihovna_);
}

std::unique_ptr<KNHledani> KnihovnaModel::noveHledani() const {
    return std::make_unique<KNHledani>(stav_, &knihovna_);
}

std::unique_ptr<KNNepovedene> KnihovnaModel::noveNepovedene(KNNepovedene::Nacteni nacteni) const {
    // The application's reader is copied at the time of the call, so a later napojNaAplikaci does
    // not reach an object made before it.
    return std::make_unique<KNNepovedene>(nacteni ? std::move(nacteni) : aplikace_.nepovedene);
}

void KnihovnaModel::sledujSlozku(QObject& pohled) {
    // The watcher lives as long as `pohled`, hence no delete here. Its lambda holds `this`, so the
    // model must outlive `pohled`.
    new KNSledovaniSlozky([this] { knihovna_.obnovNaPozadiVzdy(); }, &pohled);
}

void KnihovnaModel::zavreno(KNHledani& hledaniOkna) {
    stav_.prehravac().uvolni();
    hledaniOkna.uspi();
    stav_.pustHledaciText();
}

// Normalises the name just as pocty does its keys, so "é" written as one character or as "e" with
// a combining accent finds the same count. An unknown project gives 0.
int KnihovnaModel::Pocty::vProjektu(const QString& nazev) const {
    return projekty.value(Unicode::nfc(nazev));
}

KnihovnaModel::Pocty KnihovnaModel::pocty() const {
    const QList<Prepis>& prepisy = knihovna_.prepisy();
    // The time is read once, so that all rows are measured against the same moment. vTydnu is
    // asked by position, so the loop below has to walk this same list.
    const KNPoslednichSedmDni vTydnu(prepisy, Hodiny::ted(), *stav_.hledaciText());
    Pocty vysledek;
    // The projects' counts in one pass over the library, by the names'
    // normalised forms as Knihovna::pocet compares them: one pass per
    // project would normalise a name per transcript and project.
    QHash<QString, int> podleNazvu;
    for (qsizetype i = 0; i < prepisy.size(); ++i) {
        const Prepis& p = prepisy.at(i);
        // An empty project name and the name Projekt::nezarazeno both mean unfiled.
        if (p.projekt.isEmpty() || p.projekt == Projekt::nezarazeno) {
            ++vysledek.nezarazene;
        }
        if (vTydnu(i)) {
            ++vysledek.tyden;
        }
        // Unfiled transcripts are counted here too, under the name they carry, so `projekty` also
        // has entries for them.
        ++podleNazvu[p.projekt];
    }
    for (auto it = podleNazvu.cbegin(); it != podleNazvu.cend(); ++it) {
        // Adds instead of assigning, because two spellings can share one normal form: 3
        // transcripts under one and 2 under the other make 5.
        vysledek.projekty[Unicode::nfc(it.key())] += it.value();
    }
    return vysledek;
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
    return KNAkce::zalozProjekt(knihovna_, nazev, popis, slova, barva);
}

std::optional<QString> KnihovnaModel::ulozProjekt(const QString& puvodni, const QString& nazev,
                                                  const QString& popis, const QString& slova,
                                                  const QString& barva, Hotovo hotovo) {
    return KNAkce::ulozProjekt(knihovna_, stav_, puvodni, nazev, popis, slova, barva,
                               std::move(hotovo));
}

std::optional<QString> KnihovnaModel::odeberProjekt(const QString& nazev) {
    return KNAkce::odeberProjekt(knihovna_, stav_, nazev);
}

// Only asks and changes nothing. The answer holds for this moment, so the result of odeberProjekt
// itself still has to be checked.
std::optional<QString> KnihovnaModel::odebraniOdmitnuto(const QString& nazev) const {
    return KNAkce::odebraniOdmitnuto(knihovna_, nazev);
}

// Goes by the number of projects and starts over at the palette's end: with 8 colours and 10
// projects it takes index 2. The palette must not be empty, as its size is the divisor.
QString KnihovnaModel::barvaNovehoProjektu() const {
    const QStringList& paleta = paletaProjektu();
    return paleta.at(knihovna_.projekty().size() % paleta.size());
}

// Keeps only the address of `stav`, which must therefore outlive the model. No signal tells of the
// change, so call this before the views ask for stavAplikace, which is null until then.
void KnihovnaModel::napojNaAplikaci(const ZverejnenyStav& stav, KNAplikace aplikace) {
    stavAplikace_ = &stav;
    aplikace_ = std::move(aplikace);
}

QString KnihovnaModel::prazdnaBezServeru() {
    // The second sentence begins with a space because it is joined directly to the first.
    return HlaskyPovoleni::serverNebezi() +
           QStringLiteral(" Zvukový soubor stačí přetáhnout do okna.");
}

QString KnihovnaModel::sklon(qint64 pocet, const QString& jeden, const QString& dvaAzCtyri,
                             const QString& ostatni) {
    return knSklon(pocet, jeden, dvaAzCtyri, ostatni);
}

QString KnihovnaModel::cislo(qint64 pocet) {
    return knCS().toString(pocet);
}

// `ted` comes from the caller and no clock is read here, so rows drawn with one `ted` agree on
// what today is.
QString KnihovnaModel::datum(const QDateTime& kdy, const QDateTime& ted) {
    return KNDatum::relativni(kdy, ted);
}

QString KnihovnaModel::cistyText(const QList<Prepis>& prepisy) {
    return CistyText::text(prepisy);
}

const QStringList& KnihovnaModel::paletaProjektu() {
    return Projekty::paleta();
}

// Barva::zHex decides what counts as a colour both here and in barvaNeboSeda, so the two accept
// the same texts and differ only in what they return for the rest.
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

// The kind of failure is told only by how its message begins, so a notice of duplicates must keep
// the start that Knihovna::zacatekDuplicit gives. The no-break space keeps the one-letter
// preposition on the same line as its noun.
QString KnihovnaModel::titulekChyby(const QString& chyba) {
    return chyba.startsWith(Knihovna::zacatekDuplicit())
               ? QStringLiteral("V\u00A0knihovně je kopie přepisu")
               : QStringLiteral("Akce se nepovedla");
}

}  // namespace kvelo
