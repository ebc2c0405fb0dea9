#include "controls/HtmlViewer.h"

#include "controls/LinkKind.h"
#include "platform/Accelerators.h"
#include "platform/Files.h"
#include "platform/Focus.h"
#include "platform/Fonts.h"
#include "platform/Screen.h"
#include "platform/Text.h"

#include <QAbstractTextDocumentLayout>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QUrl>

#include <utility>
#include <vector>

namespace Platform {

namespace {

// The picture shown as the page; a name with a scheme of its own, so no base address alters it.
const QUrl PictureResource(QStringLiteral("velmora-picture:page"));

// The target of the page's <base href=...>, or an empty string.
QString declaredBase(const QString &html)
{
    static const QRegularExpression base(
        QStringLiteral(R"re(<base\s[^>]*?\bhref\s*=\s*(?:"([^"]*)"|'([^']*)'|([^\s>]+)))re"),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = base.match(html);
    if (!match.hasMatch())
        return {};
    for (int i = 1; i <= 3; ++i) {
        if (match.capturedLength(i) > 0)
            return match.captured(i);
    }
    return {};
}

QImage missingPicture()
{
    QImage picture(16, 16, QImage::Format_ARGB32);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setPen(QColor(128, 128, 128));
    painter.drawRect(0, 0, 15, 15);
    return picture;
}

bool hasScheme(const QString &name)
{
    // One letter before the colon is a drive, not a scheme.
    static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]+:"));
    return scheme.match(name).hasMatch();
}

QString cssString(const QString &text)
{
    QString escaped = text;
    escaped.replace(u'\\', QStringLiteral("\\\\")).replace(u'"', QStringLiteral("\\\""));
    return u'"' + escaped + u'"';
}

} // namespace

HtmlViewer::HtmlViewer(QWidget *parent)
    : QTextEdit(parent)
{
    setReadOnly(true);
    setUndoRedoEnabled(false);
    setAcceptDrops(false);
    setCursorWidth(0);
    setTabChangesFocus(true);
    setLineWrapMode(QTextEdit::WidgetWidth);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setFocusPolicy(Qt::StrongFocus);
    // One pixel is kept for the frame whether or not it is drawn, so the page does
    // not move when the focus comes and goes.
    setFrameStyle(QFrame::Box | QFrame::Plain);
    setLineWidth(1);
    viewport()->setMouseTracking(true);
    setTakesTypedCharacters(this, false);
    document()->setUndoRedoEnabled(false);
    setNoSelect(m_noSelect);
    applyPalette();
    render();
}

HtmlViewer::~HtmlViewer() = default;

void HtmlViewer::LoadFromBuffer(const char *data, qsizetype size)
{
    const QByteArray copy = (data && size > 0) ? QByteArray(data, size) : QByteArray();
    loadPage(copy, QString());
}

void HtmlViewer::loadPage(const QByteArray &bytes, const QString &file)
{
    m_content = Content::Html;
    m_source = decodeAnsi(bytes);
    m_picture = QImage();
    m_currentFile = file;
    m_baseHref = declaredBase(m_source);
    render();
}

void HtmlViewer::showPicture(const QImage &picture, const QString &file)
{
    m_content = Content::Picture;
    m_source.clear();
    m_picture = picture;
    m_currentFile = file;
    m_baseHref.clear();
    render();
}

void HtmlViewer::render()
{
    QTextDocument *doc = document();
    const QFont body = makeFont(m_defFontName, pointsToPixels(m_defFontSize));
    setFont(body);
    doc->setDefaultFont(body);
    doc->setDefaultStyleSheet(QStringLiteral("pre { font-family: %1; }").arg(cssString(m_defPreFontName)));
    doc->setDocumentMargin(0);
    doc->setBaseUrl(m_currentFile.isEmpty() ? QUrl() : QUrl::fromLocalFile(m_currentFile));

    setHtml(m_content == Content::Html ? m_source : QString());
    // Every change after the import is one edit: the page is laid out again once, not
    // after each trimmed blank and recoloured link, which on a page of nested tables
    // took seconds.
    QTextCursor edit(doc);
    edit.beginEditBlock();
    if (m_content == Content::Html) {
        trimBlockEnds();
    } else {
        doc->addResource(QTextDocument::ImageResource, PictureResource, m_picture);
        QTextImageFormat image;
        image.setName(PictureResource.toString());
        image.setWidth(m_picture.width());
        image.setHeight(m_picture.height());
        edit.insertImage(image);
    }

    QTextFrameFormat root = doc->rootFrame()->frameFormat();
    root.setLeftMargin(m_marginWidth);
    root.setRightMargin(m_marginWidth);
    root.setTopMargin(m_marginHeight);
    root.setBottomMargin(m_marginHeight);
    doc->rootFrame()->setFrameFormat(root);
    recolourLinks();
    edit.endEditBlock();
    // Lays the whole page out now, so the scroll ranges are known before returning.
    doc->documentLayout()->documentSize();
    horizontalScrollBar()->setValue(0);
    verticalScrollBar()->setValue(0);
}

void HtmlViewer::trimBlockEnds()
{
    // The importer keeps the white space that follows a paragraph (a CR LF line end,
    // say) as a blank at the paragraph's end, which would move centred text off centre.
    // As in a browser, blanks ending a line are not shown; preformatted text keeps its own.
    std::vector<std::pair<int, int>> blanks; // position and length
    for (QTextBlock block = document()->begin(); block.isValid(); block = block.next()) {
        if (block.blockFormat().nonBreakableLines())
            continue;
        const QString text = block.text();
        qsizetype end = text.size();
        while (end > 0 && text.at(end - 1) == u' ')
            --end;
        if (end < text.size())
            blanks.emplace_back(block.position() + int(end), int(text.size() - end));
    }
    QTextCursor cursor(document());
    cursor.beginEditBlock();
    for (auto it = blanks.rbegin(); it != blanks.rend(); ++it) {
        cursor.setPosition(it->first);
        cursor.setPosition(it->first + it->second, QTextCursor::KeepAnchor);
        cursor.removeSelectedText();
    }
    cursor.endEditBlock();
}

void HtmlViewer::refresh()
{
    const int x = horizontalScrollBar()->value();
    const int y = verticalScrollBar()->value();
    render();
    horizontalScrollBar()->setValue(x);
    verticalScrollBar()->setValue(y);
}

void HtmlViewer::applyPalette()
{
    QPalette pal = palette();
    pal.setColor(QPalette::Base, toQColor(m_defBackground));
    pal.setColor(QPalette::Text, toQColor(m_defFontColor));
    pal.setColor(QPalette::Link, toQColor(m_defHotSpotColor));
    pal.setColor(QPalette::LinkVisited, toQColor(m_defVisitedLinkColor));
    setPalette(pal);
    viewport()->update();
    update();
}

void HtmlViewer::recolourLinks()
{
    struct Span
    {
        int start;
        int length;
        bool visited;
    };
    std::vector<Span> spans;
    for (QTextBlock block = document()->begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const QTextCharFormat format = fragment.charFormat();
            if (format.isAnchor() && !format.anchorHref().isEmpty())
                spans.push_back({fragment.position(), fragment.length(), isVisited(format.anchorHref())});
        }
    }
    const QColor link = toQColor(m_defHotSpotColor);
    const QColor visited = toQColor(m_defVisitedLinkColor);
    // One edit, so the page is laid out again once rather than once per link.
    QTextCursor cursor(document());
    cursor.beginEditBlock();
    for (const Span &span : spans) {
        cursor.setPosition(span.start);
        cursor.setPosition(span.start + span.length, QTextCursor::KeepAnchor);
        QTextCharFormat format;
        format.setForeground(span.visited ? visited : link);
        format.setFontUnderline(true);
        cursor.mergeCharFormat(format);
    }
    cursor.endEditBlock();
}

void HtmlViewer::followLink(const QString &target)
{
    if (target.startsWith(u'#')) {
        if (goToAnchor(QStringView(target).mid(1)))
            rememberVisited(visitedKey(target));
        return;
    }
    const qsizetype hash = target.indexOf(u'#');
    const QString name = hash < 0 ? target : target.left(hash);
    const QString anchor = hash < 0 ? QString() : target.mid(hash + 1);
    const LinkKind kind = linkKind(name);
    if (kind == LinkKind::Other)
        return;

    const QString path = resolveFile(name);
    if (!QFileInfo(path).isFile()) {
        reportError(tr("Impossibile trovare il file \"%1\".").arg(QDir::toNativeSeparators(path)));
        return;
    }
    // Read without blocking and within a bound, so that a FIFO or a streaming file
    // bearing a page's name cannot hang the view or fill the memory.
    const std::optional<QByteArray> bytes = readRegularFile(QFile::encodeName(path), MaxFileBytes);
    if (!bytes) {
        reportError(tr("Impossibile aprire il file \"%1\".").arg(QDir::toNativeSeparators(path)));
        return;
    }
    const QString key = visitedKey(target);
    if (kind == LinkKind::Page) {
        loadPage(*bytes, QFileInfo(path).absoluteFilePath());
        if (!anchor.isEmpty())
            goToAnchor(anchor);
    } else {
        const QImage picture = QImage::fromData(*bytes);
        if (picture.isNull()) {
            reportError(tr("Impossibile mostrare l'immagine \"%1\".").arg(QDir::toNativeSeparators(path)));
            return;
        }
        showPicture(picture, QFileInfo(path).absoluteFilePath());
    }
    rememberVisited(key);
}

bool HtmlViewer::goToAnchor(QStringView name)
{
    if (name.isEmpty())
        return false;
    QTextDocument *doc = document();
    for (QTextBlock block = doc->begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const QStringList names = fragment.charFormat().anchorNames();
            const bool found = std::any_of(names.begin(), names.end(),
                                           [name](const QString &anchor) { return equalsIgnoringAsciiCase(anchor, name); });
            if (!found)
                continue;
            doc->documentLayout()->documentSize();
            const QRectF blockRect = doc->documentLayout()->blockBoundingRect(block);
            const QTextLine line = block.layout()->lineForTextPosition(fragment.position() - block.position());
            const qreal top = blockRect.top() + (line.isValid() ? line.y() : 0);
            verticalScrollBar()->setValue(qRound(top));
            horizontalScrollBar()->setValue(0);
            return true;
        }
    }
    return false;
}

