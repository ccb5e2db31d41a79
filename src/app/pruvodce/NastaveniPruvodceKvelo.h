#pragma once

#include "wizard/PruvodceSluzby.h"

#include <functional>
#include <optional>

namespace kvelo {

class Knihovna;
class Nastaveni;

// The wizard's settings through the application's own: the transcripts
// folder, notifications, the browsers whose tabs are read, and projects.
// Main thread; the browsers are asked on a thread of their own.
class SluzbaNastaveniPruvodceKvelo final : public SluzbaNastaveniPruvodce {
public:
    // Asks the user for a folder (a dialog of the interface, modal); none
    // when cancelled. The application core has no widgets to ask with.
    using VyberSlozky = std::function<std::optional<QString>()>;

    // `knihovna` gives the library, made on the first call: making it
    // starts reading every transcript.
    SluzbaNastaveniPruvodceKvelo(Nastaveni& nastaveni, std::function<Knihovna&()> knihovna,
                                 VyberSlozky vyberSlozky);

    std::optional<QString> popisSlozky() override;
    bool slozkuJdeZmenit() override;
    void zmenSlozku(std::function<void(std::optional<QString>)> hotovo) override;
    void stavOznameni(std::function<void(std::optional<PruvodcePovoleni>)> hotovo) override;
    void pozadejOOznameni(std::function<void(PruvodcePovoleni)> hotovo) override;
    void otevriNastaveniOznameni() override;
    QList<PruvodceProhlizec> prohlizece() override;
    void povolCteniKaret(std::function<void(QList<PruvodceProhlizec>)> hotovo) override;
    void otevriNastaveniAutomatizace() override;
    QStringList existujiciProjekty() override;
    std::optional<QString> zalozProjekty(const QStringList& nazvy) override;

private:
    Nastaveni& nastaveni_;
    std::function<Knihovna&()> knihovna_;
    VyberSlozky vyberSlozky_;
};

}  // namespace kvelo
