#pragma once

class QWidget;

namespace Platform {

// Whether control is the focused control of its window. Unlike hasFocus() this
// holds while another window is active, so focus looks do not change with the
// window's activation.
bool isFocusedControl(const QWidget *control);

// Repaints the control the keyboard focus leaves in window, and the one it enters,
// right after the key or mouse button that moved it, also while window is inactive:
// Qt then moves the window's focused control without focus events, and a control
// whose focus looks follow isFocusedControl() would keep its old look until painted
// for another reason. Once per window.
void repaintFocusChanges(QWidget *window);

// The next (or previous) control after from in the window's tab chain that lies
// inside area and takes the focus by Tab; nullptr when area holds none. Controls
// of other areas, such as panes covered by the one in front, are skipped.
QWidget *nextTabControlWithin(const QWidget *area, QWidget *from, bool next);

} // namespace Platform
