#pragma once

#include "app/knihovna/KnihovnaModel.h"
#include "core/UlozeneNastaveni.h"
#include "ui/library/KNDetailPrepisu.h"
#include "ui/library/KNTexty.h"

#include <QDialog>
#include <QLabel>
#include <QListView>
#include <QMainWindow>
#include <QPointer>
#include <QStackedWidget>
#include <QTimer>
#include <QTreeView>
#include <QWidget>

#include <memory>
#include <optional>

class QLineEdit;
class QMimeData;
class QPlainTextEdit;
class QPushButton;
class QSplitter;
class QStandardItemModel;
class QToolButton;
class QUndoStack;
class QVBoxLayout;

// The library window: the sidebar of sections and projects, the transcript
// list with its search and the processing list, and the detail column.
// Everything here runs on the main thread over the window's model
// (KnihovnaModel).
namespace kvelo {

class KNMezernik;
class KNMeta;
class KNOdlozenyPrepis;
class KNPrazdnaKnihovna;
class Knihovna;
class OknaAplikace;

// The window's title for the chosen section.
QString knTitulek(const std::optional<KNSekce>& sekce);
// Its subtitle: recordings in processing, else the listed transcripts.
QString knPodtitulek(const std::optional<KNSekce>& sekce, qsizetype zpracovavanych,
                     qsizetype viditelnych);

// Fills the menu with the projects as move targets, "Nezařazeno" last;
// choosing one calls `vyber` with its name.
void knMenuProjektu(QMenu* menu, const KnihovnaModel& knihovna,
                    const std::function<void(const QString&)>& vyber);

// The colour picker of projects: twelve painted swatches in a row, wrapped
// into more rows where the column is narrower. It is one stop of Tab, as a
// group of choices is: the arrows, Home and End choose the swatch beside,
// the first or the last, Space the one with the ring while none is chosen.
class KNPaleta final : public QWidget {
    Q_OBJECT

public:
    explicit KNPaleta(QWidget* rodic = nullptr);

    // The Czech name of a colour value.
    static QString nazev(const QString& barva);

    const QString& vybrana() const { return vybrana_; }
    void nastavVybranou(const QString& barva);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int sirka) const override;
    // Where swatch `i` of the palette lies at the present width.
    QRect vzorek(int i) const;

signals:
    void vybranaChanged();

protected:
    void paintEvent(QPaintEvent* udalost) override;
    void mousePressEvent(QMouseEvent* udalost) override;
    void keyPressEvent(QKeyEvent* udalost) override;

private:
    static int vRadku(int sirka);
    // The chosen swatch, or -1.
    int zvoleny() const;

    QString vybrana_;
};

// The form of a new project, or of an existing one's description, key words
// and colour.
class KNProjektFormular final : public QDialog {
    Q_OBJECT

public:
    KNProjektFormular(KnihovnaModel& knihovna, const std::optional<Projekt>& puvodni,
                      std::function<void(const QString&)> hotovo, QWidget* rodic = nullptr);

    // Saves; the form closes when it did, else shows the sentence in red.
    void uloz();

    QLineEdit* poleNazvu() const { return nazev_; }
    QPlainTextEdit* poleSlov() const { return slova_; }
    KNPaleta* paleta() const { return paleta_; }
    QLabel* paticka() const { return paticka_; }
    QPushButton* tlacitkoUlozit() const { return ulozit_; }

private:
    void ukazChybu(const std::optional<QString>& chyba);

    KnihovnaModel& knihovna_;
    std::optional<Projekt> puvodni_;
    std::function<void(const QString&)> hotovo_;
    QLineEdit* nazev_ = nullptr;
    QPlainTextEdit* popis_ = nullptr;
    QPlainTextEdit* slova_ = nullptr;
    KNPaleta* paleta_ = nullptr;
    QLabel* paticka_ = nullptr;
    QPushButton* ulozit_ = nullptr;
};

