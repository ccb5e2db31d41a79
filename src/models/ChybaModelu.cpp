/*
 * Describes why a model download failed, both for retry decisions and for the user. Factories
 * build an error of one Druh with just the details that kind carries, and z translates exceptions
 * from the network, HTTP and file layers into the same type. From then on the Druh, for server
 * errors together with the HTTP status, decides what prechodna, titulek and napoveda return. A new
 * Druh therefore has to be considered in each of those three.
 */
#include "models/ChybaModelu.h"

#include "core/Format.h"
#include "core/Lokalizace.h"
#include "platform/sit/CteniOdpovediHttp.h"

#include <QNetworkReply>

#include <cerrno>

namespace kvelo {

// what() hands out a pointer into popis_, so the description is built here and kept in the object.
// It starts with the numeric value of the Druh, and some factories append to it: server(503) gives
// "ChybaModelu 1 503".
ChybaModelu::ChybaModelu(Druh druh) : druh_(druh) {
    popis_ = "ChybaModelu " + std::to_string(int(druh));
}

ChybaModelu ChybaModelu::maloMista(qint64 potreba, qint64 volno) {
    ChybaModelu chyba(Druh::maloMista);
    chyba.potreba_ = potreba;
    chyba.volno_ = volno;
    return chyba;
}

ChybaModelu ChybaModelu::server(int kod) {
    ChybaModelu chyba(Druh::server);
    chyba.kod_ = kod;
    chyba.popis_ += " " + std::to_string(kod);
    return chyba;
}

// The text goes both into text_ and, as UTF-8, into what(). Neither titulek nor napoveda quotes
// it, so the user sees only the general wording for the kind.
ChybaModelu ChybaModelu::sTextem(Druh druh, const QString& text) {
    ChybaModelu chyba(druh);
    chyba.text_ = text;
    chyba.popis_ += " " + text.toStdString();
    return chyba;
}

ChybaModelu ChybaModelu::zapis(const QString& text) {
    return sTextem(Druh::zapis, text);
}

ChybaModelu ChybaModelu::neznama(const QString& text) {
    return sTextem(Druh::neznama, text);
}

ChybaModelu ChybaModelu::necekanaOdpoved(const QString& text) {
    return sTextem(Druh::necekanaOdpoved, text);
}

// popis_ is left out because it is derived from druh_, kod_ and text_, which are compared. Fields
// a kind does not use keep their defaults and so compare equal.
bool ChybaModelu::operator==(const ChybaModelu& jina) const {
    return druh_ == jina.druh_ && potreba_ == jina.potreba_ && volno_ == jina.volno_ &&
           kod_ == jina.kod_ && text_ == jina.text_;
}

bool ChybaModelu::prechodna() const {
    switch (druh_) {
        case Druh::server:
            return kod_ == 408 || kod_ == 429 || kod_ >= 500;
        case Druh::bezPripojeni:
        case Druh::spojeniPreruseno:
        case Druh::casovyLimit:
            return true;
        // Whatever is not listed counts as permanent, including a Druh added later; 404, for
        // example, is not retried while 503 is.
        default:
            return false;
    }
}

QString ChybaModelu::kontakt() {
    return QStringLiteral("podpora@kvelo.cz");
}

QString ChybaModelu::web() {
    return QStringLiteral("kvelo.cz");
}

// There is no default branch, so a compiler with switch warnings on can point out a Druh without a
// title. One that slips through gets an empty string from the final return.
QString ChybaModelu::titulek() const {
    switch (druh_) {
        case Druh::maloMista:
            return lokalizuj("whisper.chyba.maloMista.titulek",
                             "Na disku není dost místa pro model.");
        case Druh::server: {
            const QString kod = QString::number(kod_);
            // A missing model is singled out first because trying again cannot help; napoveda
            // makes the same split and must stay in step with it.
            if (kod_ == 404 || kod_ == 410) {
                return lokalizuj("whisper.chyba.nenalezeno.titulek",
                                 "Model na serveru není (chyba " + kod + ").");
            }
            if (kod_ >= 500) {
                return lokalizuj("whisper.chyba.server5xx.titulek",
                                 "Server s\u00A0modely má potíže (chyba " + kod + ").");
            }
            // Reached by the remaining statuses, such as 403, but also by 408 and 429, which
            // prechodna treats as worth retrying.
            return lokalizuj("whisper.chyba.server.titulek",
                             "Server stahování odmítl (chyba " + kod + ").");
        }
        case Druh::zapis:
            return lokalizuj("whisper.chyba.zapis.titulek", "Model se nepodařilo uložit na disk.");
        case Druh::neznama:
            return lokalizuj("whisper.chyba.neznama.titulek", "Model se nepodařilo stáhnout.");
        case Druh::necekanaOdpoved:
            return lokalizuj("whisper.chyba.necekanaOdpoved.titulek",
                             "Místo modelu přišlo ze sítě něco jiného.");
        case Druh::bezPripojeni:
            return lokalizuj("whisper.chyba.bezPripojeni.titulek",
                             "Počítač není připojený k\u00A0internetu.");
        case Druh::spojeniPreruseno:
            return lokalizuj("whisper.chyba.preruseno.titulek", "Stahování modelu se přerušilo.");
        case Druh::casovyLimit:
            return lokalizuj("whisper.chyba.casovyLimit.titulek",
                             "Server s\u00A0modelem dlouho neodpovídá.");
        case Druh::poskozeny:
            return lokalizuj("whisper.chyba.poskozeny.titulek", "Stažený model je poškozený.");
    }
    return {};
}

// Some of these texts make statements about files this class never touches: that the downloaded
// part stays, or that a damaged file has been deleted. They have to change together with the
// download code. The quoted button names differ by kind as well, so they must match what the view
// offers for that error.
QString ChybaModelu::napoveda() const {
    switch (druh_) {
        case Druh::maloMista:
            return lokalizuj("whisper.chyba.maloMista.napoveda",
                             "Ke stažení je potřeba " + Format::velikost(potreba_) +
                                 " volného místa (model a\u00A0rezerva pro systém), volných je " +
                                 Format::velikost(volno_) +
                                 ". Uvolni místo a\u00A0klikni na „Pokračovat“.");
        case Druh::server:
            if (kod_ == 404 || kod_ == 410) {
                return lokalizuj("whisper.chyba.nenalezeno.napoveda",
                                 "Tahle verze Kvela hledá model na adrese, která už neplatí. "
                                 "Stáhni novou verzi z\u00A0" +
                                     web() + ".");
            }
            // Unlike titulek, the help does not separate 5xx from other refusals; the advice to
            // wait and continue is the same for both.
            return lokalizuj("whisper.chyba.server.napoveda",
                             "Zkus to za pár minut znovu tlačítkem „Pokračovat“.");
        case Druh::zapis:
            return lokalizuj("whisper.chyba.zapis.napoveda",
                             "Zkontroluj volné místo na disku a\u00A0klikni na „Zkusit znovu“.");
        case Druh::neznama:
            return lokalizuj(
                "whisper.chyba.neznama.napoveda",
                "Klikni na „Zkusit znovu“. Když to nepomůže, napiš nám na " + kontakt() + ".");
        case Druh::necekanaOdpoved:
            return lokalizuj("whisper.chyba.necekanaOdpoved.napoveda",
                             "Stažená část zůstala. Ve firemní nebo hotelové síti to může blokovat "
                             "filtr. Zkus jinou síť a\u00A0klikni na „Pokračovat“.");
        case Druh::bezPripojeni:
            return lokalizuj(
                "whisper.chyba.bezPripojeni.napoveda",
                "Připoj se k\u00A0internetu a\u00A0klikni na „Pokračovat“. Stažená část zůstane.");
        case Druh::spojeniPreruseno:
            return lokalizuj(
                "whisper.chyba.preruseno.napoveda",
                "Zkontroluj připojení a\u00A0klikni na „Pokračovat“. Stažená část zůstane.");
        case Druh::casovyLimit:
            return lokalizuj("whisper.chyba.casovyLimit.napoveda",
                             "Zkus to za chvíli znovu tlačítkem „Pokračovat“.");
        case Druh::poskozeny:
            return lokalizuj("whisper.chyba.poskozeny.napoveda",
                             "Poškozený soubor je smazaný. Klikni na „Stáhnout znovu“.");
    }
    return {};
}

// Rethrowing is how the type inside the pointer is found, so the pointer must hold an exception.
// Handlers are tried in order, which is why the specific types stand before std::exception, their
// common base. A Zruseno would end in that general handler and be shown as an unknown error.
ChybaModelu ChybaModelu::z(const std::exception_ptr& chyba) {
    try {
        std::rethrow_exception(chyba);
    } catch (const ChybaModelu& modelu) {
        // Already the right type, so its kind and details pass through unchanged.
        return modelu;
    } catch (const ChybaSite& site) {
        switch (site.kod()) {
            case QNetworkReply::HostNotFoundError:
            case QNetworkReply::NetworkSessionFailedError:
            case QNetworkReply::TemporaryNetworkFailureError:
            // An unspecified network error is counted as a missing connection, which also makes it
            // eligible for an automatic retry through prechodna.
            case QNetworkReply::UnknownNetworkError:
                return bezPripojeni();
            case QNetworkReply::RemoteHostClosedError:
                return spojeniPreruseno();
            // Qt ends a request whose transfer time-out passed as a cancelled
            // operation; the download's own cancellations never come here.
            case QNetworkReply::TimeoutError:
            case QNetworkReply::OperationCanceledError:
                return casovyLimit();
            // Other transport errors, a failed TLS handshake among them, become neznama and are
            // not retried. The text keeps the number and the reason, in the form "QNetworkReply 6:
            // reason".
            default: {
                QString text = "QNetworkReply " + QString::number(site.kod());
                if (!site.duvod().isEmpty()) {
                    text += ": " + site.duvod();
                }
                return neznama(text);
            }
        }
    } catch (const ChybaHttp& http) {
        // Only a damaged answer suggests that something other than the model arrived; other HTTP
        // client failures, such as a refused redirect, stay unknown.
        return http.druh() == ChybaHttp::Druh::poskozenaOdpoved ? necekanaOdpoved(http.text())
                                                                : neznama(http.text());
    } catch (const ChybaSouboru& souboru) {
        // A full disk is kept apart from other write failures so that the user is told about
        // space; errno 13 would instead become zapis with the text "POSIX 13".
        if (souboru.cislo() == ENOSPC) {
            return maloMista(0, 0);
        }
        return zapis("POSIX " + QString::number(souboru.cislo()));
    } catch (const std::exception& jina) {
        return neznama(QString::fromUtf8(jina.what()));
    } catch (...) {
        // Catches thrown values that do not derive from std::exception and so offer no what() to
        // quote.
        return neznama(QStringLiteral("neznámá výjimka"));
    }
}

}  // namespace kvelo
