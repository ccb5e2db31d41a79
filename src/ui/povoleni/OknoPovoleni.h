#pragma once

#include "app/povoleni/ModelPovoleni.h"

#include <QWidget>

#include <functional>

class QVBoxLayout;

namespace kvelo {

// The window's content.
class PovoleniView : public QWidget {
    Q_OBJECT

public:
    PovoleniView(ModelPovoleni& model, std::function<void()> zavrit, QWidget* rodic = nullptr);

    QString titulek() const;
    QString podtitulek() const;
    // The window's title: "Kvelo".
    static QString titulekOkna();

    // Its fixed width and the height its wrapped texts take at that width:
    // the window takes this size.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void showEvent(QShowEvent* udalost) override;
    void hideEvent(QHideEvent* udalost) override;

private:
    void sestav();

    ModelPovoleni& model_;
    std::function<void()> zavrit_;
    QVBoxLayout* obsah_;
};

// The one permission window, titled "Kvelo". Main thread.
namespace OknoPovoleni {

// Opens it, or brings the open one forward unchanged.
void otevri(bool poMigraci);
// The open window, or none.
QWidget* okno();

}  // namespace OknoPovoleni

}  // namespace kvelo
