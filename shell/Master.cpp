#include "shell/Master.h"

#include "controls/Panel.h"
#include "controls/SpeedButton.h"
#include "controls/StringGrid.h"
#include "platform/Accelerators.h"
#include "platform/AlignLayout.h"
#include "platform/Focus.h"
#include "platform/Fonts.h"
#include "platform/Screen.h"
#include "platform/Timer.h"
#include "register/Albo.h"
#include "register/Dettagli.h"
#include "shell/Edition.h"
#include "shell/Principale.h"

#include <QApplication>
#include <QScreen>
#include <QShowEvent>

TFormMaster *FormMaster = nullptr;

namespace {

constexpr QSize DesignedClient(647, 488);
constexpr int NavBarHeight = 33;
constexpr QRect ButtonStrip(173, 3, 302, 25);
constexpr int ButtonWidth = 75;
constexpr int ButtonHeight = 25;

struct NavButton
{
    const char *name;
    const char *caption;
    const char *hint;
};

constexpr NavButton NavButtons[] = {
    {"spbtnPrincipale", "&Principale", "Schermata principale"},
    {"spbtnAlbo", "&Albo", "Albo degli architetti"},
    {"spbtnDettagli", "&Dettagli", "Dettagli nominativo selezionato"},
    {"spbtnUscita", "&Uscita", nullptr},
};

} // namespace

std::array<int, 6> registerColumnWidths(int w)
{
    return {w / 25, w / 5, w / 4, w / 8, w / 8, w / 8};
}

TFormMaster::TFormMaster(QWidget *parent)
    : Platform::Form(parent, Qt::Window | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("FormMaster"));
    setColor(Platform::clNavyBackground);
    setFont(Platform::makeFont(QStringLiteral("Arial"), 13));
    resize(DesignedClient);

    Panel1 = new Platform::Panel(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setBevels(Platform::Bevel::Raised, Platform::Bevel::Lowered);
    Panel1->resize(DesignedClient.width(), NavBarHeight);
    Platform::setAlign(Panel1, Platform::Align::Top);

    pnlBottoni = new Platform::Panel(Panel1);
    pnlBottoni->setObjectName(QStringLiteral("pnlBottoni"));
    pnlBottoni->setGeometry(ButtonStrip);
    Platform::setAnchors(pnlBottoni, Platform::Anchors::none(), Panel1->size());

    const QFont buttonFont = Platform::makeFont(QStringLiteral("Arial"), 13, Platform::FontStyle::Bold);
    Platform::SpeedButton **buttons[] = {&spbtnPrincipale, &spbtnAlbo, &spbtnDettagli, &spbtnUscita};
    for (int i = 0; i < 4; ++i) {
        auto *button = new Platform::SpeedButton(pnlBottoni);
        button->setObjectName(QString::fromLatin1(NavButtons[i].name));
        button->setCaption(QString::fromLatin1(NavButtons[i].caption));
        button->setFont(buttonFont);
        button->setFontColor(Platform::clWhite);
        if (NavButtons[i].hint)
            button->setHint(QString::fromLatin1(NavButtons[i].hint), true);
        button->setGeometry(i * ButtonWidth, 0, ButtonWidth, ButtonHeight);
        *buttons[i] = button;
    }
    connect(spbtnPrincipale, &QAbstractButton::clicked, this, &TFormMaster::spbtnPrincipaleClick);
    connect(spbtnAlbo, &QAbstractButton::clicked, this, &TFormMaster::spbtnAlboClick);
    connect(spbtnDettagli, &QAbstractButton::clicked, this, &TFormMaster::spbtnDettagliClick);
    connect(spbtnUscita, &QAbstractButton::clicked, this, &TFormMaster::spbtnUscitaClick);

    PnlMaster = new Platform::Panel(this);
    PnlMaster->setObjectName(QStringLiteral("PnlMaster"));
    Platform::setAlign(PnlMaster, Platform::Align::Client);

    Memo1 = new QPlainTextEdit(PnlMaster);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setReadOnly(true);
    Memo1->setFocusPolicy(Qt::NoFocus);
    // Each line names a file in "Documenti" and its exact size in bytes.
    Memo1->setPlainText(Edition::localDocumentList().join(u'\n'));
    Memo1->hide();

    // The window itself takes no typed characters: with no control focused, as on
    // the home and details panes, plain letters act as accelerators.
    Platform::setTakesTypedCharacters(this, false);
    auto *accelerators = new Platform::Accelerators(this); // owned by the window
    Platform::repaintFocusChanges(this);
    // Alt+R and Alt+C act on the register pane's search bar; while another pane
    // covers it they first bring it to the front, as "&Albo" does.
    accelerators->setBeforeTrigger([this](QWidget *target) {
        if (FormAlbo && FormAlbo->isAncestorOf(target) && paneInFront() != FormAlbo)
            spbtnAlboClick();
    });

    connect(qApp, &QGuiApplication::primaryScreenChanged, this, [this](QScreen *screen) {
        followScreen(screen);
        coverScreen();
    });
    followScreen(QGuiApplication::primaryScreen());

    FormCreate();
}

