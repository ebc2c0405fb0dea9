#pragma once

#include "controls/DropDownList.h"
#include "platform/Form.h"
#include "register/RegisterLines.h"

#include <QByteArrayView>

class QLineEdit;

namespace Platform {
class Canvas;
class Panel;
class SpeedButton;
class StringGrid;
class TextLabel;
} // namespace Platform

// The register pane: the register as a table under a search bar that narrows it
// to the members whose chosen field contains a text.
class TFormAlbo final : public Platform::Form
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TFormAlbo)

public:
    explicit TFormAlbo(QWidget *parent = nullptr);
    ~TFormAlbo() override;

    Platform::Panel *PnlAlbo = nullptr;
    Platform::Panel *Panel2 = nullptr;
    Platform::TextLabel *Label11 = nullptr;
    Platform::DropDownList *ComboBox1 = nullptr;
    QLineEdit *Edit1 = nullptr;
    Platform::SpeedButton *spbtnApplica = nullptr;
    Platform::StringGrid *GrigliaDati = nullptr;

    // The register's lines, loaded once at creation.
    RegisterLines ListaAlbo;

    QByteArrayView LeggiCampo(qint32 l, qint32 n) const;
    // Rebuilds the table: the header, then every member line (up to the first empty
    // line) whose field selector - 1 contains text, ASCII case folded; selector 0
    // shows every member.
    void CaricaGriglia(qint32 selector, QByteArrayView text);

    void FormCreate();
    void GrigliaDatiDrawCell(int col, int row, const QRect &rect, Platform::Canvas &canvas);
    void spbtnApplicaClick();
    void Edit1KeyPress(QChar key);
    void GrigliaDatiKeyPress(QChar key);
    void GrigliaDatiDblClick();
};

// Loads the register resource (type "TEXT", name "ALBO"); empty when there is none.
RegisterLines loadRegister();

extern TFormAlbo *FormAlbo;
