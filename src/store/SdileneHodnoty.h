#pragma once

#include "store/Prepis.h"

#include <QSet>
#include <QString>
#include <QStringList>

#include <mutex>

namespace kvelo {

// The values that many transcripts of a library hold alike, each held once:
// ten thousand records read one by one otherwise carry ten thousand copies of
// "mac", of their project's name and of the same speakers. Texts are shared
// as Qt shares them, so a record that changes a value gets its own copy as
// always. Records are read on every core: any thread may use it.
class SdileneHodnoty {
public:
    // Lets the record's project, source, application and speakers, and
    // those of its snapshot, share the values of the records before it.
    void sdilej(Prepis& prepis);

private:
    void sdilej(QString& text);
    void sdilej(QStringList& seznam);
    // Of a record or of its snapshot, which name their values alike.
    template <typename Hodnoty>
    void sdilejHodnoty(Hodnoty& hodnoty);

    std::mutex zamek_;
    QSet<QString> texty_;
    QSet<QStringList> seznamy_;
};

}  // namespace kvelo
