#pragma once

#include <QAccessibleWidget>

#include <memory>
#include <vector>

namespace Platform {

class HtmlViewer;

// The page view as a reader sees it: read-only text, named by its accessible name,
// whose children are the page's links, each of role link with a press action that
// acts as a click on it. Link objects belong to one page: when the page or its
// link colours change they are released and made again when asked for.
class AccessiblePage final : public QAccessibleWidget, public QAccessibleTextInterface
{
public:
    explicit AccessiblePage(HtmlViewer *viewer);
    ~AccessiblePage() override;

    // A link of the page: where its text lies in the page's text, and its target.
    struct Link
    {
        int start = 0;
        int length = 0;
        QString href;
    };
    // The page's links in reading order; adjacent pieces of text with one target are one link.
    static std::vector<Link> linksOf(const HtmlViewer *viewer);

    void *interface_cast(QAccessible::InterfaceType type) override;
    QAccessible::State state() const override;
    int childCount() const override;
    QAccessibleInterface *child(int index) const override;
    int indexOfChild(const QAccessibleInterface *child) const override;
    QAccessibleInterface *childAt(int x, int y) const override;

    void selection(int selectionIndex, int *startOffset, int *endOffset) const override;
    int selectionCount() const override;
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    int cursorPosition() const override;
    void setCursorPosition(int) override {}
    QString text(int startOffset, int endOffset) const override;
    using QAccessibleWidget::text;
    int characterCount() const override;
    QRect characterRect(int offset) const override;
    int offsetAtPoint(const QPoint &point) const override;
    void scrollToSubstring(int startIndex, int endIndex) override;
    QString attributes(int offset, int *startOffset, int *endOffset) const override;

private:
    HtmlViewer *viewer() const;
    // Makes the link list current for the page as it is now.
    void refreshLinks() const;
    void releaseLinks() const;

    // Counts the page's changes; shared with the connection that counts them.
    std::shared_ptr<int> m_changes = std::make_shared<int>(0);
    mutable int m_linksAt = -1; // the count the links were listed at
    mutable std::vector<Link> m_links;
    mutable std::vector<QAccessible::Id> m_linkIds; // 0 until a reader asks for that link
};

} // namespace Platform
