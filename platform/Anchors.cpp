/*
 * Computes a free control's new rectangle one axis at a time when its parent's size changes, from
 * where the control stands now and its designed place.
 */
#include "platform/Anchors.h"

#include "platform/WinMath.h"

namespace Platform {

namespace {

struct Span
{
    int start;
    int length;
};

// One axis: anchored to the near edge, the far edge, both, or neither.
Span anchorAxis(bool nearEdge, bool farEdge, Span current, int delta, int designStart, int designLength,
                int designParent, int newParent)
{
    // Both edges: the control grows by the change, so a width of 100 in a parent going from 400 to
    // 500 becomes 200. Far edge only: the control moves by the change.
    if (nearEdge && farEdge)
        return {current.start, current.length + delta};
    if (farEdge)
        return {current.start + delta, current.length};
    if (nearEdge)
        return current;
    // Without a designed parent size there is nothing to scale from, so the control stays where it
    // is.
    if (designParent <= 0)
        return current;
    const int designCentre = designStart + designLength / 2;
    // The designed centre is scaled by newParent over designParent. For example, start 100 and
    // length 50 give centre 125 in a parent designed 400 wide; at 800 that is 250, so start = 250
    // − 25 = 225.
    return {mulDiv(designCentre, newParent, designParent) - current.length / 2, current.length};
}

} // namespace

QRect anchoredGeometry(const AnchorRule &rule, const QRect &current, const QSize &oldParent, const QSize &newParent)
{
    const Span x = anchorAxis(rule.anchors.left, rule.anchors.right, {current.x(), current.width()},
                              newParent.width() - oldParent.width(), rule.design.x(), rule.design.width(),
                              rule.designParent.width(), newParent.width());
    const Span y = anchorAxis(rule.anchors.top, rule.anchors.bottom, {current.y(), current.height()},
                              newParent.height() - oldParent.height(), rule.design.y(), rule.design.height(),
                              rule.designParent.height(), newParent.height());
    return QRect(x.start, y.start, x.length, y.length);
}

} // namespace Platform
