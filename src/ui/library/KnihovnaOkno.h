#pragma once

#include "core/UlozeneNastaveni.h"

#include <QMainWindow>
#include <QPointer>
#include <QTimer>

#include <functional>
#include <optional>

namespace kvelo {

class KNKnihovnaView;
class KNMezernik;
class KnihovnaModel;
class OknaAplikace;

// The library window: the sidebar of sections and projects, the transcript
// list with its search and the processing list, and the detail column.
// Everything here runs on the main thread over the window's model
// (KnihovnaModel).
// The one library window of the run. Closing hides it; opening again shows
// the same content.
class KnihovnaOkno final : public QMainWindow {
    Q_OBJECT

public:
    explicit KnihovnaOkno(KNKnihovnaView* obsah, QWidget* rodic = nullptr);

    // Opens the window (made on the first call, over `knihovna`, following
    // the published state it reads and asking the application what it
    // gives; its settings and problem reports open through `okna`), on the
    // transcript when given.
    static void otevri(KnihovnaModel& knihovna, OknaAplikace& okna,
                       const std::optional<QString>& idPrepisu = std::nullopt);
    // The window when it was opened already.
    static KnihovnaOkno* existujici();
    // Whether the application may quit now, as KNKnihovnaView::smiUkoncit.
    static bool smiUkoncit(std::function<void()> pak);

    KNKnihovnaView* obsah() const { return obsah_; }

    // Takes the size, place, column widths and section stored in `ulozene`,
    // and stores them there again whenever the window closes or the
    // application quits.
    void pamatujRozlozeni(UlozeneNastaveni ulozene);

    // How often the library is read again while the window is on screen,
    // for what the folder watch cannot see (a synced folder's late changes).
    static constexpr int obnovaMs = 10'000;
    bool obnovuje() const { return obnova_.isActive(); }

protected:
    void showEvent(QShowEvent* udalost) override;
    void closeEvent(QCloseEvent* udalost) override;
    void keyPressEvent(QKeyEvent* udalost) override;

private:
    void prepisTitulek();

    KNKnihovnaView* obsah_ = nullptr;
    std::optional<UlozeneNastaveni> rozlozeni_;
    // While the window is open: the space bar's watch and the reload timer.
    QPointer<KNMezernik> mezernik_;
    QTimer obnova_;
};

}  // namespace kvelo
