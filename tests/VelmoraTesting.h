#pragma once

#include "platform/Panel.h"
#include "shell/Master.h"
#include "shell/Velmora.h"

#include <QTest>

#include <memory>

// Creates every form as the program does and shows the main window; true once it is
// exposed and has made itself the active window, as the program must on its own.
inline bool startVelmora(std::unique_ptr<Velmora> &velmora)
{
    velmora = std::make_unique<Velmora>();
    velmora->showMainWindow();
    if (!QTest::qWaitForWindowExposed(FormMaster))
        return false;
    return QTest::qWaitFor([] { return FormMaster->isActiveWindow(); });
}

// The pane in front in the main window's host panel: the topmost one at its centre.
inline QWidget *paneInFront()
{
    QWidget *top = FormMaster->PnlMaster->childAt(FormMaster->PnlMaster->rect().center());
    while (top && top->parentWidget() != FormMaster->PnlMaster)
        top = top->parentWidget();
    return top;
}
