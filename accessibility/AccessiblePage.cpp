/*
 * Exposes an HtmlViewer to screen readers as read-only multi-line text whose hyperlinks are its
 * children. Links are collected from the document's anchor fragments into a list rebuilt lazily
 * whenever a shared change counter, bumped on every contentsChanged, differs from the value the
 * list was built at. Each link object keeps the same counter and its value at creation, so it
 * turns invalid on the first change. The page's parallel list of registry ids lets each object be
 * reused or deleted. Text, offsets and rectangles are read from the document and its cursors on
 * each call.
 */
#include "accessibility/AccessiblePage.h"

#include "accessibility/Accessibility.h"
#include "controls/HtmlViewer.h"

#include <QPointer>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocument>

namespace Platform {

namespace {

// One link of a page, valid while the page is the one it was made for.
class AccessibleLink final : public QAccessibleInterface, public QAccessibleActionInterface
{
public:
    // m_madeAt reads the counter through m_changes, which works because m_changes is declared, and
    // so initialised, before it.
    AccessibleLink(HtmlViewer *viewer, AccessiblePage::Link link, std::shared_ptr<int> changes)
        : m_viewer(viewer)
        , m_link(std::move(link))
        , m_changes(std::move(changes))
        , m_madeAt(*m_changes)
    {
    }

    bool isValid() const override { return m_viewer && *m_changes == m_madeAt; }
    QObject *object() const override { return nullptr; }
    QWindow *window() const override { return m_viewer ? m_viewer->window()->windowHandle() : nullptr; }
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }
    QAccessibleInterface *parent() const override { return QAccessible::queryAccessibleInterface(m_viewer.data()); }
    QAccessibleInterface *child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }

    QString text(QAccessible::Text type) const override
    {
        if (!isValid())
            return {};
        if (type == QAccessible::Name) {
            // The link's span of plain text with its whitespace simplified, so "  Read  more "
            // becomes "Read more". A span that is empty after that, such as a whitespace-only
            // anchor, is named by its href.
            const QString words = m_viewer->document()->toPlainText().mid(m_link.start, m_link.length).simplified();
            return words.isEmpty() ? m_link.href : words;
        }
        if (type == QAccessible::Description)
            return m_link.href;
        return {};
    }
    void setText(QAccessible::Text, const QString &) override {}

    QRect rect() const override
    {
        if (!isValid())
            return {};
        // The union of the caret rectangles at the link's start and end, in viewport coordinates,
        // mapped to the screen. A link that wraps spans both lines.
        QTextCursor cursor(m_viewer->document());
        cursor.setPosition(m_link.start);
        QRect area = m_viewer->cursorRect(cursor);
        cursor.setPosition(m_link.start + m_link.length);
        area = area.united(m_viewer->cursorRect(cursor));
        return QRect(m_viewer->viewport()->mapToGlobal(area.topLeft()), area.size());
    }

    QAccessible::Role role() const override { return QAccessible::Link; }

    QAccessible::State state() const override
    {
        QAccessible::State state;
        // A stale link, or one in a hidden viewer, reports invisible and nothing else.
        if (!isValid() || !m_viewer->isVisible()) {
            state.invisible = true;
            return state;
        }
        const QRect shown(m_viewer->viewport()->mapToGlobal(QPoint(0, 0)), m_viewer->viewport()->size());
        // Off screen when the viewer is covered or the link lies outside the visible viewport, for
        // example when it is scrolled away.
        state.offscreen = !isShowing(m_viewer) || !shown.intersects(rect());
        state.linked = true;
        // traversed comes from the viewer's record of visited hrefs.
        state.traversed = m_viewer->isVisited(m_link.href);
        return state;
    }

    void *interface_cast(QAccessible::InterfaceType type) override
    {
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface *>(this) : nullptr;
    }

    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString &name) override
    {
        // A stale link from an earlier page does nothing when pressed.
        if (name == pressAction() && isValid())
            m_viewer->activateLink(m_link.href);
    }
    QStringList keyBindingsForAction(const QString &) const override { return {}; }

