#pragma once

#include "app/ai/PAKontrola.h"

#include <QWidget>

class QAbstractButton;

namespace kvelo {

class PASymbol;

// What AI clients see through Kvelo: the confidential projects hidden from
// them and the newest accesses of the journal.
class PAKontrolaView : public QWidget {
    Q_OBJECT

public:
    // `ukazDenik` shows the whole journal; a sample check offers no button.
    PAKontrolaView(const PAKontrola& kontrola, std::function<void()> ukazDenik,
                   QWidget* rodic = nullptr);

    QString textViditelnosti() const;
    const PASymbol* symbolViditelnosti() const { return symbol_; }
    QAbstractButton* tlacitkoDeniku() const { return denik_; }

private:
    PASymbol* symbol_ = nullptr;
    QWidget* text_ = nullptr;
    QAbstractButton* denik_ = nullptr;
};

}  // namespace kvelo
