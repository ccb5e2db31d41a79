#pragma once

class QHBoxLayout;
class QVBoxLayout;
class QWidget;

namespace kvelo {

// A row or a column without margins, `mezera` between its items; the
// layout of `rodic` when one is given.
QHBoxLayout* vodorovne(int mezera, QWidget* rodic = nullptr);
QVBoxLayout* svisle(int mezera, QWidget* rodic = nullptr);

}  // namespace kvelo
