#pragma once

#include "app/knihovna/KnihovnaModel.h"

#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class QSplitter;
class QUndoStack;

namespace kvelo {

class KNDetailSloupec;
class KNPostranniPanel;
class KNSeznam;

// The window's title for the chosen section.
QString knTitulek(const std::optional<KNSekce>& sekce);
// Its subtitle: recordings in processing, else the listed transcripts.
QString knPodtitulek(const std::optional<KNSekce>& sekce, qsizetype zpracovavanych,
                     qsizetype viditelnych);

// The content of the library window: the three columns in a splitter.
class KNKnihovnaView final : public QWidget {
    Q_OBJECT

public:
    KNKnihovnaView(KnihovnaModel& knihovna, KNAplikace aplikace = {},
                   KNNepovedene::Nacteni nepovedene = {}, QWidget* rodic = nullptr);

    // Mirrors of the application's state.
    void nastavAktivni(const QList<Seance>& aktivni);
    void nastavSeanci(const std::optional<Seance>& seance);
    // Whether the sound server is down, as the application publishes it.
    void nastavBezServeru(bool bezServeru);
    // The queue's recordings followed by the failed ones.
    const QList<Seance>& zpracovavane() const { return zpracovavane_; }

    QString titulek() const;
    QString podtitulek() const;
    // Both, and the application's name after them, as the window's title:
    // Qt has no subtitle, and desktops list windows by their titles.
    QString titulekOkna() const;

    // Whether the application may quit now. An unsaved edit asks as leaving
    // it does; after "Uložit" `pak` runs once the save went through.
    bool smiUkoncit(std::function<void()> pak);

    QSplitter* sloupce() const { return sloupce_; }
    KNPostranniPanel* panel() const { return panel_; }
    KNSeznam* seznam() const { return seznam_; }
    KNDetailSloupec* detail() const { return detail_; }
    KNHledani& hledani() { return *hledani_; }
    KnihovnaModel& knihovna() { return knihovna_; }
    KNNepovedene& nepovedene() { return *nepovedene_; }
    QUndoStack* undo() const { return undo_; }

signals:
    void titulekChanged();

protected:
    void showEvent(QShowEvent* udalost) override;
    bool eventFilter(QObject* objekt, QEvent* udalost) override;

private:
    void spoj();
    // The window's one fresh read of the library, after its first frame.
    void prectiZnovu();
    void prijmiZpracovavane(const QList<Seance>& nove);
    void poZmeneSekce();
    void ukazChybu();

    KnihovnaModel& knihovna_;
    KNAplikace aplikace_;
    QUndoStack* undo_ = nullptr;
    std::unique_ptr<KNHledani> hledani_;
    std::unique_ptr<KNNepovedene> nepovedene_;
    QList<Seance> aktivni_;
    QList<Seance> zpracovavane_;
    std::optional<Seance> seance_;
    bool nahrava_ = false;
    bool ukazano_ = false;
    bool precteno_ = false;
    bool ukazujeChybu_ = false;
    QSplitter* sloupce_ = nullptr;
    KNPostranniPanel* panel_ = nullptr;
    KNSeznam* seznam_ = nullptr;
    KNDetailSloupec* detail_ = nullptr;
};

}  // namespace kvelo
