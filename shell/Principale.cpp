/*
 * Builds the home pane: a heading band on top, a middle band with two link columns around the
 * slideshow, and a bottom strip with two logotypes and the credits ticker. The constructor lays
 * everything out at the designed size. FormCreate then moves the pane into FormMaster's host panel
 * and scales the heading, ticker and columns to the screen width, so FormMaster must already
 * exist. TimerFotoTimer cycles through FormFoto's pictures, using FormMaster->NumFoto as the
 * counter the two forms share. A link click loads the page named after the link and brings
 * FormHTML to the front.
 */
#include "shell/Principale.h"

#include "controls/HtmlViewer.h"
#include "controls/Image.h"
#include "controls/Panel.h"
#include "controls/PictureShow.h"
#include "controls/ScrollingText.h"
#include "controls/TextLabel.h"
#include "documents/VisHTML.h"
#include "platform/AlignLayout.h"
#include "platform/DesktopOpener.h"
#include "platform/Fonts.h"
#include "platform/Screen.h"
#include "platform/Text.h"
#include "platform/Timer.h"
#include "shell/Edition.h"
#include "shell/Foto.h"
#include "shell/Master.h"

#include <QUrl>

TFormPrincipale *FormPrincipale = nullptr;

namespace {

// Every child is first sized against this client area; the alignment rules and FormCreate then
// stretch it to the real screen.
constexpr QSize DesignedClient(612, 425);
constexpr int HeadingBandHeight = 129;
constexpr int HeadingHeight = 93;
constexpr QRect DesignedBottomStrip(0, 382, 612, 43);
constexpr int MiddleBandHeight = 253;
constexpr int ColumnBorder = 4;
constexpr int LinkHeight = 40;
constexpr int TickerMargin = 15;
constexpr int TickerHeight = 19;
constexpr int TickerDesignedTop = 45;
constexpr int TickerSpeed = 30;
// With the strip 200 pixels high, the logotypes' tops land at 110.
constexpr int LogoRise = 90;   // logotypes' tops above the strip's bottom edge
// With the same 200-pixel strip, the ticker's top lands at 150, 40 pixels below the logotypes.
constexpr int TickerRise = 50; // the ticker's top above the strip's bottom edge
// Milliseconds between pictures.
constexpr int SlideshowInterval = 5000;

// The Latin-1 text the ticker scrolls from right to left.
const char CreditLine[] =
    "Velmora - realizzato da Studio Velmora Software, via delle Arti 1 - "
    "informazioni e assistenza: www.velmora-software.example";

struct Link
{
    const char *name;
    const char *caption;
};

constexpr Link LeftLinks[] = {
    {"CONSCOMM", "Consiglio e Commissioni"},
    {"NORMEDEO", "Norme Deontologiche"},
    {"NORME", "Repertorio Normativa"},
    {"ABILITATI818", "Elenco Abilitati 818/'84"},
    {"ABILITATI494", "Elenco Abilitati 494/'96"},
};

constexpr Link RightLinks[] = {
    {"TARIFFAL143", "L.143/'49"},
    {"TARIFFAURB", "Tariffa urbanistica"},
    {"TARIFFA352", "D.P.R. 352/'88"},
    {"DM4IV", "D.M. 4.IV.2001"},
    {"POLIMETRICA", "Tabella polimetrica"},
};

// Loads a compiled-in resource; a path that does not resolve gives a null QImage.
QImage picture(const char *path)
{
    return QImage(QString::fromLatin1(path));
}

} // namespace

// Thresholds: 1280 gives 22, 1000 gives 18, 640 gives 16.
int headingPointSize(int screenWidth)
{
    if (screenWidth >= 1024)
        return 22;
    if (screenWidth >= 800)
        return 18;
    return 16;
}

