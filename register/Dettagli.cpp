/*
 * Builds the details pane in code: one caption and one value box per entry of Lines, on a fixed
 * 24-pixel pitch at the designed size, with each new control stored into its named member. The
 * boxes are plain-text labels that take neither focus nor mouse input. MostraDettagli copies the
 * register grid's current row into the boxes, matching grid column i to the box whose object name
 * is StaticText<i>. Creating the pane needs FormMaster, and filling it needs FormAlbo.
 */
#include "register/Dettagli.h"

#include "controls/Panel.h"
#include "controls/StringGrid.h"
#include "controls/TextLabel.h"
#include "platform/AlignLayout.h"
#include "platform/Fonts.h"
#include "platform/Text.h"
#include "register/Albo.h"
#include "shell/Master.h"

TFormDettagli *FormDettagli = nullptr;

namespace {

constexpr QSize DesignedClient(612, 423);
constexpr int CaptionLeft = 8;
constexpr int CaptionHeight = 16;
constexpr int BoxLeft = 136;
constexpr int BoxHeight = 20;
constexpr int NarrowBoxWidth = 113;
constexpr int WideBoxWidth = 470;
constexpr int FirstBoxTop = 14;
constexpr int LineSpacing = 24;
constexpr int CaptionDrop = 2; // each caption sits this much lower than its box

// Wide boxes get WideBoxWidth and stretch with the pane; a narrow box keeps NarrowBoxWidth.
struct Line
{
    const char *caption;
    bool wide;
};

// Entry i becomes caption Label<12+i> and box StaticText<i>, which MostraDettagli fills from grid
// column i. The order must therefore follow the grid's columns.
constexpr Line Lines[] = {
    {"Matricola", false},
    {"Nome", true},
    {"Indirizzo Studio", true},
    {"E-mail", true},
    {"Tel / Fax", true},
    {"Stato Professionale", true},
};

} // namespace

TFormDettagli::TFormDettagli(QWidget *parent)
    : Platform::Form(parent)
{
    setObjectName(QStringLiteral("FormDettagli"));
    setColor(Platform::clNavyBackground);
    setFont(Platform::makeFont(QStringLiteral("MS Sans Serif"), 11));
    setFocusPolicy(Qt::NoFocus);
    resize(DesignedClient);

    pnlDettagli = new Platform::Panel(this);
    pnlDettagli->setObjectName(QStringLiteral("pnlDettagli"));
    pnlDettagli->resize(DesignedClient);
    Platform::setAlign(pnlDettagli, Platform::Align::Client);

    const QFont captionFont = Platform::makeFont(QStringLiteral("Arial"), 13, Platform::FontStyle::Bold);
    // Pointers to the named members let one loop create all six lines and still set each member.
    Platform::TextLabel **captions[] = {&Label12, &Label13, &Label14, &Label15, &Label16, &Label17};
    QLabel **boxes[] = {&StaticText0, &StaticText1, &StaticText2, &StaticText3, &StaticText4, &StaticText5};

    for (int i = 0; i < 6; ++i) {
        // Row 2, for example, has its box at 14 + 2 × 24 = 62 and its caption at 64.
        const int boxTop = FirstBoxTop + i * LineSpacing;

        auto *caption = new Platform::TextLabel(pnlDettagli);
        caption->setObjectName(QStringLiteral("Label%1").arg(12 + i));
        caption->setCaption(QString::fromLatin1(Lines[i].caption));
        caption->setFont(captionFont);
        caption->setFontColor(Platform::clWhite);
        caption->setAttribute(Qt::WA_TransparentForMouseEvents);
        // The caption's width follows its text, while its height stays fixed.
        caption->fitToCaption();
        caption->setGeometry(CaptionLeft, boxTop + CaptionDrop, caption->width(), CaptionHeight);
        *captions[i] = caption;

        auto *box = new QLabel(pnlDettagli);
        // MostraDettagli finds the box by this name.
        box->setObjectName(QStringLiteral("StaticText%1").arg(i));
        box->setTextFormat(Qt::PlainText); // register text is shown as it stands, never as markup
        box->setTextInteractionFlags(Qt::NoTextInteraction);
        box->setFocusPolicy(Qt::NoFocus);
        box->setAttribute(Qt::WA_TransparentForMouseEvents);
        box->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        box->setLineWidth(1);
        box->setAutoFillBackground(true);
        QPalette pal = box->palette();
        pal.setColor(QPalette::Window, Platform::toQColor(Platform::clWhite));
        pal.setColor(QPalette::WindowText, Platform::toQColor(Platform::clWindowText));
        box->setPalette(pal);
        // The first box is right-aligned, like column 0 of the register grid.
        box->setAlignment(Qt::AlignTop | (i == 0 ? Qt::AlignRight : Qt::AlignLeft));
        box->setIndent(0); // the text starts at the box's edge, with no indent of QLabel's own
        box->setGeometry(BoxLeft, boxTop, Lines[i].wide ? WideBoxWidth : NarrowBoxWidth, BoxHeight);
        // Wide boxes keep their 6-pixel right margin (612 - 136 - 470) as the pane widens.
        if (Lines[i].wide)
            Platform::setAnchors(box, Platform::Anchors::leftTopRight(), DesignedClient);
        caption->setFocusControl(box); // names the value for readers; the box takes no focus
        *boxes[i] = box;
    }

    FormCreate();
}

TFormDettagli::~TFormDettagli() = default;

void TFormDettagli::FormCreate()
{
    // FormMaster must exist before this pane is created.
    placeAsPaneIn(FormMaster->PnlMaster);
}

void TFormDettagli::MostraDettagli()
{
    const Platform::StringGrid *grid = FormAlbo->GrigliaDati;
    const int columns = grid->colCount();
    // A grid with no columns leaves the boxes as they are.
    if (columns <= 0)
        return;
    // Boxes are looked up by name among all QLabel descendants, ignoring ASCII case. A column with
    // no box of its name, such as a seventh, is skipped.
    const QList<QLabel *> owned = findChildren<QLabel *>();
    for (int i = 0; i < columns; ++i) {
        const QString name = QStringLiteral("StaticText%1").arg(i);
        const auto found = std::find_if(owned.begin(), owned.end(), [&name](const QLabel *box) {
            return Platform::equalsIgnoringAsciiCase(box->objectName(), name);
        });
        if (found == owned.end())
            continue;
        (*found)->setText(grid->cellText(i, grid->currentRow()));
    }
}
