#pragma once

#include <QByteArray>
#include <QObject>

#include <memory>

class QSocketNotifier;

namespace kvelo {

// The application as a client of the X11 session manager (XSMP): it hears
// when the desktop session ends (log-out, or a restart or shut-down that
// logs out first) and is told to quit. The session manager's request to
// save comes first; the application saves nothing of its own then and
// answers at once, and the quit itself follows with the manager's "die".
// Main thread.
//
// Qt's own client is kept out: it would end the event loop on "die" before
// the application stopped a running recording.
class SpravceSezeni : public QObject {
    Q_OBJECT

public:
    // What the session manager said of the session's end.
    struct Konec {
        // The manager lets clients ask the user (otherwise it logs out
        // without asking anyone).
        bool smiSeZeptat = true;
    };

    // Takes the session manager's address (SESSION_MANAGER) out of the
    // environment, for this class only; call before the application object
    // exists, so Qt does not register a client of its own.
    static void prevezmiAdresu();

    explicit SpravceSezeni(QObject* rodic = nullptr);
    ~SpravceSezeni() override;

    // Registers with the session manager; false when there is none or it
    // refused (the reason is logged).
    bool pripoj();
    bool pripojeno() const;

    // The callbacks of the session-management library; public only for them.
    struct Spojeni;
    void priUlozeni(bool konecSezeni, bool smiSeZeptat);
    void priUkonceni();

signals:
    // The session ends and the manager asks the application to quit now.
    void ukoncit(const kvelo::SpravceSezeni::Konec& konec);

private:
    void zpracuj();
    void zavri();

    std::unique_ptr<Spojeni> spojeni_;
    std::unique_ptr<QSocketNotifier> zdroj_;
    // What the last save that announced the session's end allowed.
    bool smiSeZeptat_ = true;
};

}  // namespace kvelo
