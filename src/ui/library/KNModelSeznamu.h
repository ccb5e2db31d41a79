#pragma once

#include "app/knihovna/KnihovnaModel.h"

#include <QAbstractListModel>
#include <QColor>
#include <QHash>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

class QMimeData;

namespace kvelo {

// The rows of the list: day headers and transcripts, over the background
// search's last result (nothing is copied per row), then the files that
// cannot be read under a header of their own.
class KNModelSeznamu final : public QAbstractListModel {
public:
    enum Role { RoleHlavicka = Qt::UserRole + 1, RoleId };

    KNModelSeznamu(KNHledani& hledani, KnihovnaModel& knihovna, QObject* rodic)
        : QAbstractListModel(rodic), hledani_(hledani), knihovna_(knihovna) {}

    // With the unreadable files where the list shows the whole library.
    void obnov(bool sNecitelnymi);

    const Prepis* prepis(const QModelIndex& index) const;
    // The path of an unreadable file's row.
    std::optional<QString> necitelny(const QModelIndex& index) const;
    QColor barva(const Prepis& p) const;
    bool duplicitni(const Prepis& p) const;

    int rowCount(const QModelIndex& rodic) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QStringList mimeTypes() const override;
    QMimeData* mimeData(const QModelIndexList& indexy) const override;
    Qt::DropActions supportedDragActions() const override;

private:
    // The group number of the unreadable files' header, past the days'.
    static constexpr int hlavickaNecitelnych = 100;

    struct Radek {
        int skupina = -1;
        qsizetype pozice = -1;
        // The position in Knihovna::necitelne() of an unreadable file.
        qsizetype necitelny = -1;
    };

    KNHledani& hledani_;
    KnihovnaModel& knihovna_;
    std::vector<Radek> radky_;
    QHash<QString, QColor> barvy_;
};

}  // namespace kvelo
