#pragma once

#include "app/knihovna/KNAkceDetailu.h"
#include "app/knihovna/KNAplikace.h"
#include "app/knihovna/KNHledani.h"
#include "app/knihovna/KNStav.h"
#include "app/knihovna/KNVerze.h"
#include "app/knihovna/KNZpracovani.h"
#include "library/KNPrehravac.h"
#include "store/Odstavec.h"
#include "store/Prepis.h"
#include "store/Projekt.h"
#include "store/Seance.h"
#include "store/VerzePrepisu.h"

#include <QColor>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

class QUndoStack;

namespace kvelo {

class Dialogy;
class Knihovna;
class ZverejnenyStav;

// The library window's model, without a widget: the window's state (the
// section, selection, search, order and the pending deletion), its player
// and searches, the library's transcripts and projects as they are
// published, and every change and command the window makes. The window's
// views receive this and the window port only; the window's state (KNStav),
// its searches (KNHledani) and the library window's logic in src/library
// (KNDotaz, KNPrehravac, KNDatum) work behind it, and the window's operations
// (KNAkce, KNVerze, Sdileni) sit beside it and are reached through it. Main
// thread.
class KnihovnaModel : public QObject {
    Q_OBJECT

public:
    // With the transcript as saved, or nothing after a failure, which
    // posledniChyba then describes.
    using PoUlozeni = std::function<void(const std::optional<Prepis>&)>;
    using Hotovo = std::function<void()>;
    // What a transcript's recording folder still holds.
    using NahravkaPrepisu = KNAkce::NahravkaPrepisu;
    // A row of the versions sheet.
    using RadekVerze = KNVerze::Radek;
    // The versions sheet's row of the transcript's current text.
    static inline const QString& soucasnaVerze = KNVerze::soucasna;
    // The sentences the window shows around one transcript's commands and
    // its editor's questions, and the versions sheet's texts.
    using TextyDetailu = KNAkce::TextyDetailu;
    using TextyVerzi = KNVerze::Texty;

    // Over the window state of the application's library window.
    KnihovnaModel(KNStav& stav, Knihovna& knihovna, QObject* rodic = nullptr);
    // Over a window state of its own (the renders', with a player that plays
    // nothing).
    KnihovnaModel(std::unique_ptr<KNStav> stav, Knihovna& knihovna, QObject* rodic = nullptr);
    ~KnihovnaModel() override;

    // --- The window's state, which outlives the window: reopening it shows
    // the same section, search and selection

    const std::optional<KNSekce>& sekce() const { return stav_.sekce(); }
    // The selected transcripts by their keys (klic).
    const QSet<QString>& vyber() const { return stav_.vyber(); }
    const QString& hledani() const { return stav_.hledani(); }
    KNRazeni razeni() const { return stav_.razeni(); }
    // The deletion the undo bar offers.
    const std::optional<KNSmazani>& posledniSmazani() const { return stav_.posledniSmazani(); }
    void nastavSekci(const std::optional<KNSekce>& sekce);
    void nastavVyber(const QSet<QString>& vyber);
    void nastavHledani(const QString& hledani);
    void nastavRazeni(KNRazeni razeni);
    void nastavPosledniSmazani(const std::optional<KNSmazani>& smazani);
    // The selected transcripts, in the library's order.
    QList<Prepis> vybrane() const;
    // After a change of the section the selection keeps only what the
    // section shows (nothing in the processing section).
    void vyberJenViditelne();
    // Reads the library at once and shows one transcript: the search is
    // cleared, the section left unless it hides the transcript, and the
    // transcript selected alone.
    void otevriPrepis(const QString& id);

    // --- The running application, which the window follows

    // The application's published state, read-only, and what the window
    // asks of the application (KNAplikace); the application's root gives
    // them once, a model of the renders or of a test of the views alone has
    // none.
    void napojNaAplikaci(const ZverejnenyStav& stav, KNAplikace aplikace);
    const ZverejnenyStav* stavAplikace() const { return stavAplikace_; }
    const KNAplikace& aplikace() const { return aplikace_; }

    // --- What the window works with while it is open

    // The window's one player.
    KNPrehravac& prehravac() const { return stav_.prehravac(); }
    // A search over the window's state and the library's transcripts.
    std::unique_ptr<KNHledani> noveHledani() const;
    // The failed recordings the processing list shows; `nacteni` reads them
    // (nothing: the application's, KNAplikace::nepovedene).
    std::unique_ptr<KNNepovedene> noveNepovedene(KNNepovedene::Nacteni nacteni = {}) const;
    // While `pohled` lives, changes made to the transcripts folder outside
    // the window (a sync service, an AI client, a file manager) are read
    // in the background.
    void sledujSlozku(QObject& pohled);
    // The window closed: the player lets its recording go, and the window's
    // search sleeps and gives back the folded texts until it shows again.
    void zavreno(KNHledani& hledaniOkna);

