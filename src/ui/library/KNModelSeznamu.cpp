/*
 * Flattens the search's groups and the unreadable files into one table of rows and answers the
 * view from it. A row holds only a group number or a position in the lists of the search or the
 * library, so obnov() has to run again when those lists change. prepis() and necitelny() turn a
 * row back into its record or path and give nothing for rows of another kind.
 */
#include "ui/library/KNModelSeznamu.h"

#include "core/Hodiny.h"
#include "ui/library/KNTextySeznamu.h"
#include "ui/library/KNVzhled.h"

#include <QFileInfo>
#include <QMimeData>
#include <QUrl>

namespace kvelo {

void KNModelSeznamu::obnov(bool sNecitelnymi) {
    beginResetModel();
    radky_.clear();
    const auto& viditelne = hledani_.viditelne();
    // Without groups the row number equals the position in the search's result.
    if (hledani_.skupiny().isEmpty()) {
        radky_.reserve(static_cast<size_t>(viditelne.size()));
        for (qsizetype i = 0; i < viditelne.size(); ++i) {
            radky_.push_back({-1, i});
        }
    } else {
        radky_.reserve(static_cast<size_t>(viditelne.size() + hledani_.skupiny().size()));
        for (const auto& [skupina, pozice] : hledani_.skupiny()) {
            // Groups with the positions 0, 1 and 2 split as {0, 1} and {2} give five rows: header,
            // 0, 1, header, 2.
            radky_.push_back({static_cast<int>(skupina), -1});
            for (const qsizetype i : pozice) {
                radky_.push_back({-1, i});
            }
        }
    }
    const QStringList& necitelne = knihovna_.necitelne();
    if (sNecitelnymi && !necitelne.isEmpty()) {
        radky_.push_back({hlavickaNecitelnych, -1});
        for (qsizetype i = 0; i < necitelne.size(); ++i) {
            radky_.push_back({-1, -1, i});
        }
    }
    // The colours are worked out once per rebuild and looked up by project name in barva(), so a
    // changed project colour shows only after the next obnov().
    barvy_.clear();
    for (const Projekt& p : knihovna_.projekty()) {
        barvy_.insert(p.nazev, knBarvaZHex(p.barva));
    }
    endResetModel();
}

// The pointer leads into the search's own result: use it at once and do not keep it past the next
// search. Headers and unreadable files give null.
const Prepis* KNModelSeznamu::prepis(const QModelIndex& index) const {
    if (!index.isValid() || index.row() >= static_cast<int>(radky_.size())) {
        return nullptr;
    }
    const auto& r = radky_[static_cast<size_t>(index.row())];
    return r.pozice < 0 ? nullptr : &hledani_.viditelne().at(r.pozice);
}

std::optional<QString> KNModelSeznamu::necitelny(const QModelIndex& index) const {
    if (!index.isValid() || index.row() >= static_cast<int>(radky_.size())) {
        return std::nullopt;
    }
    const auto& r = radky_[static_cast<size_t>(index.row())];
    // The library's list may have become shorter since the rows were built, so the position is
    // checked against its present size.
    if (r.necitelny < 0 || r.necitelny >= knihovna_.necitelne().size()) {
        return std::nullopt;
    }
    return knihovna_.necitelne().at(r.necitelny);
}

QColor KNModelSeznamu::barva(const Prepis& p) const {
    // A project name the library does not list gets the colour made from an empty string.
    return barvy_.value(p.projekt, knBarvaZHex(QString()));
}

bool KNModelSeznamu::duplicitni(const Prepis& p) const {
    return knihovna_.duplicitni(p.id);
}

int KNModelSeznamu::rowCount(const QModelIndex& rodic) const {
    return rodic.isValid() ? 0 : static_cast<int>(radky_.size());
}

QVariant KNModelSeznamu::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) {
        return {};
    }
    const auto& r = radky_[static_cast<size_t>(index.row())];
    // Has to come before the header test below: an unreadable file's row also has a negative
    // `pozice` and would pass for a header.
    if (const auto cesta = necitelny(index)) {
        switch (role) {
            case Qt::DisplayRole:
                return QFileInfo(*cesta).fileName();
            case Qt::AccessibleTextRole:
                return QFileInfo(*cesta).fileName() + QStringLiteral(", ") +
                       TextySeznamu::necitelny;
            case Qt::ToolTipRole:
                return TextySeznamu::necitelnyNapoveda(*cesta);
            case RoleHlavicka:
                return false;
            default:
                return {};
        }
    }
    if (r.pozice < 0) {
        if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole) {
            return r.skupina == hlavickaNecitelnych ? TextySeznamu::necitelneHlavicka
                                                    : nazev(static_cast<KNSkupina>(r.skupina));
        }
        return role == RoleHlavicka ? QVariant(true) : QVariant();
    }
    const Prepis& p = hledani_.viditelne().at(r.pozice);
    switch (role) {
        case Qt::DisplayRole:
            return p.nazev;
        case RoleId:
            return knihovna_.klic(p);
        case RoleHlavicka:
            return false;
        case Qt::ToolTipRole:
            return duplicitni(p) ? QVariant(TextySeznamu::duplicitaNapoveda(p.url)) : QVariant();
        case Qt::AccessibleTextRole:
            // Reads as title, project, date and length, separated by commas; a postponed record
            // leaves out the length, and a duplicate adds its hint at the end.
            return p.nazev + QStringLiteral(", ") + p.projekt + QStringLiteral(", ") +
                   KnihovnaModel::datum(p.datum, Hodiny::ted()) +
                   (p.odlozeny ? QString() : QStringLiteral(", ") + TextySeznamu::delkaRadku(p)) +
                   (duplicitni(p) ? QStringLiteral(", ") + TextySeznamu::duplicitaNapoveda(p.url)
                                  : QString());
        default:
            return {};
    }
}

Qt::ItemFlags KNModelSeznamu::flags(const QModelIndex& index) const {
    // Headers and unreadable files stay enabled but can be neither selected nor dragged.
    if (!index.isValid() || prepis(index) == nullptr) {
        return Qt::ItemIsEnabled;
    }
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled;
}

QStringList KNModelSeznamu::mimeTypes() const {
    return {QStringLiteral("text/uri-list")};
}

QMimeData* KNModelSeznamu::mimeData(const QModelIndexList& indexy) const {
    QList<QUrl> adresy;
    for (const QModelIndex& i : indexy) {
        // Rows without a transcript are passed over, so a mixed selection yields only the
        // transcripts' files.
        if (const Prepis* p = prepis(i)) {
            adresy.append(QUrl::fromLocalFile(p->url));
        }
    }
    auto* data = new QMimeData;
    data->setUrls(adresy);
    return data;
}

Qt::DropActions KNModelSeznamu::supportedDragActions() const {
    return Qt::CopyAction | Qt::MoveAction;
}

}  // namespace kvelo
