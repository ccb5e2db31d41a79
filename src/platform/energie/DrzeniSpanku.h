#pragma once

#include <QString>
#include <QStringList>

#include <memory>

namespace kvelo {

// Keeps the computer from sleeping and from idling while it lives: a logind
// inhibitor ("sleep:idle", mode "block"), whose file descriptor is closed
// when this is destroyed, and the computer may sleep again.
class DrzeniSpanku {
public:
    virtual ~DrzeniSpanku() = default;
};

// Takes the inhibitor for `kdo` (the program's name) with the reason `proc`.
// With `skutecne` false (any run but the production run on real data)
// logind is not asked: the request is only logged and noted in
// drzeneZamkySpanku(), so tests see it and nothing outside the test changes.
// A system bus or logind that does not answer is logged; the returned hold
// then keeps nothing.
std::unique_ptr<DrzeniSpanku> zabranSpanku(const QString& kdo, const QString& proc, bool skutecne);

// The reasons of the holds that were only noted and still live, oldest
// first. Main thread.
QStringList drzeneZamkySpanku();

}  // namespace kvelo