QString HtmlViewer::resolveFile(const QString &name) const
{
    if (name.startsWith(QStringLiteral("file:"), Qt::CaseInsensitive)) {
        const QString local = QUrl(name).toLocalFile();
        if (!local.isEmpty())
            return local;
    }
    if (QDir::isAbsolutePath(name))
        return name;
    if (!m_baseHref.isEmpty()) {
        const QUrl base = hasScheme(m_baseHref) ? QUrl(m_baseHref) : QUrl::fromLocalFile(m_baseHref);
        const QUrl resolved = base.resolved(QUrl(name));
        return resolved.isLocalFile() ? resolved.toLocalFile() : resolved.toString();
    }
    // A page from memory has no file of its own, so its names are taken from the current folder.
    const QDir folder = m_currentFile.isEmpty() ? QDir::current() : QFileInfo(m_currentFile).dir();
    return QDir::cleanPath(folder.absoluteFilePath(name));
}

QVariant HtmlViewer::loadResource(int type, const QUrl &name)
{
    // Files a page refers to (pictures, style sheets) are found by the same rules as
    // linked files, and read the same way. What is refused still gets an empty
    // answer, so the document does not go on to open the name itself.
    const QString path = resolveFile(name.isLocalFile() ? name.toLocalFile() : name.toString());
    const QByteArray bytes = readRegularFile(QFile::encodeName(path), MaxFileBytes).value_or(QByteArray());
    if (type == QTextDocument::StyleSheetResource)
        return decodeAnsi(bytes);
    if (type != QTextDocument::ImageResource)
        return bytes;
    // A picture that cannot be shown is drawn as a small empty frame; a null picture
    // would make the document try the name as a file again.
    QImage picture = QImage::fromData(bytes);
    if (picture.isNull())
        picture = missingPicture();
    return picture;
}

