#pragma once

#include <QIcon>
#include <QIconEngine>

#include <functional>
#include <memory>
#include <optional>

namespace kvelo {

// An icon that is loaded when it is first drawn, not when it is made: a
// list of thousands of applications loads the theme's icons of the rows it
// shows, not of every row (a theme lookup reads the theme's folders). When
// the loader gives a null icon, the replacement given is drawn instead.
// Copies share what was loaded. Main thread.
class OdlozenaIkona : public QIconEngine {
public:
    static QIcon vytvor(std::function<QIcon()> nacti, QIcon nahrada);

    void paint(QPainter* malir, const QRect& obdelnik, QIcon::Mode rezim,
               QIcon::State stav) override;
    QSize actualSize(const QSize& velikost, QIcon::Mode rezim, QIcon::State stav) override;
    QPixmap pixmap(const QSize& velikost, QIcon::Mode rezim, QIcon::State stav) override;
    QPixmap scaledPixmap(const QSize& velikost, QIcon::Mode rezim, QIcon::State stav,
                         qreal meritko) override;
    QList<QSize> availableSizes(QIcon::Mode rezim, QIcon::State stav) override;
    QIconEngine* clone() const override;
    // Never null, without loading: a missing icon draws its replacement.
    bool isNull() override { return false; }

private:
    struct Stav {
        std::function<QIcon()> nacti;
        QIcon nahrada;
        std::optional<QIcon> nactena;
    };
    explicit OdlozenaIkona(std::shared_ptr<Stav> stav) : stav_(std::move(stav)) {}
    const QIcon& ikona();

    std::shared_ptr<Stav> stav_;
};

}  // namespace kvelo
