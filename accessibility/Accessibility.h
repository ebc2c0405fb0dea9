#pragma once

#include <QAccessible>

class QWidget;

namespace Platform {

// Gives screen readers what our own controls are: links, headings and captions
// with the controls they name, buttons with their accelerators, pictures, the
// string grid as a table, the page view's links, and containers that leave out
// what is never shown. Installed once, before the first control is asked for.
void installAccessibility();

// Whether a reader would find widget on the screen: it is visible, and neither it
// nor any of its ancestors lies wholly under a sibling stacked in front of it
// (the panes behind the one in front).
bool isShowing(const QWidget *widget);

// state, marked off screen when widget is visible but not showing.
QAccessible::State withShowing(QAccessible::State state, const QWidget *widget);

} // namespace Platform