// The form that renames a project.
class KNPrejmenovatProjekt final : public QDialog {
    Q_OBJECT

public:
    KNPrejmenovatProjekt(KnihovnaModel& knihovna, const Projekt& projekt, QWidget* rodic = nullptr);

    void prejmenuj();
    QLineEdit* pole() const { return nazev_; }
    QLabel* paticka() const { return paticka_; }
    QPushButton* tlacitko() const { return prejmenovat_; }

private:
    KnihovnaModel& knihovna_;
    Projekt projekt_;
    QLineEdit* nazev_ = nullptr;
    QLabel* paticka_ = nullptr;
    QPushButton* prejmenovat_ = nullptr;
};

// The first column: the library's sections, the pinned projects and the
// others, with count badges and drop targets.
class KNPostranniPanel final : public QTreeView {
    Q_OBJECT

public:
    // Roles of the model's rows.
    enum Role {
        RoleDruh = Qt::UserRole + 1,  // Radek
        RoleSekce,                    // KNSekce::Druh as int
        RoleProjekt,                  // the project's name, or the drop target's
        RolePocet,
        RoleIkona,  // a symbol name
        RoleBarva,  // the project's colour text
        RoleDuverny,
        RoleCil,  // bool: accepts dropped files
    };
    enum class Radek { hlavicka, sekce, projekt, napoveda, novy };

    KNPostranniPanel(KnihovnaModel& knihovna, KNAplikace aplikace, QWidget* rodic = nullptr);

    void nastavZpracovavane(const QList<Seance>& zpracovavane);
    void nastavNahrava(bool nahrava);
    // No sound server runs: nothing can be recorded into a project.
    void nastavBezServeru(bool bezServeru);

    // Every row's text from top to bottom, headers included.
    QStringList texty() const;
    // The row that selects the section, or an invalid index.
    QModelIndex radek(const KNSekce& sekce) const;
    // A drop on a row: true when the files were taken.
    bool prijmi(const QModelIndex& radek, const QMimeData* data);
    // The context menu of a project row (owned by the caller).
    QMenu* menuProjektu(const Projekt& projekt);
    void novyProjekt();
    const std::optional<KNSekce>& cilPretazeni() const { return cil_; }
    // The width at which every row's name shows whole.
    int sirkaNazvu() const { return sirkaNazvu_; }

signals:
    // The rows changed the width their names need.
    void sirkaNazvuZmenena(int sirka);

protected:
    void dragEnterEvent(QDragEnterEvent* udalost) override;
    void dragMoveEvent(QDragMoveEvent* udalost) override;
    void dragLeaveEvent(QDragLeaveEvent* udalost) override;
    void dropEvent(QDropEvent* udalost) override;
    void contextMenuEvent(QContextMenuEvent* udalost) override;

private:
    void obnov();
    void ukazVyber();
    void smazProjekt(const Projekt& projekt);
    std::optional<KNSekce> sekceRadku(const QModelIndex& radek) const;

    KnihovnaModel& knihovna_;
    KNAplikace aplikace_;
    QStandardItemModel* model_ = nullptr;
    QList<Seance> zpracovavane_;
    bool nahrava_ = false;
    bool bezServeru_ = false;
    std::optional<KNSekce> cil_;
    bool meniVyber_ = false;
    int sirkaNazvu_ = 0;
};

// The bar after a deletion, at the bottom of the list: the description and
// "Vrátit"; it leaves after 8 s of the clock.
class KNListaSmazani final : public QWidget {
    Q_OBJECT

public:
    KNListaSmazani(KnihovnaModel& knihovna, QUndoStack* undo, QWidget* rodic = nullptr);

    QString popis() const;
    QPushButton* vratit() const { return vratit_; }

private:
    void ukaz();
    void zkontroluj();
    // Shortens the description in the middle to the label's width.
    void zkrat();
    void paintEvent(QPaintEvent* udalost) override;
    void resizeEvent(QResizeEvent* udalost) override;