TFormPrincipale::TFormPrincipale(QWidget *parent)
    : Platform::Form(parent)
{
    setObjectName(QStringLiteral("FormPrincipale"));
    setColor(Platform::clNavyBackground);
    setFont(Platform::makeFont(QStringLiteral("Arial"), 13));
    resize(DesignedClient);

    pnlPrincipale = new Platform::Panel(this);
    pnlPrincipale->setObjectName(QStringLiteral("pnlPrincipale"));
    pnlPrincipale->resize(DesignedClient);
    Platform::setAlign(pnlPrincipale, Platform::Align::Client);

    // The slideshow's clock; the main window's navigation buttons and the link handler switch it
    // on and off.
    TimerFoto = new Platform::Timer(this);
    TimerFoto->setObjectName(QStringLiteral("TimerFoto"));
    TimerFoto->setInterval(SlideshowInterval);
    TimerFoto->setTimerType(Qt::PreciseTimer); // five seconds, not five give or take a quarter
    connect(TimerFoto, &QTimer::timeout, this, &TFormPrincipale::TimerFotoTimer);

    // The heading band.
    Panel2 = new Platform::Panel(pnlPrincipale);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    Panel2->resize(DesignedClient.width(), HeadingBandHeight);
    Platform::setAlign(Panel2, Platform::Align::Top);

    const QFont headingFont = Platform::makeFont(QStringLiteral("Arial"), 21, Platform::FontStyle::Bold);
    lblIntestazione = new Platform::TextLabel(Panel2);
    lblIntestazione->setObjectName(QStringLiteral("lblIntestazione"));
    lblIntestazione->setCaption(Edition::text(u"HEADING"));
    lblIntestazione->setFont(headingFont);
    lblIntestazione->setFontColor(Platform::clWhite);
    lblIntestazione->setAlignment(Qt::AlignHCenter);
    lblIntestazione->setPlacement(Platform::TextLabel::Placement::Bottom);
    lblIntestazione->setWordWrap(true);
    lblIntestazione->setKind(Platform::TextLabel::Kind::Heading);
    lblIntestazione->resize(DesignedClient.width(), HeadingHeight);
    Platform::setAlign(lblIntestazione, Platform::Align::Top);

    lblAlbo = new Platform::TextLabel(Panel2);
    lblAlbo->setObjectName(QStringLiteral("lblAlbo"));
    lblAlbo->setCaption(Edition::text(u"CAPTION"));
    lblAlbo->setFont(headingFont);
    lblAlbo->setFontColor(Platform::clWhite);
    lblAlbo->setAlignment(Qt::AlignHCenter);
    lblAlbo->setPlacement(Platform::TextLabel::Placement::Bottom);
    lblAlbo->setKind(Platform::TextLabel::Kind::Heading);
    Platform::setAlign(lblAlbo, Platform::Align::Client);

    // The bottom strip takes whatever the two upper bands leave.
    pnlBottom = new Platform::Panel(pnlPrincipale);
    pnlBottom->setObjectName(QStringLiteral("pnlBottom"));
    pnlBottom->setGeometry(DesignedBottomStrip);
    // Anchored on all sides against the designed client, so the strip stretches with
    // pnlPrincipale.
    Platform::alignLayoutOf(pnlPrincipale)
        ->addAligned(pnlBottom, Platform::Align::Bottom, Platform::Anchors::all(), DesignedClient);
    // Whenever the strip's height changes, pnlBottomResize moves the logotypes and the ticker down
    // with its bottom edge.
    connect(pnlBottom, &Platform::Panel::resized, this, &TFormPrincipale::pnlBottomResize);

    ScrText = new TScrollingText(pnlBottom);
    // The ticker's properties are set between Loading and Loaded.
    ScrText->Loading();
    ScrText->setObjectName(QStringLiteral("ScrText"));
    ScrText->setGeometry(TickerMargin, TickerDesignedTop, DesignedClient.width() - 2 * TickerMargin, TickerHeight);
    ScrText->setCursor(Qt::PointingHandCursor);
    ScrText->setAccessibleDescription(QString::fromLatin1(ProducerAddress));
    ScrText->setText(QString::fromLatin1(CreditLine));
    ScrText->setSpeed(TickerSpeed);
    ScrText->setBackgroundColor(Platform::clNavyBackground);
    ScrText->setTextDirection(tdRightToLeft);
    ScrText->setVisibleState(true);
    ScrText->setFont(Platform::makeFont(QStringLiteral("Arial"), 13));
    ScrText->setFontColor(Platform::clWhite);
    connect(ScrText, &TScrollingText::clicked, this, &TFormPrincipale::ScrTextClick);
    ScrText->Loaded();

    // Only the top flag is set, so the logotypes keep their designed x; pnlBottomResize sets their
    // y.
    const Platform::Anchors topOnly {false, true, false, false};
    Image1 = new Platform::Image(pnlBottom);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setPicture(picture(":/pictures/logotipo.bmp"));
    Image1->setAccessibleName(QStringLiteral("Logotipo dell'Ordine"));
    Image1->move(129, 10);
    Platform::setAnchors(Image1, topOnly, DesignedBottomStrip.size());

    Image2 = new Platform::Image(pnlBottom);
    Image2->setObjectName(QStringLiteral("Image2"));
    Image2->setPicture(picture(":/pictures/produttore.gif"));
    Image2->setAccessibleName(QStringLiteral("Logotipo del produttore"));
    Image2->move(369, 10);
    Platform::setAnchors(Image2, topOnly, DesignedBottomStrip.size());

    // The middle band: the link columns around the slideshow.
    Panel3 = new Platform::Panel(pnlPrincipale);
    Panel3->setObjectName(QStringLiteral("Panel3"));
    Platform::setAlign(Panel3, Platform::Align::Client);

    const QFont linkFont = Platform::makeFont(QStringLiteral("Arial"), 12, Platform::FontStyle::Underline);
    // Builds one 4-pixel-bordered column of five underlined link labels, each 40 pixels high and
    // stacked from the top.
    auto makeColumn = [&](const char *name, Platform::Align side, const Link (&links)[5], Qt::Alignment textAlign) {
        auto *column = new Platform::Panel(Panel3);
        column->setObjectName(QString::fromLatin1(name));
        column->setBorderWidth(ColumnBorder);
        column->resize(DesignedClient.width() / 3, MiddleBandHeight);
        Platform::setAlign(column, side);
        for (const Link &link : links) {
            auto *label = new Platform::TextLabel(column);
            label->setObjectName(QString::fromLatin1(link.name));
            label->setCaption(QString::fromLatin1(link.caption));
            label->setFont(linkFont);
            label->setFontColor(Platform::clWhite);
            label->setAlignment(textAlign);
            label->setPlacement(Platform::TextLabel::Placement::Center);
            label->setWordWrap(true);
            label->setCursor(Qt::PointingHandCursor);
            label->setKind(Platform::TextLabel::Kind::Link);
            label->resize(column->width(), LinkHeight);
            Platform::setAlign(label, Platform::Align::Top);
            // Every link goes to the same handler, which is given the label itself; the label's
            // object name picks the page to load.
            connect(label, &Platform::TextLabel::clicked, this, [this, label] { CONSCOMMClick(label); });
        }
        return column;
    };
    // The left column's text is right-aligned and the right column's is left-aligned, so both hug
    // the slideshow between them.
    pnlLeft = makeColumn("pnlLeft", Platform::Align::Left, LeftLinks, Qt::AlignRight);
    PnlRight = makeColumn("PnlRight", Platform::Align::Right, RightLinks, Qt::AlignLeft);
    // findChild searches all descendants, so the labels inside the columns are found; a name that
    // has no label leaves its field null.
    auto link = [this](const char *name) { return findChild<Platform::TextLabel *>(QString::fromLatin1(name)); };
    CONSCOMM = link("CONSCOMM");
    NORMEDEO = link("NORMEDEO");
    NORME = link("NORME");
    ABILITATI818 = link("ABILITATI818");
    ABILITATI494 = link("ABILITATI494");
    TARIFFAL143 = link("TARIFFAL143");
    TARIFFAURB = link("TARIFFAURB");
    TARIFFA352 = link("TARIFFA352");
    DM4IV = link("DM4IV");
    POLIMETRICA = link("POLIMETRICA");

    Panel5 = new Platform::Panel(Panel3);
    Panel5->setObjectName(QStringLiteral("Panel5"));
    Platform::setAlign(Panel5, Platform::Align::Client);

    PS = new Platform::PictureShow(Panel5);
    PS->setObjectName(QStringLiteral("PS"));
    PS->setAccessibleName(QStringLiteral("Fotografie dell'Ordine"));
    PS->setStyle(Platform::SqueezeInFromLeft);
    PS->setStretch(true);
    PS->setColor(Platform::clNavyBackground);
    PS->setBgPicture(picture(":/pictures/logo.jpg"));
    PS->setBgMode(Platform::PictureShow::bmStretched);
    // Sits at the top of the centre panel with a third of the designed width; its height stays
    // 253.
    PS->resize(DesignedClient.width() / 3, MiddleBandHeight);
    Platform::setAlign(PS, Platform::Align::Top);

    FormCreate();
}

