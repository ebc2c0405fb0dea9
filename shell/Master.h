#pragma once

#include "platform/Form.h"

#include <QPlainTextEdit>

#include <array>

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
};

// The register grid's six column widths for a main window w pixels wide:
// w/25, w/5, w/4 and w/8 three times, truncated.
std::array<int, 6> registerColumnWidths(int w);

extern TFormMaster *FormMaster;
