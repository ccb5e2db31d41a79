#pragma once

#include "library/KNHledani.h"
#include "library/KNStav.h"
#include "store/Odstavec.h"
#include "store/Prepis.h"
#include "store/Projekt.h"
#include "store/Seance.h"
#include "store/VerzePrepisu.h"

#include <QColor>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

namespace kvelo {

class Knihovna;

// The library window's model, without a widget: the window's state (KNStav:
// section, selection, search, the pending deletion), the library's
// transcripts and projects as they are published, and every change the
// window makes to them. The window's views receive this and the window
// port only; the operations of src/library (KNAkce) work behind it. Main
// thread.
class KnihovnaModel : public QObject {
    Q_OBJECT

public:
    // With the transcript as saved, or nothing after a failure, which
    // posledniChyba then describes.
    using PoUlozeni = std::function<void(const std::optional<Prepis>&)>;
    using Hotovo = std::function<void()>;

    KnihovnaModel(KNStav& stav, Knihovna& knihovna, QObject* rodic = nullptr);

    KNStav& stav() const { return stav_; }
    // A search over the window's state and the library's transcripts.
    std::unique_ptr<KNHledani> noveHledani() const;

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
                                       const QString& barva);
    // The colour a new project is offered: the palette's next one.
    QString barvaNovehoProjektu() const;

    // --- Processing

    // Queues a failed recording again.
    void zaradZnovu(const QString& id);
    // The processing queue's recordings now.
    QList<Seance> aktivniZpracovani() const;

    // --- Values the views show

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
    void prepisyChanged();
    void projektyChanged();
    void posledniChybaChanged();

private:
    KNStav& stav_;
    Knihovna& knihovna_;
};

}  // namespace kvelo
