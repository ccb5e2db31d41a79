/*
 * Builds the fixed list of captioned download summaries from two small helpers, one for a phase
 * and one, on top of it, for a failure. Both count against one total, worked out once at the
 * start.
 */
#include "snimky/ukazky/UkazkoveSouhrny.h"

namespace kvelo {

QList<UkazkovySouhrn> ukazkoveSouhrny() {
    using Druh = SouhrnModelu::Faze::Druh;
    // The download covers two models, so the total is the sum of their catalogue sizes and follows
    // the catalogue when those change.
    const qint64 celkem = ModelWhisper::vad().velikost + ModelWhisper::prepis().velikost;
    const auto souhrn = [celkem](Druh druh, qint64 stazeno, std::optional<double> rychlost = {},
                                 std::optional<ChybaModelu> chyba = {}) {
        return SouhrnModelu{{druh, std::move(chyba)}, stazeno, celkem, rychlost};
    };
    // A failure has no speed, and counts as nothing downloaded unless an amount is given, as the
    // lost connection does with 128'000'000.
    const auto chyba = [&souhrn](ChybaModelu c, qint64 stazeno = 0) {
        return souhrn(Druh::chyba, stazeno, std::nullopt, std::move(c));
    };
    return {
        {QStringLiteral("chybí"), souhrn(Druh::chybi, 0)},
        {QStringLiteral("stahuje"), souhrn(Druh::stahuje, 312'400'000, 4'200'000)},
        {QStringLiteral("pozastaveno"), souhrn(Druh::pozastaveno, 312'400'000)},
        {QStringLiteral("ověřuje"), souhrn(Druh::overuje, celkem)},
        {QStringLiteral("připraven"), souhrn(Druh::pripraven, celkem)},
        {QStringLiteral("chyba: bez internetu"), chyba(ChybaModelu::bezPripojeni(), 128'000'000)},
        {QStringLiteral("chyba: málo místa"),
         chyba(ChybaModelu::maloMista(775'000'000, 210'000'000))},
        {QStringLiteral("chyba: poškozený"), chyba(ChybaModelu::poskozeny())},
        {QStringLiteral("chyba: model na serveru není (404)"), chyba(ChybaModelu::server(404))},
        {QStringLiteral("chyba: neznámá"),
         chyba(ChybaModelu::neznama(QStringLiteral("URLError -1100")))},
    };
}

}  // namespace kvelo
