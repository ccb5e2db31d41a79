#pragma once

class QAbstractScrollArea;
class QWidget;

namespace kvelo {

// A window's rounded bottom corner cuts the end of a vertical scroll bar
// that reaches it, its arrow first. This puts a spacer under the bar as
// tall as the corner is round, so the bar ends above the corner; the spacer
// shows with the bar. Returned for an area that reaches the window's bottom
// only at times: hidden, the bar runs to the area's bottom again.
QWidget* odsadOdRohu(QAbstractScrollArea& oblast);

}  // namespace kvelo
