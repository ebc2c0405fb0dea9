#pragma once

#include "platform/Form.h"
#include "shell/ProducerAddress.h"

#include <QList>

class TScrollingText;

namespace Platform {
class Image;
class Panel;
class PictureShow;
class TextLabel;
class Timer;
} // namespace Platform

// The home pane: the order's heading, ten document links in two columns around the
// slideshow, and along the bottom two logotypes and the credits ticker.
class TFormPrincipale final : public Platform::Form
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TFormPrincipale)

public:
    explicit TFormPrincipale(QWidget *parent = nullptr);
    ~TFormPrincipale() override;

    Platform::Panel *pnlPrincipale = nullptr;
    Platform::Timer *TimerFoto = nullptr;
    Platform::Panel *pnlBottom = nullptr;
    TScrollingText *ScrText = nullptr;
    Platform::Panel *Panel2 = nullptr;
    Platform::TextLabel *lblIntestazione = nullptr;
    Platform::TextLabel *lblAlbo = nullptr;
    Platform::Panel *Panel3 = nullptr;
    Platform::Panel *pnlLeft = nullptr;
    Platform::TextLabel *CONSCOMM = nullptr;
    Platform::TextLabel *NORME = nullptr;
    Platform::TextLabel *ABILITATI818 = nullptr;
    Platform::TextLabel *NORMEDEO = nullptr;
    Platform::Panel *PnlRight = nullptr;
    Platform::TextLabel *TARIFFAL143 = nullptr;
    Platform::TextLabel *POLIMETRICA = nullptr;
    Platform::TextLabel *TARIFFA352 = nullptr;
    Platform::TextLabel *TARIFFAURB = nullptr;
    Platform::Image *Image1 = nullptr;
    Platform::Panel *Panel5 = nullptr;
    Platform::PictureShow *PS = nullptr;
    Platform::TextLabel *ABILITATI494 = nullptr;
    Platform::TextLabel *DM4IV = nullptr;
    Platform::Image *Image2 = nullptr;

    void FormCreate();
    void pnlBottomResize();
    void CONSCOMMClick(QObject *sender);
    void TimerFotoTimer();
    void ScrTextClick();
};

// The heading's point size on a screen of the given width: 22, 18 or 16.
int headingPointSize(int screenWidth);

extern TFormPrincipale *FormPrincipale;
