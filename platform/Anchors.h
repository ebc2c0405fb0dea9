#pragma once

#include <QRect>
#include <QSize>

namespace Platform {

// Which parent edges a free (unaligned) control keeps its distance to. A control
// anchored to neither edge of an axis keeps its centre at the same proportional
// place in its parent as in the designed layout, at its own size.
struct Anchors
{
    bool left = true;
    bool top = true;
    bool right = false;
    bool bottom = false;

    static constexpr Anchors none() { return {false, false, false, false}; }
    static constexpr Anchors leftTopRight() { return {true, true, true, false}; }
    static constexpr Anchors topRight() { return {false, true, true, false}; }
    static constexpr Anchors all() { return {true, true, true, true}; }
};

// What a free control remembers from the designed layout.
struct AnchorRule
{
    Anchors anchors;
    QRect design;        // its designed geometry
    QSize designParent;  // its parent's designed client size
};

// The geometry of a free control whose parent's client size changes from oldParent to
// newParent while the control stands at current.
QRect anchoredGeometry(const AnchorRule &rule, const QRect &current, const QSize &oldParent, const QSize &newParent);

} // namespace Platform