TFormPrincipale::~TFormPrincipale() = default;

void TFormPrincipale::FormCreate()
{
    // Moves this form into the main window's host panel as one of the stacked panes, which is why
    // the master must be created first.
    placeAsPaneIn(FormMaster->PnlMaster);
    const int w = Platform::screenSize().width();
    // The point size is chosen from the screen width, then turned into pixels, so the heading's
    // pixel size follows the screen.
    const int headingPixels = Platform::pointsToPixels(headingPointSize(w));
    QFont heading = lblIntestazione->font();
    heading.setPixelSize(headingPixels);
    lblIntestazione->setFont(heading);
    lblAlbo->setFont(heading);
    // Keeps the ticker 15 pixels in from each side: on a 1024-wide screen it is 994 wide.
    ScrText->resize(w - 2 * TickerMargin, ScrText->height());
    // Each column takes a third of the screen width, for example 341 pixels of 1024; the slideshow
    // panel gets what remains.
    pnlLeft->resize(w / 3, pnlLeft->height());
    PnlRight->resize(w / 3, PnlRight->height());
}

void TFormPrincipale::pnlBottomResize()
{
    const int strip = pnlBottom->height();
    // Measures from the strip's bottom edge, so the logotypes follow that edge however tall the
    // strip grows.
    Image1->move(Image1->x(), strip - LogoRise);
    // The second logotype copies the first's new y, so both stay on one row.
    Image2->move(Image2->x(), Image1->y());
    ScrText->move(ScrText->x(), strip - TickerRise);
}

