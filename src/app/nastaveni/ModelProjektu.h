#pragma once

#include "app/knihovna/KnihovnaModel.h"
#include "app/nastaveni/ModelNastaveni.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace kvelo {

// What the Projects tab does with the library's projects. Main thread.
class ModelProjektu {
public:
    ModelProjektu(ModelNastaveni& nastaveni, KnihovnaModel& knihovna);

    KnihovnaModel& knihovna() const { return knihovna_; }
    bool nahled() const { return nastaveni_.nahled().has_value(); }
    // The project to select first: the preview's, else the first one.
    std::optional<QString> prvni() const;

    // "Nový projekt", else the first of "Nový projekt 2", "… 3" that no
    // project of `existujici` has.
    static QString novyNazev(const QStringList& existujici);
    // Adds a project with the free name and the palette's next colour; its
    // name, none with preview values or when the library refused it.
    std::optional<QString> pridej();
    // Stores the editor's texts for the project `puvodni`, renaming it when
    // the name changed; the sentence when that is refused. The library
    // stores on its queue and calls `hotovo` on this thread once the
    // stored values are published.
    std::optional<QString> uloz(const QString& puvodni, const QString& nazev,
                                const QString& popis, const QString& slova, const QString& barva,
                                std::function<void()> hotovo);
    // Removes the project, its transcripts going to "Nezařazeno"; the
    // sentence when that is refused (a confidential project with
    // transcripts stays, so AI does not see them).
    std::optional<QString> odeber(const QString& nazev);
    // Why the project cannot be removed now, said before the question is
    // asked; nothing when it can.
    std::optional<QString> odmitnutiOdebrani(const QString& nazev) const;
    // The removal's question and message for the project.
    QString otazkaOdebrani(const QString& nazev) const;
    QString zpravaOdebrani(const QString& nazev) const;
    // Nothing with preview values.
    void nastavDuverny(const QString& nazev, bool duverny);
    void zobraz(const QString& nazev);

    // The confidential switch's label and what the mark does.
    static QString prepinacDuverneho();
    static QString popisDuverneho();

private:
    ModelNastaveni& nastaveni_;
    KnihovnaModel& knihovna_;
};

}  // namespace kvelo
