#pragma once

#include <QByteArray>
#include <QByteArrayView>

#include <optional>

namespace kvelo {

// How much of one output stream of a child process is kept, and when the
// child has written too much.
struct MezProudu {
    enum class Drzi {
        // Data the caller reads: only the first `bajtu` are kept, and one
        // byte more is output the caller cannot use.
        zacatek,
        // A log whose last lines tell: the last `bajtu` are kept, however
        // much the child writes, unless `celkem` bounds it too.
        konec,
    };
    Drzi drzi = Drzi::zacatek;
    qsizetype bajtu = 0;
    // The most the child may write in all; none: as much as it likes.
    std::optional<qint64> celkem;

    static MezProudu zacatek(qsizetype bajtu) { return {Drzi::zacatek, bajtu, bajtu}; }
    static MezProudu konec(qsizetype bajtu, std::optional<qint64> celkem = std::nullopt) {
        return {Drzi::konec, bajtu, celkem};
    }
};

// One output stream of a child as it arrives, held within its MezProudu.
class OmezenyProud {
public:
    explicit OmezenyProud(MezProudu mez) : mez_(mez) {}

    // Takes the next piece; false once the stream has passed its bound,
    // after which nothing more is taken.
    bool pridej(QByteArrayView kus);

    bool presahl() const { return presahl_; }
    const MezProudu& mez() const { return mez_; }
    void nastavMez(MezProudu mez) { mez_ = mez; }

    // What is kept: the beginning; or the end, from the start of a line
    // where the end holds one, else from a whole character.
    QByteArray data() const;

private:
    MezProudu mez_;
    // The end kept grows to twice its bound before its beginning is
    // dropped, so that dropping costs little per byte read.
    QByteArray data_;
    qint64 prijato_ = 0;
    bool presahl_ = false;
};

}  // namespace kvelo
