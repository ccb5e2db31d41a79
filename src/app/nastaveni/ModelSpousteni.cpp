/*
 * Backs the switch for launching at login with two sources, the choice the user stored and the
 * state the desktop reports, and turns them into a flag, a sentence about the autostart entry and
 * a note. A live model caches what it reads: the constructor fills the cache, obnov() refills it,
 * and prepni() writes the choice and then goes through obnov(). A model built with a preview entry
 * answers from that entry, and both of those methods return early.
 */
#include "app/nastaveni/ModelSpousteni.h"

#include "core/Cesty.h"
#include "startup/Spousteni.h"

namespace kvelo {

namespace {

// Shortens a path below the home folder for display. With home /home/jana, /home/jana/bin/x
// becomes ~/bin/x, while /home/janak/x stays whole because the slash is part of the match.
QString vDomove(const QString& cesta) {
    const QString domov = Cesty::home();
    return cesta.startsWith(domov + QLatin1Char('/')) ? QLatin1Char('~') + cesta.mid(domov.size()) : cesta;
}

}  // namespace

// The initialisers read nahled_, not the parameter, which has been moved from by then. This relies
// on nahled_ being declared first in the class. With a preview, zapnuto_ starts false and
// zapnuto() does not read it.
ModelSpousteni::ModelSpousteni(std::optional<PolozkaSpousteni> nahled, QObject* rodic)
    : QObject(rodic),
      nahled_(std::move(nahled)),
      zapnuto_(!nahled_ && Spousteni::zapnuto()),
      stav_(nahled_ ? nahled_->stav() : Spousteni::system().stav()),
      polozka_(nahled_ ? nahled_ : Spousteni::system().polozka()) {}

PolozkaSpousteni ModelSpousteni::ukazka(PolozkaSpousteni::Druh druh, const QString& program) {
    return {druh, Cesty::home() + QStringLiteral("/.config/autostart/kvelo.desktop"), program};
}

bool ModelSpousteni::zapnuto() const {
    // A preview shows the entry of a user who chose to launch at login.
    return nahled_ ? Spousteni::zapnuto(true, nahled_->stav()) : zapnuto_;
}

std::optional<QString> ModelSpousteni::stavPolozky() const {
    if (!polozka_) {
        return std::nullopt;
    }
    const QString polozka = QStringLiteral("Položka ") + vDomove(polozka_->soubor);
    using D = PolozkaSpousteni::Druh;
    switch (polozka_->druh) {
        case D::zadna:
            return polozka + QStringLiteral(" neexistuje, takže se Kvelo po přihlášení nespustí.");
        case D::zapnuta:
            return polozka + QStringLiteral(" spustí Kvelo po přihlášení.");
        case D::skryta:
            return polozka + QStringLiteral(
                                 " je skrytá (Hidden=true), takže se Kvelo po přihlášení nespustí.");
        case D::vypnutaPlochou:
            return polozka + QStringLiteral(
                                 " je vypnutá v\u00A0nastavení spouštění prostředí "
                                 "(X-GNOME-Autostart-enabled=false), takže se Kvelo po přihlášení "
                                 "nespustí.");
        case D::jinyProgram:
            if (polozka_->program.isEmpty()) {
                return polozka + QStringLiteral(" nespouští žádný program.");
            }
            return polozka + QStringLiteral(" spouští jiný program: ") +
                   vDomove(polozka_->program) + QLatin1Char('.');
    }
    // Reached only with a kind outside the cases above; the caller then gets no sentence, as with
    // no entry.
    return std::nullopt;
}

std::optional<QString> ModelSpousteni::poznamka() const {
    if (chyba_) {
        return QStringLiteral("Nepodařilo se to nastavit: ") + *chyba_;
    }
    // Stored choice and desktop disagree: the user chose launching, yet the desktop reports it
    // off, so the note asks for the switch to be turned on again. An error from the last attempt
    // takes precedence.
    if (!nahled_ && stav_ == StavSpousteni::vypnuto && Spousteni::volba() == true) {
        return QStringLiteral("V\u00A0systému je spouštění vypnuté. Zapni ho přepínačem znovu.");
    }
    return std::nullopt;
}

void ModelSpousteni::prepni(bool zapnout) {
    if (nahled_) {
        return;
    }
    // Each attempt replaces the previous result, so an attempt without an error clears the old
    // message. obnov() leaves chyba_ alone, so a message lasts until the next turn of the switch.
    chyba_ = Spousteni::nastav(zapnout);
    // Runs after a failure too: the switch falls back to the real state, and zmeneno makes the
    // view fetch the note.
    obnov();
}

void ModelSpousteni::obnov() {
    if (nahled_) {
        return;
    }
    stav_ = Spousteni::system().stav();
    polozka_ = Spousteni::system().polozka();
    // Computed from the stav_ read just above, so it has to come after it.
    zapnuto_ = Spousteni::zapnuto(Spousteni::volba(), stav_);
    emit zmeneno();
}

}  // namespace kvelo
