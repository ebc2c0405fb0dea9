#pragma once

#include "controls/Panel.h"
#include "platform/DesktopOpener.h"
#include "shell/Master.h"
#include "shell/Velmora.h"

#include <QList>
#include <QTest>
#include <QUrl>

#include <memory>

// Creates every form as the program does and shows the main window; true once it is
// exposed and active, so that keys sent to its widgets meet a focused window. The
// offscreen platform activates every window it shows, so this says nothing about the
// window taking the keyboard by itself: the end-to-end window suite checks that, on
// an X display whose keyboard focus starts on no window.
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

// Stands in for the desktop's "open" while it lives, recording what would be opened
// instead of opening it; the handler before it is back when it ends.
class RecordingOpener
{
public:
    RecordingOpener()
        : m_previous(Platform::DesktopOpener::setHandler([this](const QUrl &url) {
            m_opened << url;
            return true;
        }))
    {
    }
    ~RecordingOpener() { Platform::DesktopOpener::setHandler(m_previous); }
    Q_DISABLE_COPY_MOVE(RecordingOpener)

    const QList<QUrl> &opened() const { return m_opened; }

private:
    QList<QUrl> m_opened;
    Platform::DesktopOpener::Handler m_previous;
};
