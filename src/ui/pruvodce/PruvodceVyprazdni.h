#pragma once

class QLayout;

namespace kvelo {

// Takes every item out of the layout and deletes it with its widget and its
// nested layouts: how a step drops the part it builds anew.
void pruvodceVyprazdni(QLayout& layout);

}  // namespace kvelo
