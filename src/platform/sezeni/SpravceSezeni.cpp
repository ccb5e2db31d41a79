#include "platform/sezeni/SpravceSezeni.h"

#include "core/Log.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <X11/ICE/ICElib.h>
#include <X11/SM/SMlib.h>

#include <unistd.h>

#include <array>
#include <cstdlib>
#include <vector>

namespace kvelo {

namespace {

// The address as the environment gave it before prevezmiAdresu().
QByteArray& adresa() {
    static QByteArray a;
    return a;
}

void priUlozeniCb(SmcConn spojeni, SmPointer data, int, Bool konec, int styl, Bool) {
    auto* ja = static_cast<SpravceSezeni*>(data);
    // Nothing of the application's own is saved for the session: a running
    // recording is kept when the quit comes.
    SmcSaveYourselfDone(spojeni, True);
    ja->priUlozeni(konec != False, styl != SmInteractStyleNone);
}

void priUkonceniCb(SmcConn, SmPointer data) {
    static_cast<SpravceSezeni*>(data)->priUkonceni();
}

void priDokonceniCb(SmcConn, SmPointer) {}

// The libraries' own handlers end the process when the session manager's
// connection breaks or a message is bad; a crashed session manager must not
// take a running recording with it. A broken connection is then closed where
// the messages are read.
void priChybeIO(IceConn) {}

void priChybeIce(IceConn, Bool, int, unsigned long, int, int, IcePointer) {
    log(QStringLiteral("Správce sezení: chybná zpráva, přeskakuji"));
}

void priChybeSm(SmcConn, Bool, int, unsigned long, int, int, SmPointer) {
    log(QStringLiteral("Správce sezení: chybná zpráva, přeskakuji"));
}

// One property of a single text value, or of a list of them.
void nastavVlastnost(SmcConn spojeni, const char* nazev, const char* typ,
                     const QList<QByteArray>& hodnoty) {
    std::vector<SmPropValue> pole;
    pole.reserve(static_cast<std::size_t>(hodnoty.size()));
    for (const QByteArray& h : hodnoty) {
        pole.push_back({static_cast<int>(h.size()), const_cast<char*>(h.constData())});
    }
    SmProp vlastnost{const_cast<char*>(nazev), const_cast<char*>(typ),
                     static_cast<int>(pole.size()), pole.data()};
    SmProp* seznam[] = {&vlastnost};
    SmcSetProperties(spojeni, 1, seznam);
}

}  // namespace

struct SpravceSezeni::Spojeni {
    SmcConn smc = nullptr;
    char* id = nullptr;
};

void SpravceSezeni::prevezmiAdresu() {
    adresa() = qgetenv("SESSION_MANAGER");
    qunsetenv("SESSION_MANAGER");
}

SpravceSezeni::SpravceSezeni(QObject* rodic)
    : QObject(rodic), spojeni_(std::make_unique<Spojeni>()) {}

SpravceSezeni::~SpravceSezeni() {
    zavri();
}

bool SpravceSezeni::pripojeno() const {
    return spojeni_->smc != nullptr;
}

bool SpravceSezeni::pripoj() {
    if (adresa().isEmpty() || pripojeno()) {
        return pripojeno();
    }
    IceSetIOErrorHandler(&priChybeIO);
    IceSetErrorHandler(&priChybeIce);
    SmcSetErrorHandler(&priChybeSm);
    SmcCallbacks volani{};
    volani.save_yourself = {&priUlozeniCb, this};
    volani.die = {&priUkonceniCb, this};
    volani.save_complete = {&priDokonceniCb, this};
    std::array<char, 256> chyba{};
    spojeni_->smc = SmcOpenConnection(
        adresa().data(), nullptr, SmProtoMajor, SmProtoMinor,
        SmcSaveYourselfProcMask | SmcDieProcMask | SmcSaveCompleteProcMask, &volani, nullptr,
        &spojeni_->id, static_cast<int>(chyba.size()), chyba.data());
    if (!spojeni_->smc) {
        log(QStringLiteral("Správce sezení: nepřipojeno (") + QString::fromLocal8Bit(chyba.data()) +
            QLatin1Char(')'));
        return false;
    }
    // The desktop's autostart entry starts the application; the session
    // manager is not to start it again.
    const QByteArray program = QCoreApplication::applicationFilePath().toLocal8Bit();
    const QByteArray uzivatel = QByteArray::number(::getuid());
    const char styl = SmRestartNever;
    nastavVlastnost(spojeni_->smc, SmProgram, SmARRAY8, {program});
    nastavVlastnost(spojeni_->smc, SmUserID, SmARRAY8, {uzivatel});
    nastavVlastnost(spojeni_->smc, SmRestartCommand, SmLISTofARRAY8, {program});
    nastavVlastnost(spojeni_->smc, SmCloneCommand, SmLISTofARRAY8, {program});
    nastavVlastnost(spojeni_->smc, SmRestartStyleHint, SmCARD8, {QByteArray(1, styl)});

    IceConn ice = SmcGetIceConnection(spojeni_->smc);
    zdroj_ = std::make_unique<QSocketNotifier>(IceConnectionNumber(ice), QSocketNotifier::Read);
    connect(zdroj_.get(), &QSocketNotifier::activated, this, &SpravceSezeni::zpracuj);
    return true;
}

void SpravceSezeni::zpracuj() {
    if (!pripojeno()) {
        return;
    }
    IceConn ice = SmcGetIceConnection(spojeni_->smc);
    if (IceProcessMessages(ice, nullptr, nullptr) == IceProcessMessagesIOError) {
        log(QStringLiteral("Správce sezení: spojení skončilo"));
        // The connection is gone; closing it only frees what is left.
        zdroj_.reset();
        SmcCloseConnection(spojeni_->smc, 0, nullptr);
        spojeni_->smc = nullptr;
    }
}

void SpravceSezeni::priUlozeni(bool konecSezeni, bool smiSeZeptat) {
    // A save without the session's end is a checkpoint: nothing follows.
    if (konecSezeni) {
        smiSeZeptat_ = smiSeZeptat;
    }
}

void SpravceSezeni::priUkonceni() {
    // "die" may also come without an announced end, when the manager itself
    // stops: the session ends all the same.
    const Konec konec{smiSeZeptat_};
    // Not from inside the library's callback: the connection is closed
    // first, then the application is told.
    QMetaObject::invokeMethod(
        this,
        [this, konec] {
            zavri();
            emit ukoncit(konec);
        },
        Qt::QueuedConnection);
}

void SpravceSezeni::zavri() {
    zdroj_.reset();
    if (spojeni_->smc) {
        SmcCloseConnection(spojeni_->smc, 0, nullptr);
        spojeni_->smc = nullptr;
    }
    if (spojeni_->id) {
        std::free(spojeni_->id);
        spojeni_->id = nullptr;
    }
}

}  // namespace kvelo
