#pragma once

#include <QLayout>
#include <QList>
#include <QSize>

#include <utility>

namespace kvelo {

// A row of small items that wraps: items go left to right at their ideal
// size and an item that no longer fits starts the next row. An item wider
// than the row stands alone in its row at its full width.
class KNTok final : public QLayout {
public:
    KNTok(int rozestup, int radkovani, QWidget* rodic = nullptr);
    ~KNTok() override;

    // The rows for a width: each a list of (item index, size).
    using Radek = QList<std::pair<int, QSize>>;
    static QList<Radek> radky(const QList<QSize>& velikosti, int sirka, int rozestup);
    // The size the rows take.
    static QSize velikost(const QList<Radek>& radky, int rozestup, int radkovani);

    void addItem(QLayoutItem* polozka) override;
    int count() const override { return static_cast<int>(polozky_.size()); }
    QLayoutItem* itemAt(int i) const override { return polozky_.value(i); }
    QLayoutItem* takeAt(int i) override;
    Qt::Orientations expandingDirections() const override { return {}; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int sirka) const override;
    QSize sizeHint() const override;
    QSize minimumSize() const override;
    void setGeometry(const QRect& obdelnik) override;

private:
    QList<QSize> velikosti() const;

    int rozestup_;
    int radkovani_;
    QList<QLayoutItem*> polozky_;
};

}  // namespace kvelo
