#pragma once

#include "core/Hodiny.h"
#include "naming/PauzaPojmenovani.h"
#include "naming/VysledekPojmenovani.h"

#include <QDateTime>
#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

namespace kvelo {

// One answer of the naming service.
struct OdpovedServeru {
    int http = 0;
    QJsonObject json;  // the body when it is a JSON object, else empty
    std::optional<double> retryAfter;

    bool ok() const { return http == 200; }
    // chyba › kod, when it is a text.
    std::optional<QString> kodChyby() const;
    // chyba › detail, when it is an object.
    std::optional<QJsonObject> detail() const;
};

// The transport to the naming service: one blocking JSON POST below its base
// address. Nothing when no HTTP answer came in time.
class SpojeniSeServerem {
public:
    virtual ~SpojeniSeServerem() = default;
    virtual std::optional<OdpovedServeru> posli(const QString& cesta, const QJsonObject& telo,
                                                double limit) = 0;
};

// A connection without a service.
class ZadneSpojeni final : public SpojeniSeServerem {
public:
    std::optional<OdpovedServeru> posli(const QString&, const QJsonObject&, double) override {
        return std::nullopt;
    }
};

// The naming provider through the naming web service. This is the one place
// where the service's wire format lives.
//
// After a fair-use-limit answer the service is not called again until the
// limit resets, at the start of the next month at the latest (the limit is
// monthly, so no answer can mean a longer pause): that moment is held by the
// provider and kept in its pause
// store, by the application in the settings domain, so providers built later
// (one per transcript) and later starts keep it. The provider reads the time
// from its own clock, the system's unless the builder gives another.
class ServerKvelo final : public ModelPojmenovani {
public:
    static constexpr double limitS = 45;
    static const QString duvodLimit;

    // No connection outside production operation; the consent asks the
    // wizard's stored consent unless the builder gives another test.
    ServerKvelo(std::shared_ptr<SpojeniSeServerem> spojeni, std::function<bool()> souhlas,
                std::shared_ptr<PauzaPojmenovani> pauza = std::make_shared<PauzaVNastaveni>(),
                std::function<QDateTime()> hodiny = &Hodiny::tedUtc);

    VysledekPojmenovani pojmenuj(const PozadavekPojmenovani& pozadavek,
                                 std::optional<double> limit = {}) override;

    // Whether the provider has a service to ask at all.
    bool maSpojeni() const { return spojeni_ != nullptr; }

    // The moment until which the service is not called, if any.
    std::optional<QDateTime> pauzaDo() const { return pauzaDo_; }

    static QJsonObject telo(const PozadavekPojmenovani& pozadavek);
    static std::optional<NavrzenyNazev> nazev(const QJsonObject& json, const QStringList& projekty);
    static VysledekPojmenovani vyhodnot(const std::optional<OdpovedServeru>& odpoved,
                                        const QStringList& projekty);
    // Whether a failure reason holds for every transcript waiting for naming.
    static bool tykaSeVsech(const QString& duvod);

private:
    void zapamatujPauzu(const OdpovedServeru& odpoved);

    std::shared_ptr<SpojeniSeServerem> spojeni_;
    std::function<bool()> souhlas_;
    std::shared_ptr<PauzaPojmenovani> pauza_;
    std::function<QDateTime()> hodiny_;
    std::optional<QDateTime> pauzaDo_;
};

}  // namespace kvelo
