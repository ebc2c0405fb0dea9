/*
 * Builds the document pane and handles clicks on its page links. The constructor lays out a panel
 * holding an HTML viewer, routes the viewer's hot-spot clicks to HTMLHotSpotClick, and places the
 * pane in the main window's master panel. A web link is resolved against the main window's memo
 * and the program folder, and the file goes to the desktop only if isUnchanged still confirms it.
 * LoadDocument fills the global pane's viewer from a named resource.
 */
#include "documents/VisHTML.h"

#include "controls/HtmlViewer.h"
#include "controls/Panel.h"
#include "documents/LocalDocuments.h"
#include "platform/AlignLayout.h"
#include "platform/DesktopOpener.h"
#include "platform/Resources.h"
#include "platform/Text.h"
#include "shell/Master.h"

#include <QTextBlock>
#include <QTextDocument>

TFormHTML *FormHTML = nullptr;

namespace {

// The lines of the main window's hidden memo: the local document list.
QStringList localDocumentList()
{
    QStringList lines;
    // Without the main window or its memo the list is empty, so every lookup finds nothing.
    if (!FormMaster || !FormMaster->Memo1)
        return lines;
    const QTextDocument *memo = FormMaster->Memo1->document();
    // Each text block of the memo is one line of the list.
    for (QTextBlock block = memo->begin(); block.isValid(); block = block.next())
        lines << block.text();
    return lines;
}

} // namespace

TFormHTML::TFormHTML(QWidget *parent)
    : Platform::Form(parent)
{
    setObjectName(QStringLiteral("FormHTML"));
    setWindowTitle(QStringLiteral("Visualizzatore documenti"));
    setColor(Platform::clNavyBackground);

    Panel1 = new Platform::Panel(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setBevels(Platform::Bevel::None, Platform::Bevel::None);
    Platform::setAlign(Panel1, Platform::Align::Client);

    HTML = new Platform::HtmlViewer(Panel1);
    HTML->setObjectName(QStringLiteral("HTML"));
    HTML->setDefBackground(Platform::clNavyBackground);
    HTML->setDefFontName(QStringLiteral("Times New Roman"));
    HTML->setDefPreFontName(QStringLiteral("Courier New"));
    HTML->setDefFontColor(Platform::clWhite);
    HTML->setDefHotSpotColor(Platform::clAqua);
    HTML->setDefVisitedLinkColor(Platform::clSilver);
    HTML->setNoSelect(true);
    HTML->setBorderStyle(Platform::HtmlViewer::BorderStyle::Focused);
    Platform::setAlign(HTML, Platform::Align::Client);
    setFrontControl(HTML);
    HTML->setOnHotSpotClick([this](QObject *sender, const QString &src, bool &handled) {
        HTMLHotSpotClick(sender, src, handled);
    });

    // Runs last, once the viewer exists, so the pane is placed fully built.
    FormCreate();
}

TFormHTML::~TFormHTML() = default;

void TFormHTML::FormCreate()
{
    if (FormMaster)
        placeAsPaneIn(FormMaster->PnlMaster);
}

void TFormHTML::HTMLHotSpotClick(QObject *, const QString &SRC, bool &Handled)
{
    // The name taken from the upper-cased link is upper-case too; the exact spelling tried first
    // in the folder is therefore the upper-case one.
    const QString upper = Platform::asciiUpper(SRC);
    if (!Documents::isWebLink(upper)) {
        // Handled false leaves every link that is not a web link to the viewer.
        Handled = false;
        return;
    }
    // The name is resolved once, and the desktop gets exactly the file that passed the
    // check, by its canonical path, provided it is still that file when handed over.
    if (const std::optional<Documents::CheckedDocument> checked = DocumentoValido(NomeDocumento(upper))) {
        if (m_beforeHandOver)
            m_beforeHandOver(checked->path);
        if (Documents::isUnchanged(*checked))
            Platform::DesktopOpener::open(Documents::fileUrl(checked->path));
    }
    // A web link counts as handled even when nothing opened, so it never goes on to a browser.
    Handled = true;
}

QString TFormHTML::NomeDocumento(const QString &Link) const
{
    return Documents::documentName(Link);
}

std::optional<Documents::CheckedDocument> TFormHTML::DocumentoValido(const QString &Name) const
{
    return Documents::findDocument(localDocumentList(), Documents::programFolder(), Name);
}

bool LoadDocument(const QString &resourceName)
{
    // Without the pane or its viewer nothing is looked up and false is returned.
    if (!FormHTML || !FormHTML->HTML)
        return false;
    std::optional<Platform::Resource> resource = Platform::Resource::find(u"HTML", resourceName);
    if (!resource)
        return false;
    const QByteArrayView bytes = resource->bytes();
    FormHTML->HTML->LoadFromBuffer(bytes.data(), bytes.size());
    // Released only after LoadFromBuffer has returned.
    resource->release();
    return true;
}