QString HtmlViewer::visitedKey(const QString &href) const
{
    if (href.startsWith(u'#'))
        return m_currentFile + href;
    const qsizetype hash = href.indexOf(u'#');
    if (hash < 0)
        return resolveFile(href);
    return resolveFile(href.left(hash)) + href.mid(hash);
}

bool HtmlViewer::isVisited(const QString &href) const
{
    const QString key = visitedKey(href);
    return std::any_of(m_visited.begin(), m_visited.end(),
                       [&key](const QString &visited) { return equalsIgnoringAsciiCase(visited, key); });
}

void HtmlViewer::rememberVisited(const QString &key)
{
    m_visited.removeIf([&key](const QString &visited) { return equalsIgnoringAsciiCase(visited, key); });
    m_visited.append(key);
    while (m_visited.size() > m_visitedMaxCount)
        m_visited.removeFirst();
    recolourLinks();
}

void HtmlViewer::reportError(const QString &message)
{
    if (m_errorReporter) {
        m_errorReporter(message);
        return;
    }
    QMessageBox::critical(window(), QGuiApplication::applicationDisplayName(), message);
}

void HtmlViewer::setDefBackground(ColorValue color)
{
    m_defBackground = color;
    applyPalette();
}

void HtmlViewer::setDefFontName(const QString &name)
{
    if (name == m_defFontName)
        return;
    m_defFontName = name;
    refresh();
}

