/*
 * Builds the register pane in code at its designed size: a search bar over a grid whose rows refer
 * to register lines rather than holding their text. The register is loaded once, at creation, from
 * a compiled-in resource. The grid cuts each cell out of its line through LeggiCampo when it needs
 * it. Searching rebuilds the row references for the field chosen in the selector. Enter or a
 * double click in the grid fills the details pane from the current row and brings it in front.
 * Creating the pane needs FormMaster to exist; opening details needs FormPrincipale and
 * FormDettagli.
 */
#include "register/Albo.h"

#include "controls/Panel.h"
#include "controls/SpeedButton.h"
#include "controls/StringGrid.h"
#include "controls/TextLabel.h"
#include "platform/AlignLayout.h"
#include "platform/Canvas.h"
#include "platform/Fonts.h"
#include "platform/Resources.h"
#include "platform/Text.h"
#include "platform/Timer.h"
#include "register/Dettagli.h"
#include "shell/Master.h"
#include "shell/Principale.h"

#include <QLineEdit>
#include <QPixmap>

#include <limits>

// MostraDettagli reads the grid through this pointer.
TFormAlbo *FormAlbo = nullptr;

namespace {

constexpr QSize DesignedClient(612, 423);
constexpr int SearchBarHeight = 36;
constexpr int GridColumns = 6;
constexpr int CellMargin = 2; // left and right of member cell text
constexpr int SelectorItemHeight = 13;

// Index 0 shows every member, and index i filters on field i - 1. The order of the entries after
// "Tutti" must therefore follow the order of fields in a register line.
const QStringList &selectorItems()
{
    static const QStringList items {
        QStringLiteral("Tutti"),
        QStringLiteral("Matricola"),
        QStringLiteral("Nome"),
        QStringLiteral("Indirizzo Studio"),
        QStringLiteral("E-mail"),
        QStringLiteral("Tel / Fax"),
        QStringLiteral("Stato Prof/le"),
    };
    return items;
}

} // namespace

RegisterLines loadRegister()
{
    std::optional<Platform::Resource> resource = Platform::Resource::find(u"TEXT", u"ALBO");
    // Without the resource the pane shows an empty register.
    if (!resource)
        return {};
    // The compiled-in bytes last as long as the program: the lines point into them
    // rather than into a copy, which would double the memory a large register takes.
    RegisterLines lines = resource->isInPlace() ? RegisterLines::overLastingText(resource->bytes())
                                                : RegisterLines::fromText(resource->bytes());
    resource->release();
    return lines;
}

TFormAlbo::TFormAlbo(QWidget *parent)
    : Platform::Form(parent)
{
    setObjectName(QStringLiteral("FormAlbo"));
    setColor(Platform::clNavyBackground);
    setFont(Platform::makeFont(QStringLiteral("MS Sans Serif"), 11));
    // The layout below is written for this size, and the anchors measure against it.
    resize(DesignedClient);

    PnlAlbo = new Platform::Panel(this);
    PnlAlbo->setObjectName(QStringLiteral("PnlAlbo"));
    Platform::setAlign(PnlAlbo, Platform::Align::Client);

    Panel2 = new Platform::Panel(PnlAlbo);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    Panel2->setBevels(Platform::Bevel::Raised, Platform::Bevel::Lowered);
    Panel2->resize(DesignedClient.width(), SearchBarHeight);
    Platform::setAlign(Panel2, Platform::Align::Top);
    // Edit1 and the search button are anchored against this designed bar size. The edit keeps its
    // right margin and widens with the bar. The button ends at 601, so it stays 11 pixels from the
    // right edge.
    const QSize searchBar(DesignedClient.width(), SearchBarHeight);

    const QFont captionFont = Platform::makeFont(QStringLiteral("Arial"), 13, Platform::FontStyle::Bold);

    Label11 = new Platform::TextLabel(Panel2);
    Label11->setObjectName(QStringLiteral("Label11"));
    Label11->setCaption(QStringLiteral("&Ricerca"));
    Label11->setFont(captionFont);
    Label11->setFontColor(Platform::clWhite);
    Label11->setGeometry(8, 8, 48, 16);

    ComboBox1 = new Platform::DropDownList(Panel2);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox1->setItemHeight(SelectorItemHeight);
    ComboBox1->addItems(selectorItems());
    ComboBox1->setGeometry(65, 4, 192, 21);
    Label11->setFocusControl(ComboBox1);

    Edit1 = new QLineEdit(Panel2);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setGeometry(261, 3, 244, 21);
    Platform::setAnchors(Edit1, Platform::Anchors::leftTopRight(), searchBar);
    Edit1->setAccessibleName(QStringLiteral("Testo da cercare"));

    spbtnApplica = new Platform::SpeedButton(Panel2);
    spbtnApplica->setObjectName(QStringLiteral("spbtnApplica"));
    spbtnApplica->setCaption(QStringLiteral("&Cerca"));
    spbtnApplica->setFont(captionFont);
    spbtnApplica->setFontColor(Platform::clWhite);
    spbtnApplica->setGlyphs(QPixmap(QStringLiteral(":/pictures/cerca.bmp")));
    spbtnApplica->setGeometry(512, 5, 89, 22);
    Platform::setAnchors(spbtnApplica, Platform::Anchors::topRight(), searchBar);

    GrigliaDati = new Platform::StringGrid(PnlAlbo);
    GrigliaDati->setObjectName(QStringLiteral("GrigliaDati"));
    GrigliaDati->setColCount(GridColumns);
    GrigliaDati->setRowCount(5);
    GrigliaDati->setFixedRows(1);
    GrigliaDati->setFixedColor(Platform::clNavyBackground);
    GrigliaDati->setColor(Platform::clWindow);
    GrigliaDati->setFontColor(Platform::clWindowText);
    GrigliaDati->setFont(Platform::makeFont(QStringLiteral("Arial"), 11));
    GrigliaDati->setDefaultRowHeight(24);
    GrigliaDati->setDefaultColWidth(64);
    // These are the designed widths of the six columns, 590 pixels in all.
    const int designedWidths[GridColumns] = {50, 109, 172, 92, 86, 81};
    for (int col = 0; col < GridColumns; ++col)
        GrigliaDati->setColWidth(col, designedWidths[col]);
    Platform::setAlign(GrigliaDati, Platform::Align::Client);
    setFrontControl(GrigliaDati);

    // A row's reference is the index of its register line, so cell (col, row) is field col of that
    // line.
    GrigliaDati->setCellReader([this](quint32 line, int col) { return LeggiCampo(qint32(line), col); });
    GrigliaDati->setDrawCellHandler([this](int col, int row, const QRect &rect, Platform::Canvas &canvas) {
        GrigliaDatiDrawCell(col, row, rect, canvas);
    });
    connect(GrigliaDati, &Platform::StringGrid::keyPressed, this, &TFormAlbo::GrigliaDatiKeyPress);
    connect(GrigliaDati, &Platform::StringGrid::doubleClicked, this, &TFormAlbo::GrigliaDatiDblClick);
    connect(spbtnApplica, &Platform::SpeedButton::clicked, this, &TFormAlbo::spbtnApplicaClick);
    // Return in the edit takes the same path as a key press, which clicks the search button.
    connect(Edit1, &QLineEdit::returnPressed, this, [this] { Edit1KeyPress(QChar(u'\r')); });

    // This runs last, once every control exists, because it fills the grid.
    FormCreate();
}