    KnihovnaModel& knihovna_;
    QPointer<QUndoStack> undo_;
    QLabel* popis_ = nullptr;
    QPushButton* vratit_ = nullptr;
    QTimer casovac_;
    std::optional<QUuid> id_;
    double konec_ = 0;
};

// The list of recordings waiting for, in or out of processing.
class KNSeznamZpracovani final : public QWidget {
    Q_OBJECT

public:
    KNSeznamZpracovani(KnihovnaModel& knihovna, KNAplikace aplikace, QWidget* rodic = nullptr);

    void nastav(const QList<Seance>& seance, const std::optional<QString>& bezici);
    // Asks, then discards the failed recording.
    void zahoditSPotvrzenim(const Seance& seance);
    void zahodit(const Seance& seance);
    QStringList texty() const;

signals:
    // A recording was discarded or queued again: the list is out of date.
    void zmeneno();

private:
    QWidget* radek(const Seance& seance);

    KnihovnaModel& knihovna_;
    KNAplikace aplikace_;
    QList<Seance> seance_;
    std::optional<QString> bezici_;
    QStackedWidget* stranky_ = nullptr;
    QWidget* prazdny_ = nullptr;
    QVBoxLayout* radky_ = nullptr;
};

class KNModelSeznamu;

// The second column: the transcripts of the section in day groups, the
// search field, the sort menu and the record button; the processing list
// in the processing section; the undo bar.
class KNSeznam final : public QWidget {
    Q_OBJECT

public:
    KNSeznam(KnihovnaModel& knihovna, KNHledani& hledani, QUndoStack* undo, KNAplikace aplikace,
             QWidget* rodic = nullptr);

    void nastavZpracovavane(const QList<Seance>& zpracovavane,
                            const std::optional<QString>& bezici);
    void nastavNahrava(bool nahrava);
    // No sound server runs: the record button offers nothing (a running
    // recording can still be stopped).
    void nastavBezServeru(bool bezServeru);

    QLineEdit* hledaciPole() const { return hledani_; }
    QToolButton* tlacitkoNahrat() const { return nahrat_; }
    QListView* seznam() const { return seznam_; }
    KNSeznamZpracovani* zpracovani() const { return zpracovani_; }
    KNListaSmazani* listaSmazani() const { return lista_; }
    QLabel* hlavicka() const { return hlavicka_; }
    // Which content shows: the list, the processing list or an empty text.
    QWidget* obsah() const { return obsah_->currentWidget(); }

    // The delete command: the confirmation for the selection, or at once.
    void smazVybrane(bool bezPotvrzeni);
    // A drop of files on the column: true when some were recordings.
    bool prijmi(const QMimeData* data);
    void nastavPodtitulek(const QString& podtitulek);

signals:
    void zmenaZpracovani();

protected:
    // Keys of the search field: Down goes into the list, Enter opens the
    // first result, Escape clears the search.
    bool eventFilter(QObject* objekt, QEvent* udalost) override;
    void resizeEvent(QResizeEvent* udalost) override;
    void dragEnterEvent(QDragEnterEvent* udalost) override;
    void dragMoveEvent(QDragMoveEvent* udalost) override;
    void dropEvent(QDropEvent* udalost) override;

private:
    void ukazObsah();
    void ukazVyber();
    void prevezmiVyber();
    void menu(const QPoint& misto);
    void smaz(const QSet<QString>& ids, bool bezPotvrzeni);
    void vyberPrvni();
    void obnovModel();
    // The row to select once these are deleted.
    std::optional<QString> poSmazani(const QSet<QString>& ids) const;

