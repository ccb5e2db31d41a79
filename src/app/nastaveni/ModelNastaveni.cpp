/*
 * Answers what the settings tabs show and changes the two application lists. With preview values
 * present, the lists and the naming level come from them and edits return early, so stored
 * settings stay as they are. Otherwise each call reads the settings object again, and an edit
 * reads a list, changes the copy and writes it back. The tab functions supply names and symbols
 * for the window's toolbar.
 */
#include "app/nastaveni/ModelNastaveni.h"

#include "detection/DetekceKatalog.h"

#include "naming/Pojmenovani.h"
#include "platform/plocha/Dialogy.h"

namespace kvelo {

namespace {

// Maps a list to its settings entry, so reading and writing cannot pick different ones. Anything
// other than vzdyNahravat means nikdyNenabizet.
const Polozka<QStringList>& polozka(SeznamAplikaci seznam) {
    return seznam == SeznamAplikaci::vzdyNahravat ? PolozkyNastaveni::vzdyNahravat
                                                  : PolozkyNastaveni::nikdyNenabizet;
}

SeznamAplikaci druhy(SeznamAplikaci seznam) {
    return seznam == SeznamAplikaci::vzdyNahravat ? SeznamAplikaci::nikdyNenabizet
                                                  : SeznamAplikaci::vzdyNahravat;
}

}  // namespace

QList<KNZalozka> vsechnyZalozky() {
    // Written out by hand in the order of the enumeration; a new tab has to be added here as well
    // as in the two switches below.
    return {KNZalozka::obecne, KNZalozka::projekty, KNZalozka::prepis, KNZalozka::pripojitAI,
            KNZalozka::uloziste};
}

QString nazevZalozky(KNZalozka zalozka) {
    switch (zalozka) {
        case KNZalozka::obecne:
            return QStringLiteral("Obecné");
        case KNZalozka::projekty:
            return QStringLiteral("Projekty");
        case KNZalozka::prepis:
            return QStringLiteral("Přepis");
        case KNZalozka::pripojitAI:
            return QStringLiteral("Připojit k\u00A0AI");
        case KNZalozka::uloziste:
            return QStringLiteral("Úložiště");
    }
    return {};
}

QString symbolZalozky(KNZalozka zalozka) {
    switch (zalozka) {
        case KNZalozka::obecne:
            return QStringLiteral("gearshape");
        case KNZalozka::projekty:
            return QStringLiteral("folder");
        case KNZalozka::prepis:
            return QStringLiteral("text.quote");
        case KNZalozka::pripojitAI:
            return QStringLiteral("link");
        case KNZalozka::uloziste:
            return QStringLiteral("internaldrive");
    }
    return {};
}

ModelNastaveni::ModelNastaveni(Nastaveni& nastaveni, std::optional<KNNahledNastaveni> nahled,
                               StahovaniModeluModel* modely, KnihovnaModel* knihovna,
                               std::function<bool()> claudeVMacu)
    : nastaveni_(nastaveni),
      nahled_(std::move(nahled)),
      modely_(modely),
      knihovna_(knihovna),
      claudeVMacu_(claudeVMacu ? std::move(claudeVMacu) : &Pojmenovani::claudeVMacu) {}

bool ModelNastaveni::claudeVMacu() const {
    return claudeVMacu_();
}

OkoliNastaveni ModelNastaveni::okoli() const {
    if (nahled_) {
        // The program check is skipped in a preview, so a render does not depend on what the
        // computer has installed.
        return {.claudeVMacu = false, .urovenNahledu = textUrovne(nahled_->uroven)};
    }
    return {.claudeVMacu = claudeVMacu()};
}

Dialogy& ModelNastaveni::dialogy() const {
    return Dialogy::aktualni();
}

std::optional<QString> ModelNastaveni::nazevZKatalogu(const QString& id) {
    if (const std::optional<DetekceAplikace> a = DetekceKatalog::najdi(id)) {
        return a->nazev;
    }
    return std::nullopt;
}

QStringList ModelNastaveni::aplikace(SeznamAplikaci seznam) const {
    if (nahled_) {
        return seznam == SeznamAplikaci::vzdyNahravat ? nahled_->vzdy : nahled_->nikdy;
    }
    return nastaveni_.cti(polozka(seznam));
}

void ModelNastaveni::pridej(SeznamAplikaci seznam, const QString& id) {
    if (nahled_) {
        return;
    }
    QStringList tento = nastaveni_.cti(polozka(seznam));
    // The test keeps a second copy out and saves a needless write.
    if (!tento.contains(id)) {
        tento.append(id);
        nastaveni_.zapis(polozka(seznam), tento);
    }
    // Runs even when the id was already in the first list, so a copy in the other one still goes.
    // With vzdyNahravat [A] and nikdyNenabizet [B], adding B to the first gives [A, B] and [].
    QStringList jiny = nastaveni_.cti(polozka(druhy(seznam)));
    jiny.removeAll(id);
    nastaveni_.zapis(polozka(druhy(seznam)), jiny);
}

void ModelNastaveni::odeber(SeznamAplikaci seznam, const QString& id) {
    if (nahled_) {
        return;
    }
    // Touches just this list; removing an application here does not put it into the other one.
    QStringList tento = nastaveni_.cti(polozka(seznam));
    tento.removeAll(id);
    nastaveni_.zapis(polozka(seznam), tento);
}

}  // namespace kvelo
