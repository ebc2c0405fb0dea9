#include "platform/Focus.h"

#include <QWidget>

namespace Platform {

bool isFocusedControl(const QWidget *control)
{
    return control && control->window()->focusWidget() == control;
}

QWidget *nextTabControlWithin(const QWidget *area, QWidget *from, bool next)
{
    if (!area || !from)
        return nullptr;
    auto step = [next](QWidget *w) { return next ? w->nextInFocusChain() : w->previousInFocusChain(); };
    for (QWidget *candidate = step(from); candidate && candidate != from; candidate = step(candidate)) {
        if (area->isAncestorOf(candidate) && (candidate->focusPolicy() & Qt::TabFocus)
            && candidate->isVisibleTo(area) && candidate->isEnabled() && !candidate->focusProxy())
            return candidate;
    }
    return nullptr;
}

} // namespace Platform
