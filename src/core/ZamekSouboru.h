#pragma once

#include <QString>

#include <utility>

// An exclusive lock between processes on a hidden lock file beside the file
// it guards (".kvelo.log.zamek" for "kvelo.log"). The lock file is created
// 0600 on demand, stays empty and is never deleted. The lock is advisory: it
// binds only code that takes the same lock.
namespace kvelo::ZamekSouboru {

// The lock file of `chraneny`: its folder + "." + its name + ".zamek".
QString soubor(const QString& chraneny);

// Holds the lock from construction to destruction, waiting as long as it
// takes. When the lock file cannot be opened (a read-only folder, missing
// permission) it holds nothing and the guarded work runs unlocked; the first
// such time in a process is logged.
class Drzeni {
public:
    explicit Drzeni(const QString& chraneny);
    ~Drzeni();

    Drzeni(const Drzeni&) = delete;
    Drzeni& operator=(const Drzeni&) = delete;

    bool zamceno() const { return fd_ >= 0; }

private:
    int fd_ = -1;
};

// Runs `telo` while holding the lock of `chraneny` and returns its result.
template <typename Telo>
decltype(auto) s(const QString& chraneny, Telo&& telo) {
    const Drzeni drzeni(chraneny);
    return std::forward<Telo>(telo)();
}

}  // namespace kvelo::ZamekSouboru