    KnihovnaModel& knihovna_;
    KNHledani& hledaniVPozadi_;
    QPointer<QUndoStack> undo_;
    KNAplikace aplikace_;
    QLineEdit* hledani_ = nullptr;
    QToolButton* razeni_ = nullptr;
    QToolButton* nahrat_ = nullptr;
    QLabel* hlavicka_ = nullptr;
    QStackedWidget* obsah_ = nullptr;
    QListView* seznam_ = nullptr;
    KNModelSeznamu* model_ = nullptr;
    KNSeznamZpracovani* zpracovani_ = nullptr;
    QLabel* prazdny_ = nullptr;
    QWidget* nic_ = nullptr;
    KNListaSmazani* lista_ = nullptr;
    bool meniVyber_ = false;
    bool nahrava_ = false;
    bool bezServeru_ = false;
};

// The third column: the welcome of an empty library, the hint to select, the
// summary of several transcripts, the selected transcript, or the wait for
// one whose file is not downloaded yet.
class KNDetailSloupec final : public QStackedWidget {
    Q_OBJECT

public:
    KNDetailSloupec(KnihovnaModel& knihovna, QUndoStack* undo, KNAplikace aplikace,
                    QWidget* rodic = nullptr);

    // The texts of the view that shows, top to bottom.
    QStringList texty() const;
    // The selected transcript's detail, while one shows.
    KNDetailPrepisu* detail() const { return detail_; }
    // The wait for a transcript not downloaded yet, while it shows.
    KNOdlozenyPrepis* odlozeny() const { return odlozeny_; }
    KNPrazdnaKnihovna* prazdna() const { return prazdna_; }
    // No sound server runs: the empty library offers importing only.
    void nastavBezServeru(bool bezServeru);

signals:
    // A new detail was made for the selected transcript.
    void detailVytvoren(KNDetailPrepisu* detail);

private:
    void obnov();
    void ukaz(QWidget* pohled);
    void zahodOdlozeny();

    KnihovnaModel& knihovna_;
    QPointer<QUndoStack> undo_;
    KNAplikace aplikace_;
    KNPrazdnaKnihovna* prazdna_ = nullptr;
    QWidget* vyber_ = nullptr;
    QWidget* vice_ = nullptr;
    QLabel* viceNadpis_ = nullptr;
    KNMeta* viceDelka_ = nullptr;
    KNOdlozenyPrepis* odlozeny_ = nullptr;
    QPointer<KNDetailPrepisu> detail_;
};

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

// The one library window of the run. Closing hides it; opening again shows
// the same content.
class KnihovnaOkno final : public QMainWindow {
    Q_OBJECT

public:
    explicit KnihovnaOkno(KNKnihovnaView* obsah, QWidget* rodic = nullptr);

    // Opens the window (made on the first call, over `knihovna`, following
    // the published state it reads and asking the application what it
    // gives; its settings and problem reports open through `okna`), on the
    // transcript when given.
    static void otevri(KnihovnaModel& knihovna, OknaAplikace& okna,
                       const std::optional<QString>& idPrepisu = std::nullopt);
    // The window when it was opened already.
    static KnihovnaOkno* existujici();
    // Whether the application may quit now, as KNKnihovnaView::smiUkoncit.
    static bool smiUkoncit(std::function<void()> pak);

    KNKnihovnaView* obsah() const { return obsah_; }

    // Takes the size, place, column widths and section stored in `ulozene`,
    // and stores them there again whenever the window closes or the
    // application quits.
    void pamatujRozlozeni(UlozeneNastaveni ulozene);

    // How often the library is read again while the window is on screen,
    // for what the folder watch cannot see (a synced folder's late changes).
    static constexpr int obnovaMs = 10'000;
    bool obnovuje() const { return obnova_.isActive(); }

protected:
    void showEvent(QShowEvent* udalost) override;
    void closeEvent(QCloseEvent* udalost) override;
    void keyPressEvent(QKeyEvent* udalost) override;

private:
    void prepisTitulek();

    KNKnihovnaView* obsah_ = nullptr;
    std::optional<UlozeneNastaveni> rozlozeni_;
    // While the window is open: the space bar's watch and the reload timer.
    QPointer<KNMezernik> mezernik_;
    QTimer obnova_;
};

}  // namespace kvelo
