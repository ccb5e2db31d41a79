#pragma once

#include "report/Hlaseni.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>
#include <optional>
#include <variant>

namespace kvelo {

// The state behind the problem-report window: the description and reply
// address, the progress of building the package, its files, the zip, and
// how handing it over went. Only the package build leaves the main thread;
// every field changes on the main thread, each with its changed signal. A
// preview model (the renders') shows states but does nothing except copy
// the address. Main thread.
class ModelHlaseni : public QObject {
    Q_OBJECT

public:
    struct Pise {
        bool operator==(const Pise&) const = default;
    };
    struct Pripravuje {
        bool operator==(const Pripravuje&) const = default;
    };
    struct Odeslano {
        QString zprava;
        bool operator==(const Odeslano&) const = default;
    };
    struct Chyba {
        QString zprava;
        bool operator==(const Chyba&) const = default;
    };
    using Stav = std::variant<Pise, Pripravuje, Odeslano, Chyba>;

    // What one build gives back: the package, the environment it described
    // and whether the mail client takes the zip.
    struct Sestaveni {
        Hlaseni::Balicek balicek;
        Hlaseni::Udaje udaje;
        bool postaUmi = false;
    };

    // Everything the model does outside itself. `sestav` runs on the
    // report's own worker thread and may throw Hlaseni::ChybaHlaseni; the
    // rest run on the main thread. The window passes the desktop's,
    // tests their substitutes.
    struct Okoli {
        std::function<Sestaveni(const QString& slozka, const QString& popis, const QString& email)>
            sestav;
        std::function<void(const QString& cesta)> ukazSoubor;
        std::function<bool(const QString& komu, const QString& predmet, const QString& telo,
                           const std::optional<QString>& priloha)>
            napisPostou;
        std::function<void(const QUrl& odkaz)> otevriOdkaz;
        std::function<void(const QString& text)> doSchranky;
        // Where the user wants a copy of the zip; none when they cancelled.
        std::function<std::optional<QString>(const QString& navrh)> kamUlozit;
        // The production build working on real data.
        std::function<bool()> ostryProvoz;
        // The folder of KVELO_TEST_HLASENI.
        std::function<std::optional<QString>()> testovaciSlozka;
    };

    // The application's own: the real build, the file manager, the mail
    // client, the clipboard, the save panel and the build's identity.
    static Okoli okoliAplikace();

    // The application's quit: waits for a report being built and builds
    // none afterwards.
    static void ukonciSestavovani();

    static const QString textPriprava;
    static const QString textTestovaciSestaveni;
    static const QString textOdkaz;
    static const QString textTestovaciZprava;
    static const QString textTestovaciZpravaSelhala;
    static const QString textUlozeniSelhalo;
    // What a report handed to the mail client ends with, and the window's
    // note for whoever uses no mail client.
    static QString textPredanoPoste();
    static QString textBezPosty();

    // Without `email` the stored reply address is offered.
    ModelHlaseni(const QString& popis, const std::optional<QString>& email, bool nahled,
                 Okoli okoli, QObject* rodic = nullptr);
    // A package built for this window and never handed over goes with it.
    ~ModelHlaseni() override;

    const QString& popis() const { return popis_; }
    const QString& email() const { return email_; }
    const Stav& stav() const { return stav_; }
    const QList<Hlaseni::Polozka>& balicek() const { return balicek_; }
    const std::optional<QString>& priloha() const { return priloha_; }
    bool adresaZkopirovana() const { return adresaZkopirovana_; }
    bool nahled() const { return nahled_; }
    bool pripravuje() const { return std::holds_alternative<Pripravuje>(stav_); }
    // Not while preparing, and only with a description that is not blank.
    bool jdeOdeslat() const;

    void nastavPopis(const QString& popis);
    void nastavEmail(const QString& email);
    // The renders' way to show a state; a real window never calls them.
    void nastavStav(const Stav& stav);
    void nastavBalicek(const QList<Hlaseni::Polozka>& balicek);

    // Builds a package and shows it in the file manager.
    void zobrazPrilohu();
    // Builds a package and hands the report over.
    void odesli();
    // Saves a copy of the zip where the user chooses.
    void ulozPrilohu();
    void kopirujAdresu();
    // Closes the window; the window sets what that means.
    void zavri();
    // Closes the window without a report: the packages prepared for it,
    // folders and zips, are removed, and so is one still being built. A
    // package already handed over stays for the mail client.
    void zrus();
    void nastavZavreni(std::function<void()> zavrit) { zavrit_ = std::move(zavrit); }

signals:
    void popisZmenen();
    void emailZmenen();
    void stavZmenen();
    void balicekZmenen();
    void prilohaZmenena();
    void adresaZkopirovanaZmenena();

private:
    // Builds a package on the report's worker thread and hands it to
    // `hotovo` on the main thread while the model lives; a failed build
    // ends in the error state instead.
    void sestav(std::function<void(const Sestaveni&)> hotovo);
    void predej(const Sestaveni& sestaveni);
    void nastavPrilohu(const std::optional<QString>& priloha);
    void zahodPripravene();
    static void odstranBalicek(const Hlaseni::Balicek& balicek);

    QString popis_;
    QString email_;
    Stav stav_ = Pise{};
    QList<Hlaseni::Polozka> balicek_;
    std::optional<QString> priloha_;
    bool adresaZkopirovana_ = false;
    // Built for this window and not handed over yet.
    QList<Hlaseni::Balicek> pripravene_;
    bool zruseno_ = false;
    const bool nahled_;
    Okoli okoli_;
    std::function<void()> zavrit_ = [] {};
};

}  // namespace kvelo