void TFormPrincipale::CONSCOMMClick(QObject *sender)
{
    // With no sender, or when the page does not load, nothing changes: the slideshow keeps running
    // and the home pane stays in front.
    if (!sender || !LoadDocument(sender->objectName()))
        return;
    // A reader names the page by the link that opened it.
    if (const auto *link = qobject_cast<const Platform::TextLabel *>(sender))
        FormHTML->HTML->setAccessibleName(Platform::withoutMnemonic(link->caption()));
    // The slideshow stops while the page is in front; the "&Principale" button starts it again.
    TimerFoto->setEnabled(false);
    FormHTML->showInFront();
}

void TFormPrincipale::TimerFotoTimer()
{
    PS->stop();
    // Cycles 1, 2, 3, 4, 1 and so on: 0 becomes 1, 3 becomes 4, and 4 wraps back to 1.
    const qint32 n = FormMaster->NumFoto % 4 + 1;
    FormMaster->NumFoto = n;
    // The picture is found by name among FormFoto's images, for example "Image3" when n is 3.
    const QString name = QStringLiteral("Image%1").arg(n);
    const QList<Platform::Image *> pictures = FormFoto->findChildren<Platform::Image *>();
    for (const Platform::Image *image : pictures) {
        // The comparison ignores ASCII case. When no image matches, PS keeps its previous picture
        // and simply starts again.
        if (Platform::equalsIgnoringAsciiCase(image->objectName(), name)) {
            PS->setPicture(image->picture());
            break;
        }
    }
    PS->start();
}

void TFormPrincipale::ScrTextClick()
{
    // The desktop opener receives the producer's address; a handler installed through setHandler
    // sees this URL instead.
    Platform::DesktopOpener::open(QUrl(QString::fromLatin1(ProducerAddress)));
}