void HtmlViewer::setDefPreFontName(const QString &name)
{
    if (name == m_defPreFontName)
        return;
    m_defPreFontName = name;
    refresh();
}

void HtmlViewer::setDefFontSize(int points)
{
    if (points == m_defFontSize || points <= 0)
        return;
    m_defFontSize = points;
    refresh();
}

void HtmlViewer::setDefFontColor(ColorValue color)
{
    m_defFontColor = color;
    applyPalette();
}

void HtmlViewer::setDefHotSpotColor(ColorValue color)
{
    m_defHotSpotColor = color;
    applyPalette();
    recolourLinks();
}

void HtmlViewer::setDefVisitedLinkColor(ColorValue color)
{
    m_defVisitedLinkColor = color;
    applyPalette();
    recolourLinks();
}

void HtmlViewer::setVisitedMaxCount(int count)
{
    m_visitedMaxCount = std::max(0, count);
    while (m_visited.size() > m_visitedMaxCount)
        m_visited.removeFirst();
    recolourLinks();
}

void HtmlViewer::setNoSelect(bool noSelect)
{
    m_noSelect = noSelect;
    setTextInteractionFlags(noSelect ? Qt::NoTextInteraction : Qt::TextSelectableByMouse);
    if (noSelect) {
        QTextCursor cursor = textCursor();
        cursor.clearSelection();
        setTextCursor(cursor);
    }
    viewport()->setCursor(Qt::ArrowCursor);
}

void HtmlViewer::setBorderStyle(BorderStyle style)
{
    m_borderStyle = style;
    update();
}

void HtmlViewer::setMargins(int width, int height)
{
    if (width == m_marginWidth && height == m_marginHeight)
        return;
    m_marginWidth = std::max(0, width);
    m_marginHeight = std::max(0, height);
    refresh();
}

bool HtmlViewer::event(QEvent *event)
{
    // The scroll area's own paint event only draws the frame and the corner
    // between the scroll bars; both are drawn here instead.
    if (event->type() == QEvent::Paint) {
        paintFrame();
        return true;
    }
    return QTextEdit::event(event);
}

void HtmlViewer::paintFrame()
{
    QPainter painter(this);
    const bool framed = m_borderStyle == BorderStyle::Single || (m_borderStyle == BorderStyle::Focused && isFocusedControl(this));
    painter.setPen(toQColor(framed ? clWindowText : m_defBackground));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    const QScrollBar *horizontal = horizontalScrollBar();
    const QScrollBar *vertical = verticalScrollBar();
    if (horizontal->isVisible() && vertical->isVisible())
        painter.fillRect(QRect(vertical->x(), horizontal->y(), vertical->width(), horizontal->height()), toQColor(clBtnFace));
}