    // The transcripts in the sidebar's sections: unfiled, of the last seven
    // days, and per project.
    struct Pocty {
        int nezarazene = 0;
        int tyden = 0;
        // By the name's normal form, as Knihovna::pocet compares names.
        QHash<QString, int> projekty;

        int vProjektu(const QString& nazev) const;
    };
    Pocty pocty() const;

    // --- What the library publishes

    // Newest first.
    const QList<Prepis>& prepisy() const;
    const QList<Projekt>& projekty() const;
    std::optional<Prepis> prepis(const QString& id) const;
    std::optional<Projekt> projekt(const QString& nazev) const;
    // How many transcripts the project holds.
    int pocet(const QString& projekt) const;
    // Whether several files carry the id.
    bool duplicitni(const QString& id) const;
    // What names one transcript's file in a selection, and back.
    QString klic(const Prepis& prepis) const;
    std::optional<Prepis> podleKlice(const QString& klic) const;
    // The transcript files that could not be read, by path.
    const QStringList& necitelne() const;
    // The failure to show; empty when there is none.
    const QString& posledniChyba() const;
    void nastavPosledniChybu(const QString& text);

    // Reloads at once, after the operations asked before.
    void obnov();
    // Reloads in the background.
    void obnovNaPozadiVzdy();

    // --- Changes to transcripts; each returns at once

    void uloz(const Prepis& prepis, PoUlozeni hotovo = {});
    void ulozTelo(const Prepis& prepis, const QString& telo, PoUlozeni hotovo = {});
    void prejmenuj(const Prepis& prepis, const QString& nazev, PoUlozeni hotovo = {});
    void presun(const Prepis& prepis, const QString& projekt, PoUlozeni hotovo = {});
    void prejmenujMluvciho(const Prepis& prepis, const QString& z, const QString& na,
                           PoUlozeni hotovo = {});

    // --- Changes to projects

    void pripni(const QString& nazev, bool pripnuty);
    void nastavDuverny(const QString& nazev, bool duverny);
    void nastavBarvu(const QString& nazev, const QString& barva);
    // Creates a project from the form's fields (the key words comma
    // separated); the sentence when the name is refused (nothing changes).
    std::optional<QString> zalozProjekt(const QString& nazev, const QString& popis,
                                        const QString& slova, const QString& barva);
    // Saves the project form of `puvodni`: a changed name renames it first,
    // then the description, key words and colour; the sentence when the
    // name is refused (nothing changes).
    std::optional<QString> ulozProjekt(const QString& puvodni, const QString& nazev,
                                       const QString& popis, const QString& slova,
                                       const QString& barva, Hotovo hotovo = {});
    // Removes the project and files its transcripts under "Nezařazeno"; the
    // sentence when that is refused (a confidential project with
    // transcripts), and nothing changes then.
    std::optional<QString> odeberProjekt(const QString& nazev);
    // The sentence odeberProjekt would refuse the project with now, or
    // nothing.
    std::optional<QString> odebraniOdmitnuto(const QString& nazev) const;
    // The colour a new project is offered: the palette's next one.
    QString barvaNovehoProjektu() const;

    // --- The window's commands on transcripts and projects; each returns
    // at once, and a failure reaches the user through posledniChyba

    // The transcripts of the selection's keys (klic), in the library's
    // order; unknown keys skipped.
    QList<Prepis> podleKlicu(const QSet<QString>& klice) const;
    // Audio or video by its content, or by its name when the content tells
    // nothing.
    static bool jeNahravka(const QString& soubor);
    // Asks for recordings and imports them, into the project when one is
    // given.
    void importuj(const std::optional<QString>& projekt);
    // Imports the recordings among the files in the background; `hotovo`
    // runs once they are queued.
    void importujSoubory(const QStringList& soubory, const std::optional<QString>& projekt,
                         Hotovo hotovo = {});
    // A drop on a project: recordings are imported into it, transcript files
    // moved to it. True when the drop was used.
    bool prijmi(const QStringList& soubory, const QString& projekt);
    // Moves the transcripts of the keys that are not in the project yet.
    void presun(const QSet<QString>& klice, const QString& projekt);
    // Moves the transcripts of the keys to the Trash, releasing the player
    // first; with a stack, undoably.
    void smaz(const QSet<QString>& klice, QUndoStack* undo);
    // The undo bar's "Vrátit".
    void vratPosledniSmazani(QUndoStack* undo);
    void kopirujCestu(const QList<Prepis>& prepisy);
    void zobrazVeSpravci(const QList<Prepis>& prepisy);
    // The file manager with the file or folder selected.
    void zobrazVeSpravci(const QString& cesta);
    // The clean text of the transcripts onto the clipboard.
    void kopirujText(const QList<Prepis>& prepisy);
    // The sharing menu at the pointer: e-mail, copy, save as text.
    void sdilej(const QList<Prepis>& prepisy);
    // Asks where to save the transcript's text and writes it there.
    void ulozJakoText(const Prepis& prepis);
    void zobrazProjekt(const QString& nazev);
    // Renames the project with its folder and transcripts; the sentence when
    // the name is refused (nothing changes then).
    std::optional<QString> prejmenujProjekt(const QString& stary, const QString& novy);
    // The confirmation's message for deleting a project with `pocet`
    // transcripts.
    static QString zpravaSmazaniProjektu(const Projekt& projekt, int pocet);
    // Deletes the project with its transcripts (to the Trash, undoably) or
    // keeping them in "Nezařazeno"; the sentence when that is refused.
    std::optional<QString> smazProjekt(const Projekt& projekt, bool sPrepisy, QUndoStack* undo);

