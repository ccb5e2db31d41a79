#include "core/OmezenyProud.h"

#include <algorithm>

namespace kvelo {

bool OmezenyProud::pridej(QByteArrayView kus) {
    if (presahl_) {
        return false;
    }
    prijato_ += kus.size();
    if (mez_.drzi == MezProudu::Drzi::zacatek) {
        data_.append(kus.first(std::clamp<qsizetype>(mez_.bajtu - data_.size(), 0, kus.size())));
    } else {
        data_.append(kus);
        // The byte before the end kept tells whether it starts a line.
        if (data_.size() > 2 * mez_.bajtu) {
            data_.remove(0, data_.size() - mez_.bajtu - 1);
        }
    }
    presahl_ = mez_.celkem && prijato_ > *mez_.celkem;
    return !presahl_;
}

QByteArray OmezenyProud::data() const {
    if (mez_.drzi == MezProudu::Drzi::zacatek || data_.size() <= mez_.bajtu) {
        return data_;
    }
    const QByteArray konec = data_.right(mez_.bajtu);
    const char pred = data_[data_.size() - mez_.bajtu - 1];
    if (pred == '\n' || pred == '\r') {
        return konec;
    }
    // The first line is cut; a line end with text after it starts a whole
    // one. Without one the end of the long line is kept, from a whole
    // character.
    qsizetype zacatek = 0;
    while (zacatek < konec.size() && konec[zacatek] != '\n' && konec[zacatek] != '\r') {
        ++zacatek;
    }
    if (zacatek < konec.size() - 1) {
        return konec.mid(zacatek + 1);
    }
    zacatek = 0;
    while (zacatek < konec.size() && (static_cast<unsigned char>(konec[zacatek]) & 0xC0) == 0x80) {
        ++zacatek;
    }
    return konec.mid(zacatek);
}

}  // namespace kvelo
