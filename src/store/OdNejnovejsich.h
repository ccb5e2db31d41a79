#pragma once

#include <QDateTime>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <utility>
#include <vector>

namespace kvelo {

// Sorts newest first by the date that `datum` gives of each item, items of
// the same date in their order, as std::stable_sort by `a > b` of the dates
// would. The instant of each date is computed once: a local date keeps no
// offset, so a comparison of two dates on either side of a change to or from
// summer time asks the C library about the time zone twice, and a library of
// thousands of transcripts over several years would do that a hundred
// thousand times.
template <typename Seznam, typename Datum>
void seradOdNejnovejsich(Seznam& prvky, const Datum& datum) {
    std::vector<std::pair<std::int64_t, qsizetype>> klice;
    klice.reserve(static_cast<size_t>(prvky.size()));
    for (qsizetype i = 0; i < static_cast<qsizetype>(prvky.size()); ++i) {
        const QDateTime& d = datum(prvky[i]);
        // An invalid date comes before every valid one, as QDateTime orders
        // them, so it is listed last.
        klice.emplace_back(
            d.isValid() ? d.toMSecsSinceEpoch() : std::numeric_limits<std::int64_t>::min(), i);
    }
    std::stable_sort(klice.begin(), klice.end(),
                     [](const auto& a, const auto& b) { return a.first > b.first; });
    Seznam serazene;
    serazene.reserve(prvky.size());
    for (const auto& klic : klice) {
        serazene.push_back(std::move(prvky[klic.second]));
    }
    prvky = std::move(serazene);
}

}  // namespace kvelo
