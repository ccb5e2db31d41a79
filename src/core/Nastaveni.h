#pragma once

#include "core/DomenaNastaveni.h"
#include "core/RezimDetekce.h"
#include "core/Vzhled.h"

#include <QMutex>
#include <QObject>
#include <QString>
#include <QStringList>

#include <optional>

namespace kvelo {

// The user's settings: one shared observable object over the settings domain,
// one key per setting under the setting's own name.
//
// The domain is read once, when the object is created; a setter stores the
// value, writes the key at once (also when the value did not change) and
// emits the setting's changed signal on the calling thread. Settings are
// assigned on the main thread and may be read from any thread. Code in other
// processes, or code that must see another process's writes, reads the keys
// straight from the domain (domena()).
class Nastaveni : public QObject {
    Q_OBJECT
    Q_PROPERTY(RezimDetekce rezim READ rezim WRITE setRezim NOTIFY rezimChanged)
    Q_PROPERTY(
        int odpocetSekund READ odpocetSekund WRITE setOdpocetSekund NOTIFY odpocetSekundChanged)
    Q_PROPERTY(
        QString slozkaPrepisu READ slozkaPrepisu WRITE setSlozkaPrepisu NOTIFY slozkaPrepisuChanged)
    Q_PROPERTY(QString slovnik READ slovnik WRITE setSlovnik NOTIFY slovnikChanged)
    Q_PROPERTY(int uchovatAudioDni READ uchovatAudioDni WRITE setUchovatAudioDni NOTIFY
                   uchovatAudioDniChanged)
    Q_PROPERTY(bool pojmenovatPresClaude READ pojmenovatPresClaude WRITE setPojmenovatPresClaude
                   NOTIFY pojmenovatPresClaudeChanged)
    Q_PROPERTY(bool aiJenCist READ aiJenCist WRITE setAiJenCist NOTIFY aiJenCistChanged)
    Q_PROPERTY(QString modelClaude READ modelClaude WRITE setModelClaude NOTIFY modelClaudeChanged)
    Q_PROPERTY(QString urovenPojmenovani READ urovenPojmenovani WRITE setUrovenPojmenovani NOTIFY
                   urovenPojmenovaniChanged)
    Q_PROPERTY(
        QString jazykPrepisu READ jazykPrepisu WRITE setJazykPrepisu NOTIFY jazykPrepisuChanged)
    Q_PROPERTY(bool slovnikCelouSchuzku READ slovnikCelouSchuzku WRITE setSlovnikCelouSchuzku NOTIFY
                   slovnikCelouSchuzkuChanged)
    Q_PROPERTY(bool slovnikPodleProjektu READ slovnikPodleProjektu WRITE setSlovnikPodleProjektu
                   NOTIFY slovnikPodleProjektuChanged)
    Q_PROPERTY(
        QStringList vzdyNahravat READ vzdyNahravat WRITE setVzdyNahravat NOTIFY vzdyNahravatChanged)
    Q_PROPERTY(QStringList nikdyNenabizet READ nikdyNenabizet WRITE setNikdyNenabizet NOTIFY
                   nikdyNenabizetChanged)
    Q_PROPERTY(Vzhled vzhled READ vzhled WRITE setVzhled NOTIFY vzhledChanged)

public:
    // Created on first use from any thread; never destroyed.
    static Nastaveni& shared();

    // The settings domain, chosen once per process on first use: a
    // KVELO_NASTAVENI redirection (with a one-time copy from KVELO_MIGRACE_Z),
    // else the application's own domain in a production build, else the
    // production domain (so a development build reads the real settings).
    // A production build first copies the earlier identifier's settings.
    static DomenaNastaveni& domena();

    // The settings as read from `domena`, without the shared instance's
    // process-wide state; what shared() is made of.
    explicit Nastaveni(DomenaNastaveni& domena, QObject* rodic = nullptr);

    RezimDetekce rezim() const;
    int odpocetSekund() const;
    QString slozkaPrepisu() const;
    QString slovnik() const;
    int uchovatAudioDni() const;
    bool pojmenovatPresClaude() const;
    bool aiJenCist() const;
    QString modelClaude() const;
    QString urovenPojmenovani() const;  // raw value: "server" or "claude"
    QString jazykPrepisu() const;       // raw value: "auto", "cs", "en", "de", "pl", "sk"
    bool slovnikCelouSchuzku() const;
    bool slovnikPodleProjektu() const;
    QStringList vzdyNahravat() const;
    QStringList nikdyNenabizet() const;
    Vzhled vzhled() const;

    void setRezim(RezimDetekce hodnota);
    void setOdpocetSekund(int hodnota);
    void setSlozkaPrepisu(const QString& hodnota);
    void setSlovnik(const QString& hodnota);
    void setUchovatAudioDni(int hodnota);
    void setPojmenovatPresClaude(bool hodnota);
    void setAiJenCist(bool hodnota);
    void setModelClaude(const QString& hodnota);
    void setUrovenPojmenovani(const QString& hodnota);
    void setJazykPrepisu(const QString& hodnota);
    void setSlovnikCelouSchuzku(bool hodnota);
    void setSlovnikPodleProjektu(bool hodnota);
    void setVzdyNahravat(const QStringList& hodnota);
    void setNikdyNenabizet(const QStringList& hodnota);
    void setVzhled(Vzhled hodnota);

    // Applies an appearance to the whole application: emits
    // pouzitVzhled on the main thread from the event loop (also when called
    // there), where the interface layer sets its colours. Without an
    // application object nothing happens.
    void pouzijVzhled(Vzhled vzhled);

signals:
    void rezimChanged(RezimDetekce hodnota);
    void odpocetSekundChanged(int hodnota);
    void slozkaPrepisuChanged(const QString& hodnota);
    void slovnikChanged(const QString& hodnota);
    void uchovatAudioDniChanged(int hodnota);
    void pojmenovatPresClaudeChanged(bool hodnota);
    void aiJenCistChanged(bool hodnota);
    void modelClaudeChanged(const QString& hodnota);
    void urovenPojmenovaniChanged(const QString& hodnota);
    void jazykPrepisuChanged(const QString& hodnota);
    void slovnikCelouSchuzkuChanged(bool hodnota);
    void slovnikPodleProjektuChanged(bool hodnota);
    void vzdyNahravatChanged(const QStringList& hodnota);
    void nikdyNenabizetChanged(const QStringList& hodnota);
    void vzhledChanged(Vzhled hodnota);
    void pouzitVzhled(Vzhled vzhled);

private:
    template <typename T>
    T precti(const T& pole) const;
    // Stores the value, writes its key and emits the setting's signal.
    template <typename T, typename Signal>
    void nastav(T& pole, const QString& klic, const T& hodnota, Signal zmena);

    DomenaNastaveni& d_;
    mutable QMutex zamek_;
    RezimDetekce rezim_;
    int odpocetSekund_;
    QString slozkaPrepisu_;
    QString slovnik_;
    int uchovatAudioDni_;
    bool pojmenovatPresClaude_;
    bool aiJenCist_;
    QString modelClaude_;
    QString urovenPojmenovani_;
    QString jazykPrepisu_;
    bool slovnikCelouSchuzku_;
    bool slovnikPodleProjektu_;
    QStringList vzdyNahravat_;
    QStringList nikdyNenabizet_;
    Vzhled vzhled_;
};

// The naming provider's default when the setting is missing: "claude" only
// when the stored consent is present and true and the claude program is
// executable; "server" otherwise. The naming subsystem's rule is this one.
QString vychoziUrovenPojmenovani(std::optional<bool> ulozenyPrepinac, bool claudeVMacu);

}  // namespace kvelo
