#pragma once

#include <QString>
#include <QStringList>

#include <optional>
#include <utility>

namespace kvelo {

// Installs a form of an interface (not owned) for as long as it lives, and
// puts the previous one back afterwards: the application installs the real
// ones for its run, a test its own over them.
template <class Rozhrani>
class NahradaRozhrani {
public:
    explicit NahradaRozhrani(Rozhrani& forma)
        : predchozi_(std::exchange(Rozhrani::nainstalovane(), &forma)) {}
    ~NahradaRozhrani() { Rozhrani::nainstalovane() = predchozi_; }
    NahradaRozhrani(const NahradaRozhrani&) = delete;
    NahradaRozhrani& operator=(const NahradaRozhrani&) = delete;

private:
    Rozhrani* predchozi_;
};

// A warning before something is lost for good: the window's title, the
// question, the text under it (none when empty) and the button that goes
// ahead; "Zrušit" is the other answer and the Escape one.
struct VarovaniPredZtratou {
    QString titulek;
    QString zprava;
    QString informace;
    QString tlacitko;
    // Enter answers "Zrušit" too; otherwise the dialog's own default stands.
    bool zrusitVychozi = false;
};

// The dialogs of the library and settings windows: file panels, alerts and
// the menu at the pointer. The window's code asks them through this interface so that
// headless tests answer them; the application installs the real ones
// (src/ui), which are widgets. Main thread only; every call is modal and
// returns the user's answer.
class Dialogy {
public:
    virtual ~Dialogy() = default;

    // Files to open; empty when cancelled. `filtr` is a name filter such as
    // "Zvuk a video (*.m4a *.mp4)".
    virtual QStringList otevriSoubory(const QString& tlacitko, const QString& zprava,
                                      const QString& filtr) = 0;
    // The file to save to, or nothing when cancelled.
    virtual std::optional<QString> ulozSoubor(const QString& navrh, const QString& tlacitko,
                                              const QString& zprava, const QString& filtr) = 0;
    // A warning with one button.
    virtual void varovani(const QString& zprava, const QString& informace,
                          const QString& tlacitko) = 0;
    // A menu at the pointer; the index of the chosen item or nothing.
    virtual std::optional<int> nabidka(const QStringList& polozky) = 0;
    // A question with its buttons, the first the default one; the index of
    // the pressed button, or nothing when closed or cancelled ("Zrušit" is
    // added by the dialog itself when `zrusit` is set).
    virtual std::optional<int> potvrzeni(const QString& titulek, const QString& zprava,
                                         const QStringList& tlacitka, bool zrusit) = 0;
    // A failure, with a warning sign and its buttons, the first the default
    // one; the index of the pressed button, or nothing when closed.
    virtual std::optional<int> chyba(const QString& titulek, const QString& zprava,
                                     const QStringList& tlacitka) = 0;
    // A folder, starting in `od`; nothing when cancelled.
    virtual std::optional<QString> vyberSlozku(const QString& zprava, const QString& tlacitko,
                                               const QString& od) = 0;
    // True only when the warning's own button was pressed.
    virtual bool varujPredZtratou(const VarovaniPredZtratou& varovani) = 0;

    // The installed dialogs; asking for them before any are installed is a
    // fault of the program and ends it.
    static Dialogy& aktualni();
    // What was installed last, or nullptr.
    static Dialogy*& nainstalovane();
    using Nahrada = NahradaRozhrani<Dialogy>;
};

// What the library window asks of the desktop: opening an address, showing
// files in the file manager and the clipboard. Installed like Dialogy.
class Plocha {
public:
    virtual ~Plocha() = default;

    virtual void otevriAdresu(const QString& adresa) = 0;
    // The file manager with these files selected (one request for all).
    virtual void zobrazSoubory(const QStringList& cesty) = 0;
    // The file manager on the folder.
    virtual void otevriSlozku(const QString& cesta) = 0;
    // Clears the clipboard and puts the text on it.
    virtual void doSchranky(const QString& text) = 0;

    static Plocha& aktualni();
    static Plocha*& nainstalovane();
    using Nahrada = NahradaRozhrani<Plocha>;
};

}  // namespace kvelo
