#include "app/popover/PopoverModel.h"

#include "core/Nastaveni.h"
#include "processing/PrioritaPrepisu.h"
#include "store/CistyText.h"
#include "store/Knihovna.h"

namespace kvelo {

PopoverModel::PopoverModel(ZverejnenyStav& stav, Knihovna& knihovna, AkcePopoveru akce,
                           QObject* rodic)
    : QObject(rodic),
      stav_(stav),
      knihovna_(knihovna),
      nastaveni_(Nastaveni::shared()),
      akce_(std::move(akce)) {
    connect(&knihovna_, &Knihovna::prepisyChanged, this, &PopoverModel::knihovnaZmenena);
    connect(&knihovna_, &Knihovna::projektyChanged, this, &PopoverModel::knihovnaZmenena);
}

const QList<Prepis>& PopoverModel::prepisy() const {
    return knihovna_.prepisy();
}

const QList<Projekt>& PopoverModel::projekty() const {
    return knihovna_.projekty();
}

bool PopoverModel::prepisPozastaven() const {
    return PrioritaPrepisu::pozastaveno();
}

QString PopoverModel::textKeZkopirovani(const Prepis& prepis) {
    return CistyText::text(prepis);
}

}  // namespace kvelo