    // --- One open transcript's commands

    // What the transcript's recording folder still holds.
    NahravkaPrepisu nahravka(const Prepis& prepis) const;
    // Queues the recording to be transcribed again; the sentence when there
    // is nothing to transcribe.
    std::optional<QString> prepisZnovu(const Prepis& prepis, bool cele);
    // Finds the transcript's project (and title) again in the background
    // through the application (KNAplikace::rozpoznejZnovu); `hotovo` gets
    // whether something was saved.
    void rozpoznejZnovu(const Prepis& prepis, std::function<void(bool)> hotovo);
    // The rewrite confirmation's message.
    static QString zpravaPrepsani(bool cele);
    // The plain text of the transcript onto the clipboard.
    void kopirujText(const Prepis& prepis);
    // An id for a copy of the transcript that no transcript of the library
    // carries.
    QString idKopie(const Prepis& prepis) const;

    // --- A transcript's versions sheet

    // The transcript's kept versions, newest first.
    QList<VerzePrepisu::Zaznam> verze(const Prepis& prepis) const;
    // The sheet's rows: the current text, then each version with when
    // (relative to `ted`) and why it was kept.
    static QList<RadekVerze> radkyVerzi(const QList<VerzePrepisu::Zaznam>& zaznamy,
                                        const QDateTime& ted);
    // The version of the selected row; none for the current text or an
    // unknown id.
    static std::optional<VerzePrepisu::Zaznam> vybranaVerze(
        const QList<VerzePrepisu::Zaznam>& zaznamy, const std::optional<QString>& vybrana);
    // What the sheet previews for the selected row; none when it cannot be
    // read or nothing is selected.
    std::optional<Prepis> nahledVerze(const Prepis& prepis,
                                      const QList<VerzePrepisu::Zaznam>& zaznamy,
                                      const std::optional<QString>& vybrana) const;
    // Puts the version back as the transcript's text; the store's message
    // when that failed.
    std::optional<QString> obnovVerzi(const Prepis& prepis, const VerzePrepisu::Zaznam& verze);

    // --- Processing

    // Moves a failed recording's folder to the Trash, unless it is `bezici`
    // (the one being recorded now); the sentence for the alert when that
    // was refused or failed.
    std::optional<QString> zahodNepovedenou(const Seance& seance,
                                            const std::optional<QString>& bezici);

    // --- The window's own questions

    // The dialogs the window asks through (confirmations, alerts, the menu
    // at the pointer): those installed for the run, or a test's substitutes
    // once it installs them.
    Dialogy& dialogy() const;

    // --- Values the views show

    // The count with the noun in its Czech plural form ("1 přepis",
    // "3 přepisy", "5 přepisů").
    static QString sklon(qint64 pocet, const QString& jeden, const QString& dvaAzCtyri,
                         const QString& ostatni);
    // What the empty library says while no sound server runs: the sentence
    // that names the stopped server, then that audio can still be dropped in.
    static QString prazdnaBezServeru();
    // The number with its thousands grouped in Czech.
    static QString cislo(qint64 pocet);
    // "Dnes 9:05", "Včera 23:30", "Po 16. 11.", otherwise the date.
    static QString datum(const QDateTime& kdy, const QDateTime& ted);

    // The clean text of the transcripts, as copied to the clipboard.
    static QString cistyText(const QList<Prepis>& prepisy);
    // The colours a project can take, as "#RRGGBB".
    static const QStringList& paletaProjektu();
    // A project colour's "#RRGGBB"; none when the text is not one.
    static std::optional<QColor> barva(const QString& hex);
    // A project's colour, the neutral grey when the text is not one.
    static QColor barvaNeboSeda(const QString& hex);
    // Whether one of Kvelo's settings can mend the failure a message names.
    static bool radiNastaveni(const QString& chyba);
    // The title of the alert that shows a message: "Akce se nepovedla", but
    // for a notice of files that share an id, which no action of the user's
    // caused.
    static QString titulekChyby(const QString& chyba);

signals:
    void sekceChanged();
    void vyberChanged();
    void hledaniChanged();
    void razeniChanged();
    void posledniSmazaniChanged();
    void prepisyChanged();
    void projektyChanged();
    void posledniChybaChanged();

private:
    std::unique_ptr<KNStav> vlastniStav_;
    KNStav& stav_;
    Knihovna& knihovna_;
    const ZverejnenyStav* stavAplikace_ = nullptr;
    KNAplikace aplikace_;
};

}  // namespace kvelo
