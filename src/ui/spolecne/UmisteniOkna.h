#pragma once

#include <QList>
#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

#include <optional>

class QWidget;

namespace kvelo::UmisteniOkna {

// What the window manager puts round a window whose frame it has not told
// yet: a title bar as tall as the usual desktops' own.
inline constexpr QMargins ramecekPredem{0, 38, 0, 0};

// Where the frame of a window, `ramec` in size, goes on screens whose free
// areas (without panels and docks) are `plochy`, the primary screen's first:
// at `ulozene`, the top left of its remembered frame, when the frame there
// lies whole in one of them; else in the middle of the primary's, and where
// it is larger than that area, at its top or left edge, so that the title
// bar stays in sight. Without screens, the remembered place or the origin.
QPoint misto(QSize ramec, const QList<QRect>& plochy, std::optional<QPoint> ulozene);

// The frame round the top-level `okno`: as the window manager drew it once
// the window has shown, else `ramecekPredem`.
QMargins ramecek(const QWidget& okno);

// The free area of the screen `okno` is on (the primary's before it shows).
QRect volno(const QWidget& okno);

// Places the top-level `okno`, its size set, by `misto` on this desktop's
// screens; a window the user may resize is first made small enough for the
// free area with its frame, its least size too.
void umisti(QWidget& okno, std::optional<QPoint> ulozene = std::nullopt);

// Places the top-level `okno` by `umisti` now, at each later show, and when
// the free area of the screen it stands on changes or a screen goes away:
// at `ulozene` until it first shows, later where it was when last hidden,
// each only while the frame still fits there. A window hidden and shown
// again would otherwise keep a place the screens may no longer hold. A
// maximised or full-screen window stays where the window manager keeps it.
void hlidej(QWidget& okno, std::optional<QPoint> ulozene = std::nullopt);

// Places `okno`, watched by `hlidej`, once more where its current show puts
// it: for a window that fits its size in its own show, after the watch has
// placed it in the size it had before.
void umistiZnovu(QWidget& okno);

// The place of `okno` to remember, as text ("x,y": its frame's top left),
// and back; a frame an earlier version stored (Qt's saved geometry in
// Base64) gives its top left too. None for anything else.
QString text(const QWidget& okno);
std::optional<QPoint> zTextu(const QString& text);

}  // namespace kvelo::UmisteniOkna
