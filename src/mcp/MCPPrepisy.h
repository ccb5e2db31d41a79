#pragma once

#include "store/Prepis.h"

#include <QList>

#include <cstddef>
#include <iterator>
#include <memory>

namespace kvelo {

// Transcripts that the MCP index holds, shared with it rather than copied:
// a tool call that looks at a library of ten thousand transcripts copies
// pointers, not megabytes of records. The records never change once handed
// out; one that changes on disk is a new record at the next call.
class MCPPrepisy {
public:
    using Ukazatel = std::shared_ptr<const Prepis>;

    class const_iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = Prepis;
        using difference_type = std::ptrdiff_t;
        using pointer = const Prepis*;
        using reference = const Prepis&;

        const_iterator() = default;
        explicit const_iterator(QList<Ukazatel>::const_iterator it) : it_(it) {}

        reference operator*() const { return **it_; }
        pointer operator->() const { return it_->get(); }
        const_iterator& operator++() {
            ++it_;
            return *this;
        }
        const_iterator operator++(int) {
            const_iterator predtim = *this;
            ++it_;
            return predtim;
        }
        friend bool operator==(const const_iterator&, const const_iterator&) = default;

    private:
        QList<Ukazatel>::const_iterator it_;
    };
    using iterator = const_iterator;

    MCPPrepisy() = default;
    explicit MCPPrepisy(QList<Ukazatel> prepisy) : prepisy_(std::move(prepisy)) {}

    qsizetype size() const { return prepisy_.size(); }
    bool isEmpty() const { return prepisy_.isEmpty(); }
    const Prepis& operator[](qsizetype i) const { return *prepisy_.at(i); }
    const Prepis& first() const { return *prepisy_.first(); }
    const Ukazatel& ukazatel(qsizetype i) const { return prepisy_.at(i); }
    const QList<Ukazatel>& ukazatele() const { return prepisy_; }

    const_iterator begin() const { return const_iterator(prepisy_.cbegin()); }
    const_iterator end() const { return const_iterator(prepisy_.cend()); }
    const_iterator cbegin() const { return begin(); }
    const_iterator cend() const { return end(); }

    void reserve(qsizetype pocet) { prepisy_.reserve(pocet); }
    void append(Ukazatel prepis) { prepisy_.append(std::move(prepis)); }

    // A list of copies of its own, for a caller that needs one.
    QList<Prepis> kopie() const {
        QList<Prepis> vysledek;
        vysledek.reserve(prepisy_.size());
        for (const Ukazatel& p : prepisy_) {
            vysledek.append(*p);
        }
        return vysledek;
    }

private:
    QList<Ukazatel> prepisy_;
};

}  // namespace kvelo
