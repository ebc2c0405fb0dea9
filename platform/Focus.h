#pragma once

class QWidget;

namespace Platform {

// Whether control is the focused control of its window. Unlike hasFocus() this
// holds while another window is active, so focus looks do not change with the
// window's activation.
bool isFocusedControl(const QWidget *control);

// The next (or previous) control after from in the window's tab chain that lies
// inside area and takes the focus by Tab; nullptr when area holds none. Controls
// of other areas, such as panes covered by the one in front, are skipped.
QWidget *nextTabControlWithin(const QWidget *area, QWidget *from, bool next);

} // namespace Platform