TFormMaster::~TFormMaster() = default;

void TFormMaster::followScreen(QScreen *screen)
{
    disconnect(m_screenGeometry);
    if (screen)
        m_screenGeometry = connect(screen, &QScreen::geometryChanged, this, &TFormMaster::coverScreen);
}

void TFormMaster::showCoveringScreen()
{
    coverScreen();
    // A compositor sizes a maximized window to the area its panels leave, and a
    // larger buffer breaks the protocol; the full-screen state covers the panels.
    if (Platform::compositorPlacesWindows())
        showFullScreen();
    else
        showMaximized();
}

void TFormMaster::coverScreen()
{
    const QRect screen = Platform::screenGeometry();
    if (screen.isEmpty() || Platform::compositorPlacesWindows())
        return;
    // Without a window manager nothing else sizes the window, and a smaller screen
    // needs the old minimum lowered before the window can shrink to it.
    setMinimumSize(screen.size());
    setGeometry(screen);
}

QWidget *TFormMaster::paneInFront() const
{
    const QObjectList &children = PnlMaster->children();
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        auto *pane = qobject_cast<Platform::Form *>(*it);
        if (pane && pane->isVisible())
            return pane;
    }
    return nullptr;
}

bool TFormMaster::focusNextPrevChild(bool next)
{
    QWidget *from = focusWidget() ? focusWidget() : this;
    if (QWidget *to = Platform::nextTabControlWithin(paneInFront(), from, next))
        to->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
}

void TFormMaster::FormCreate()
{
    NumFoto = 0;
}

void TFormMaster::showEvent(QShowEvent *event)
{
    Platform::Form::showEvent(event);
    if (event->spontaneous())
        return;
    FormShow();
    // The window takes the keyboard itself: without a window manager nobody else
    // would hand it over, and plain-letter accelerators need it from the first key.
    activateWindow();
}

void TFormMaster::resizeEvent(QResizeEvent *event)
{
    Platform::Form::resizeEvent(event);
    FormResize();
}

void TFormMaster::FormShow()
{
    FormPrincipale->TimerFoto->setEnabled(true);
    FormPrincipale->showInFront();
}

void TFormMaster::FormResize()
{
    const int w = width();
    const std::array<int, 6> widths = registerColumnWidths(w);
    for (int col = 0; col < int(widths.size()); ++col)
        FormAlbo->GrigliaDati->setColWidth(col, widths[size_t(col)]);
    // Where a compositor sizes the window, a minimum of its own could contradict the
    // size the compositor configured.
    if (Platform::compositorPlacesWindows())
        return;
    const QRect screen = Platform::screenGeometry();
    if (minimumSize() != screen.size())
        setMinimumSize(screen.size());
    if (pos() != screen.topLeft())
        move(screen.topLeft());
    // A raised minimum re-applies the size at once; while the window is being shown
    // Qt delivers no resize event for that, so follow the new width here.
    if (width() != w)
        FormResize();
}

void TFormMaster::spbtnPrincipaleClick()
{
    FormPrincipale->TimerFoto->setEnabled(true);
    FormPrincipale->showInFront();
}

void TFormMaster::spbtnAlboClick()
{
    FormPrincipale->TimerFoto->setEnabled(false);
    FormAlbo->showInFront();
    FormAlbo->GrigliaDati->setFocus(Qt::OtherFocusReason);
}

void TFormMaster::spbtnDettagliClick()
{
    FormPrincipale->TimerFoto->setEnabled(false);
    FormDettagli->MostraDettagli();
    FormDettagli->showInFront();
}

void TFormMaster::spbtnUscitaClick()
{
    // Posted, so the click finishes before the message loop ends.
    QMetaObject::invokeMethod(qApp, [] { QCoreApplication::exit(0); }, Qt::QueuedConnection);
}