private:
    QPointer<HtmlViewer> m_viewer;
    const AccessiblePage::Link m_link;
    const std::shared_ptr<int> m_changes;
    const int m_madeAt;
};

} // namespace

// The role is EditableText but state marks it read-only. The lambda captures the shared counter by
// value, keeping it alive, and the connection ends with the viewer.
AccessiblePage::AccessiblePage(HtmlViewer *viewer)
    : QAccessibleWidget(viewer, QAccessible::EditableText)
{
    // Any change of the page, a new page or recoloured links, ends the links' objects.
    QObject::connect(viewer->document(), &QTextDocument::contentsChanged, viewer, [changes = m_changes] { ++*changes; });
}

AccessiblePage::~AccessiblePage()
{
    // Link objects live in Qt's registry and are deleted there by id.
    releaseLinks();
}

HtmlViewer *AccessiblePage::viewer() const
{
    return static_cast<HtmlViewer *>(widget());
}

std::vector<AccessiblePage::Link> AccessiblePage::linksOf(const HtmlViewer *viewer)
{
    std::vector<Link> links;
    const QTextDocument *page = viewer->document();
    // Walks every fragment in document order, skipping anchors without an href.
    for (QTextBlock block = page->begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const QTextCharFormat format = fragment.charFormat();
            if (!format.isAnchor() || format.anchorHref().isEmpty())
                continue;
            // Neighbouring fragments with the same href, split by a format change such as bold
            // text inside a link, merge into one link. Fragments at 10 (length 4) and 14 (length
            // 3) become one link at 10 of length 7. Repeats of an href that are not adjacent stay
            // separate.
            if (!links.empty() && links.back().href == format.anchorHref()
                && links.back().start + links.back().length == fragment.position())
                links.back().length += fragment.length();
            else
                links.push_back({fragment.position(), fragment.length(), format.anchorHref()});
        }
    }
    return links;
}

void AccessiblePage::refreshLinks() const
{
    // No work while the list was built at the current counter value.
    if (m_linksAt == *m_changes)
        return;
    releaseLinks();
    m_links = linksOf(viewer());
    // Id 0 marks a link whose object has not been made yet.
    m_linkIds.assign(m_links.size(), 0);
    m_linksAt = *m_changes;
}

void AccessiblePage::releaseLinks() const
{
    // Only made objects are deleted. m_linksAt of -1 then forces the next query to rebuild the
    // list.
    for (const QAccessible::Id id : m_linkIds) {
        if (id != 0)
            QAccessible::deleteAccessibleInterface(id);
    }
    m_linkIds.clear();
    m_links.clear();
    m_linksAt = -1;
}

void *AccessiblePage::interface_cast(QAccessible::InterfaceType type)
{
    if (type == QAccessible::TextInterface)
        return static_cast<QAccessibleTextInterface *>(this);
    return QAccessibleWidget::interface_cast(type);
}

QAccessible::State AccessiblePage::state() const
{
    QAccessible::State state = withShowing(QAccessibleWidget::state(), widget());
    state.readOnly = true;
    state.multiLine = true;
    state.editable = false;
    return state;
}

int AccessiblePage::childCount() const
{
    // The list is refreshed first, so the count matches the page as it is now.
    refreshLinks();
    return int(m_links.size());
}

QAccessibleInterface *AccessiblePage::child(int index) const
{
    refreshLinks();
    if (index < 0 || index >= int(m_links.size()))
        return nullptr;
    // A reference into the id list, so a new registration is stored in place. A cached object is
    // reused while the registry still holds it.
    QAccessible::Id &id = m_linkIds[size_t(index)];
    if (id != 0) {
        if (QAccessibleInterface *link = QAccessible::accessibleInterface(id))
            return link;
    }
    auto *link = new AccessibleLink(viewer(), m_links[size_t(index)], m_changes);
    id = QAccessible::registerAccessibleInterface(link); // the registry owns it
    return link;
}

