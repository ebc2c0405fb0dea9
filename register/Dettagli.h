#pragma once

#include "platform/Form.h"

#include <QLabel>

namespace Platform {
class Panel;
class TextLabel;
} // namespace Platform

// The details pane: the six fields of the register row that was current when it
// was last asked, one to a line beside its caption. Nothing on it takes input.
class TFormDettagli final : public Platform::Form
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TFormDettagli)

public:
    explicit TFormDettagli(QWidget *parent = nullptr);
    ~TFormDettagli() override;

    Platform::Panel *pnlDettagli = nullptr;
    Platform::TextLabel *Label12 = nullptr;
    Platform::TextLabel *Label13 = nullptr;
    Platform::TextLabel *Label14 = nullptr;
    Platform::TextLabel *Label15 = nullptr;
    Platform::TextLabel *Label16 = nullptr;
    Platform::TextLabel *Label17 = nullptr;
    QLabel *StaticText0 = nullptr;
    QLabel *StaticText1 = nullptr;
    QLabel *StaticText2 = nullptr;
    QLabel *StaticText3 = nullptr;
    QLabel *StaticText4 = nullptr;
    QLabel *StaticText5 = nullptr;

    void FormCreate();
    // Copies the register grid's current row into the value boxes; does not show the pane.
    void MostraDettagli();
};

extern TFormDettagli *FormDettagli;
