#include "ui/pruvodce/PruvodceJazykPrepisu.h"

#include "app/pruvodce/PruvodceModel.h"
#include "ui/pruvodce/PruvodceVzhled.h"
#include "ui/spolecne/LiStylOvladacu.h"

namespace kvelo {

PruvodceJazykPrepisu::PruvodceJazykPrepisu(const QList<QPair<QString, QString>>& moznosti,
                                           const QString& vyber,
                                           std::function<void(const QString&)> zapis,
                                           QWidget* rodic)
    : QComboBox(rodic), vyber_(vyber), zapis_(std::move(zapis)) {
    for (const auto& [kod, nazev] : moznosti) {
        addItem(nazev, kod);
    }
    setCurrentIndex(findData(vyber_));
    setSizeAdjustPolicy(QComboBox::AdjustToContents);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // The row beside it shows the same words as its title.
    setAccessibleName(PruvodceText::hotovoJazyk());
    QFont pismo = font();
    pismo.setPixelSize(PruvodcePismo::drobny.px);
    setFont(pismo);
    // Drawn as every drop-down of the application, as high as a compact
    // row of the card leaves room for.
    pouzijVzhledOvladacu(*this);
    setFixedHeight(PruvodceMiry::Hotovo::vyskaJazyka);
    // Only the user's choice: setting the index above, or from code later,
    // never reaches the settings.
    connect(this, &QComboBox::activated, this, &PruvodceJazykPrepisu::zvoleno);
}

void PruvodceJazykPrepisu::zvoleno(int index) {
    const QString kod = itemData(index).toString();
    if (index < 0 || kod == vyber_) {
        return;
    }
    vyber_ = kod;
    if (zapis_) {
        zapis_(kod);
    }
}

}  // namespace kvelo
