#pragma once

#include "platform/Form.h"

#include <QMetaObject>
#include <QPlainTextEdit>

#include <array>

class QScreen;

namespace Platform {
class Panel;
class SpeedButton;
} // namespace Platform

// The main window: one borderless window over the whole primary screen, with the
// navigation bar on top and the host panel in which the panes lie on each other.
class TFormMaster final : public Platform::Form
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TFormMaster)

public:
    explicit TFormMaster(QWidget *parent = nullptr);
    ~TFormMaster() override;

    Platform::Panel *Panel1 = nullptr;
    Platform::Panel *pnlBottoni = nullptr;
    Platform::SpeedButton *spbtnPrincipale = nullptr;
    Platform::SpeedButton *spbtnAlbo = nullptr;
    Platform::SpeedButton *spbtnDettagli = nullptr;
    Platform::SpeedButton *spbtnUscita = nullptr;
    Platform::Panel *PnlMaster = nullptr;
    QPlainTextEdit *Memo1 = nullptr; // the local document list, never shown

    // The slideshow's counter: the number of the picture shown last, 0 before the first.
    qint32 NumFoto = 0;

    // Shows the window over the whole primary screen: maximized with its minimum
    // pinned to the screen where the program places its own windows, full screen
    // where a compositor does.
    void showCoveringScreen();
    // Gives the window the primary screen's geometry and pins its minimum to it;
    // runs again whenever the screen changes.
    void coverScreen();
    // The pane shown last, in front of the others in PnlMaster.
    QWidget *paneInFront() const;

    void FormCreate();
    void FormShow();
    void FormResize();
    void spbtnPrincipaleClick();
    void spbtnAlboClick();
    void spbtnDettagliClick();
    void spbtnUscitaClick();

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    // Tab and Shift+Tab move only among the controls of the pane in front.
    bool focusNextPrevChild(bool next) override;

private:
    void followScreen(QScreen *screen);

    QMetaObject::Connection m_screenGeometry;
};

// The register grid's six column widths for a main window w pixels wide:
// w/25, w/5, w/4 and w/8 three times, truncated.
std::array<int, 6> registerColumnWidths(int w);

extern TFormMaster *FormMaster;
