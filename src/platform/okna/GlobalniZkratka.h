#pragma once

#include <QAbstractNativeEventFilter>
#include <QObject>

#include <cstdint>

namespace kvelo {

// The global shortcut Zkratky::nahravani (Ctrl+Alt+Super+R), grabbed on the
// X11 root window, so it reaches the application whichever window has the
// focus. The variants with
// NumLock and CapsLock on are grabbed too, since X counts them as modifiers.
// Without an X server the shortcut is not available. Main thread.
class GlobalniZkratka : public QObject, public QAbstractNativeEventFilter {
    Q_OBJECT

public:
    explicit GlobalniZkratka(QObject* rodic = nullptr);
    ~GlobalniZkratka() override;

    // Grabs the key; false (and nothing grabbed) without an X server or when
    // another client holds the combination.
    bool registruj();
    bool registrovana() const { return klavesa_ != 0; }

    bool nativeEventFilter(const QByteArray& typ, void* zprava, qintptr* vysledek) override;

signals:
    void stisknuta();

private:
    std::uint8_t klavesa_ = 0;
    std::uint16_t modifikatory_ = 0;
};

}  // namespace kvelo
