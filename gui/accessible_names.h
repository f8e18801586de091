#pragma once

class QWidget;

namespace pv {

// Names the parts Qt builds inside a window's controls (scroll bars, the lists that drop down,
// the menu bar and its menus) after the control they belong to, so that a screen reader meets
// no nameless part. Call once the window's controls and their names are in place.
void NameInnerParts(QWidget* window);

}  // namespace pv