int AccessiblePage::indexOfChild(const QAccessibleInterface *child) const
{
    refreshLinks();
    for (size_t i = 0; i < m_linkIds.size(); ++i) {
        // Compared by registered interface, so a link object from before the last refresh is no
        // longer found and gives -1.
        if (m_linkIds[i] != 0 && QAccessible::accessibleInterface(m_linkIds[i]) == child)
            return int(i);
    }
    return -1;
}

QAccessibleInterface *AccessiblePage::childAt(int x, int y) const
{
    // Makes link objects for every link in order and returns the first whose screen rect contains
    // the point.
    const int count = childCount();
    for (int i = 0; i < count; ++i) {
        QAccessibleInterface *link = child(i);
        if (link->rect().contains(x, y))
            return link;
    }
    return nullptr;
}

void AccessiblePage::selection(int selectionIndex, int *startOffset, int *endOffset) const
{
    const QTextCursor cursor = viewer()->textCursor();
    // Only selection 0 exists; any other index gives 0 and 0.
    const bool has = selectionIndex == 0 && cursor.hasSelection();
    *startOffset = has ? cursor.selectionStart() : 0;
    *endOffset = has ? cursor.selectionEnd() : 0;
}

int AccessiblePage::selectionCount() const
{
    return viewer()->textCursor().hasSelection() ? 1 : 0;
}

int AccessiblePage::cursorPosition() const
{
    return viewer()->textCursor().position();
}

QString AccessiblePage::text(int startOffset, int endOffset) const
{
    // A reversed range gives empty text, and mid keeps a range past the end within the text.
    if (endOffset < startOffset)
        return {};
    return viewer()->document()->toPlainText().mid(startOffset, endOffset - startOffset);
}

int AccessiblePage::characterCount() const
{
    return viewer()->document()->characterCount() - 1; // less the closing paragraph separator
}

QRect AccessiblePage::characterRect(int offset) const
{
    QTextCursor cursor(viewer()->document());
    // The offset is clamped to 0..characterCount. The width is the distance to the next caret on
    // the same line, at least 1. It is 1 when the next character wraps to another line or there is
    // none: a caret at x 40 with the next at x 47 gives width 7.
    cursor.setPosition(std::clamp(offset, 0, characterCount()));
    const QRect caret = viewer()->cursorRect(cursor);
    cursor.movePosition(QTextCursor::NextCharacter);
    const QRect next = viewer()->cursorRect(cursor);
    const int width = next.top() == caret.top() ? std::max(1, next.left() - caret.left()) : 1;
    return QRect(viewer()->viewport()->mapToGlobal(caret.topLeft()), QSize(width, caret.height()));
}

int AccessiblePage::offsetAtPoint(const QPoint &point) const
{
    // The screen point is mapped into the viewport, and the viewer picks the nearest cursor
    // position.
    return viewer()->cursorForPosition(viewer()->viewport()->mapFromGlobal(point)).position();
}

void AccessiblePage::scrollToSubstring(int startIndex, int)
{
    QTextCursor cursor(viewer()->document());
    cursor.setPosition(std::clamp(startIndex, 0, characterCount()));
    // The caret's top is relative to the viewport, so adding it to the scroll value brings the
    // start to the top edge. The scroll bar keeps the value within its range, and the end index is
    // ignored.
    const QRect target = viewer()->cursorRect(cursor);
    QScrollBar *vertical = viewer()->verticalScrollBar();
    vertical->setValue(vertical->value() + target.top());
}

QString AccessiblePage::attributes(int offset, int *startOffset, int *endOffset) const
{
    *startOffset = offset;
    *endOffset = offset;
    // No attributes are reported, only an empty run at the offset.
    return {};
}

} // namespace Platform
