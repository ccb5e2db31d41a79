#pragma once

#include "platform/plocha/NahradaRozhrani.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace kvelo {

// A message box described whole: its sign, its texts, its buttons with the
// places their roles give them, and which of them Return and Escape press.
// For the boxes whose buttons are more than a list of choices.
struct Otazka {
    enum class Znak { otazka, varovani };
    // Where the desktop puts a button, and what it means: go on, keep things
    // as they are, or destroy.
    enum class Role { prijmout, odmitnout, znicit };
    struct Tlacitko {
        QString text;
        Role role = Role::prijmout;
    };

    Znak znak = Znak::otazka;
    // The window's title.
    QString titulek;
    QString text;
    // The smaller text under it.
    QString informace;
    QList<Tlacitko> tlacitka;
    // The indices of the buttons Return and Escape press.
    std::optional<int> vychozi;
    std::optional<int> zruseni;
    // A box of the application rather than of a window: over every other
    // window, since the application may have none of its own open.
    bool nadOkny = false;

    // The button that holds the focus when the box opens, so that Space and
    // Return press it: the default one, else the one Escape presses, else
    // the first; never one that destroys, which a key pressed a moment too
    // early would press. Nothing when every button destroys.
    std::optional<int> sFokusem() const;

    // A warning before something is lost for good: the first button,
    // `tlacitko`, goes ahead; the second, "Zrušit", keeps things as they
    // are and answers Escape.
    static Otazka predZtratou(const QString& titulek, const QString& text, const QString& informace,
                              const QString& tlacitko);
};

// The dialogs of every window: file panels, alerts, the menu at the pointer
// and the application's about box. The windows' code asks them through this
// interface so that headless tests answer them; the application installs
// the real ones (src/ui), which are widgets. Main thread only; every call is
// modal and returns the user's answer.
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

    // The box; the index of the pressed button, or nothing when it was
    // closed without one.
    virtual std::optional<int> otazka(const Otazka& otazka) = 0;
    // The application's name and version in the desktop's about box.
    virtual void oAplikaci(const QString& titulek, const QString& text) = 0;

    // The installed dialogs; asking for them before any are installed is a
    // fault of the program and ends it.
    static Dialogy& aktualni();
    // What was installed last, or nullptr.
    static Dialogy*& nainstalovane();
    using Nahrada = NahradaRozhrani<Dialogy>;
};

}  // namespace kvelo