void HtmlViewer::keyPressEvent(QKeyEvent *event)
{
    if (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) {
        event->ignore();
        return;
    }
    QScrollBar *vertical = verticalScrollBar();
    QScrollBar *horizontal = horizontalScrollBar();
    switch (event->key()) {
    case Qt::Key_Up:
        vertical->triggerAction(QAbstractSlider::SliderSingleStepSub);
        break;
    case Qt::Key_Down:
        vertical->triggerAction(QAbstractSlider::SliderSingleStepAdd);
        break;
    case Qt::Key_PageUp:
        vertical->triggerAction(QAbstractSlider::SliderPageStepSub);
        break;
    case Qt::Key_PageDown:
        vertical->triggerAction(QAbstractSlider::SliderPageStepAdd);
        break;
    case Qt::Key_Home:
        vertical->triggerAction(QAbstractSlider::SliderToMinimum);
        break;
    case Qt::Key_End:
        vertical->triggerAction(QAbstractSlider::SliderToMaximum);
        break;
    case Qt::Key_Left:
        horizontal->triggerAction(QAbstractSlider::SliderSingleStepSub);
        break;
    case Qt::Key_Right:
        horizontal->triggerAction(QAbstractSlider::SliderSingleStepAdd);
        break;
    default:
        event->ignore();
        return;
    }
    event->accept();
}

void HtmlViewer::mousePressEvent(QMouseEvent *event)
{
    setFocus(Qt::MouseFocusReason);
    if (event->button() == Qt::LeftButton)
        m_pressedInside = true;
    if (!m_noSelect)
        QTextEdit::mousePressEvent(event);
    else
        event->accept();
}

void HtmlViewer::mouseDoubleClickEvent(QMouseEvent *event)
{
    // The first click of a double click has already followed its link; the second
    // press starts no click of its own, so the link is followed once.
    setFocus(Qt::MouseFocusReason);
    if (!m_noSelect)
        QTextEdit::mouseDoubleClickEvent(event);
    else
        event->accept();
}

void HtmlViewer::mouseMoveEvent(QMouseEvent *event)
{
    const bool overLink = !anchorAt(event->position().toPoint()).isEmpty();
    viewport()->setCursor(overLink ? Qt::PointingHandCursor : Qt::ArrowCursor);
    if (!m_noSelect)
        QTextEdit::mouseMoveEvent(event);
    else
        event->accept();
}

void HtmlViewer::mouseReleaseEvent(QMouseEvent *event)
{
    if (!m_noSelect)
        QTextEdit::mouseReleaseEvent(event);
    else
        event->accept();
    if (event->button() != Qt::LeftButton || !std::exchange(m_pressedInside, false))
        return;
    // With selection allowed, a release that ends a selection is no click.
    if (!m_noSelect && textCursor().hasSelection())
        return;
    // A release outside the view is no click, even where the page goes on beyond
    // the view's edge under the pointer.
    const QPoint at = event->position().toPoint();
    if (!viewport()->rect().contains(at))
        return;
    const QString href = anchorAt(at);
    if (!href.isEmpty())
        activateLink(href);
}

void HtmlViewer::activateLink(const QString &href)
{
    bool handled = false;
    if (m_onHotSpotClick)
        m_onHotSpotClick(this, href, handled);
    if (!handled)
        followLink(href);
}

void HtmlViewer::wheelEvent(QWheelEvent *event)
{
    // Scrolls only: the text edit would zoom with Ctrl held.
    QAbstractScrollArea::wheelEvent(event);
}

void HtmlViewer::contextMenuEvent(QContextMenuEvent *event)
{
    event->ignore();
}

void HtmlViewer::focusInEvent(QFocusEvent *event)
{
    QTextEdit::focusInEvent(event);
    update();
}

void HtmlViewer::focusOutEvent(QFocusEvent *event)
{
    QTextEdit::focusOutEvent(event);
    update();
}

} // namespace Platform