TFormAlbo::~TFormAlbo() = default;

void TFormAlbo::FormCreate()
{
    // FormMaster must exist before this pane is created.
    placeAsPaneIn(FormMaster->PnlMaster);
    ListaAlbo = loadRegister();
    ComboBox1->setCurrentIndex(0);
    // Selector 0 with no text lists every member.
    CaricaGriglia(0, {});
}

QByteArrayView TFormAlbo::LeggiCampo(qint32 l, qint32 n) const
{
    return ::LeggiCampo(ListaAlbo, l, n);
}

void TFormAlbo::CaricaGriglia(qint32 selector, QByteArrayView text)
{
    // Each row refers to its register line; the grid cuts a cell out of the line with
    // LeggiCampo when it paints the cell or is asked for it. Row 1 is blank until a
    // line fills it, for when nothing matches.
    GrigliaDati->reserveRows(int(std::min<qsizetype>(ListaAlbo.count() + 1, std::numeric_limits<int>::max())));
    GrigliaDati->setRowRef(0, 0);
    GrigliaDati->setRowRef(1, Platform::StringGrid::BlankRow);
    int row = 1;
    for (qint32 i = 1; i < ListaAlbo.count(); ++i) {
        const QByteArrayView line = ListaAlbo.line(i);
        // The first empty line ends the register, and lines after it are never listed.
        if (line.isEmpty())
            break;
        // The selector's index is one past the field's, so "Nome" at index 2 searches field 1. A
        // line that does not match gets no row.
        if (selector != 0 && !Platform::containsIgnoringAsciiCase(fieldOf(line, selector - 1), text))
            continue;
        GrigliaDati->setRowRef(row, quint32(i));
        ++row;
    }
    // With no match, row stays 1 and the table keeps the header and the blank row 1. Three matches
    // give 4 rows.
    GrigliaDati->setRowCount(std::max(row, 2));
    GrigliaDati->finishRebuild();
}

void TFormAlbo::GrigliaDatiDrawCell(int col, int row, const QRect &rect, Platform::Canvas &canvas)
{
    const QString text = GrigliaDati->cellText(col, row);
    canvas.fillRect(rect);
    // Row 0 is the header, drawn bold, centred and in the window colour. Bold is reset afterwards
    // because the canvas goes on to the next cell.
    if (row == 0) {
        canvas.font.setBold(true);
        canvas.fontColor = Platform::toQColor(Platform::clWindow);
        canvas.drawText(rect, text, Qt::AlignHCenter | Qt::AlignVCenter);
        canvas.font.setBold(false);
        return;
    }
    const QRect inner = rect.adjusted(CellMargin, 0, -CellMargin, 0);
    // Column 0 is right-aligned and the rest are left-aligned, with the text CellMargin in from
    // both edges.
    canvas.drawText(inner, text, (col == 0 ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
}

void TFormAlbo::spbtnApplicaClick()
{
    // The search text is turned into bytes with encodeAnsi, because the match compares it with the
    // register's bytes.
    CaricaGriglia(ComboBox1->currentIndex(), Platform::encodeAnsi(Edit1->text()));
    // Focus moves to the grid, where Enter opens the details of the current row.
    GrigliaDati->setFocus(Qt::OtherFocusReason);
}

void TFormAlbo::Edit1KeyPress(QChar key)
{
    if (key == u'\r')
        spbtnApplica->click();
}

void TFormAlbo::GrigliaDatiKeyPress(QChar key)
{
    if (key == u'\r')
        GrigliaDatiDblClick();
}

void TFormAlbo::GrigliaDatiDblClick()
{
    // FormPrincipale's TimerFoto is stopped, if it is running, before the details show; nothing
    // here restarts it.
    FormPrincipale->TimerFoto->setEnabled(false);
    // The boxes are filled before the pane is brought in front.
    FormDettagli->MostraDettagli();
    FormDettagli->showInFront();
}
