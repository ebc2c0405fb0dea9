#pragma once

#include "platform/Colors.h"

#include <QWidget>

namespace Platform {

// A form: a widget that paints its own background colour and carries a default
// font for its children. A pane is a form placed to fill a host panel.
class Form : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Form)

public:
    explicit Form(QWidget *parent = nullptr, Qt::WindowFlags flags = {});

    void setColor(ColorValue color);

    // Makes this form a pane of host: a child that fills it, hidden until shown.
    void placeAsPaneIn(QWidget *host);

    // Makes the pane visible and brings it in front of its siblings, which stay as
    // they are, and moves the keyboard focus off the panes behind: to the pane's
    // front control, or to the window itself when it has none, so that no key acts
    // on a control the user cannot see.
    void showInFront();

    // The control that takes the focus when the pane comes to the front.
    void setFrontControl(QWidget *control) { m_frontControl = control; }

private:
    QWidget *m_frontControl = nullptr;
};

} // namespace Platform
