#pragma once

#include "app/knihovna/KnihovnaModel.h"

#include <QTreeView>

#include <optional>

class QMenu;
class QMimeData;
class QStandardItemModel;

namespace kvelo {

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

}  // namespace kvelo
