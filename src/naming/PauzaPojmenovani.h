#pragma once

#include <QDateTime>

#include <optional>

namespace kvelo {

// Where the naming provider keeps the moment until which the naming service
// is not called after a fair-use-limit answer.
class PauzaPojmenovani {
public:
    virtual ~PauzaPojmenovani() = default;
    virtual std::optional<QDateTime> nacti() const = 0;
    virtual void uloz(const QDateTime& doKdy) = 0;
};

// In the settings domain: the application's, so that providers built later
// (one per transcript) and later starts keep the pause.
class PauzaVNastaveni final : public PauzaPojmenovani {
public:
    std::optional<QDateTime> nacti() const override;
    void uloz(const QDateTime& doKdy) override;
};

// For as long as the object lives, and nowhere else.
class PauzaVPameti final : public PauzaPojmenovani {
public:
    std::optional<QDateTime> nacti() const override { return doKdy_; }
    void uloz(const QDateTime& doKdy) override { doKdy_ = doKdy; }

private:
    std::optional<QDateTime> doKdy_;
};

}  // namespace kvelo
