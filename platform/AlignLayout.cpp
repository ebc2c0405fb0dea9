/*
 * Places a widget's children in passes. Edge-aligned children cut strips off a shrinking client
 * rectangle, and free children then move by their anchor rules from the last parent size they were
 * placed in. Each Entry owns its layout item and holds the child's alignment, its anchor rule and
 * that last size. alignLayoutOf makes the layout on first use, and setAlign and setAnchors
 * register a child with it. Sizes come from the children themselves, since the layout reports zero
 * hints.
 */
#include "platform/AlignLayout.h"

#include <QWidget>

namespace Platform {

AlignLayout::AlignLayout(QWidget *parent)
    : QLayout(parent)
{
    setContentsMargins(0, 0, 0, 0);
    setSpacing(0);
    // With no constraint, the layout never sets its widget's minimum or maximum size from its own
    // hints.
    setSizeConstraint(QLayout::SetNoConstraint);
}

AlignLayout::~AlignLayout() = default;

void AlignLayout::addAligned(QWidget *child, Align align)
{
    addChildWidget(child);
    Entry entry;
    entry.item = std::make_unique<QWidgetItem>(child);
    entry.align = align;
    m_entries.push_back(std::move(entry));
    invalidate();
}

void AlignLayout::addAligned(QWidget *child, Align align, Anchors anchors, QSize designParent)
{
    addAligned(child, align);
    // The child's geometry is read at this call, so it must already stand at its designed size.
    m_entries.back().rule = AnchorRule {anchors, child->geometry(), designParent};
}

void AlignLayout::addAnchored(QWidget *child, Anchors anchors, QSize designParent)
{
    addChildWidget(child);
    Entry entry;
    entry.item = std::make_unique<QWidgetItem>(child);
    entry.align = Align::None;
    entry.rule = AnchorRule {anchors, child->geometry(), designParent};
    // lastParent starts at the designed size. The first setGeometry with a different size
    // therefore moves the child from its designed place, while one with the same size leaves it
    // alone.
    entry.lastParent = designParent;
    m_entries.push_back(std::move(entry));
    invalidate();
}

// An item added through QLayout gets the Entry defaults, Client alignment and an empty rule, and
// the layout is not invalidated here.
void AlignLayout::addItem(QLayoutItem *item)
{
    Entry entry;
    entry.item.reset(item);
    m_entries.push_back(std::move(entry));
}

QLayoutItem *AlignLayout::itemAt(int index) const
{
    return index >= 0 && size_t(index) < m_entries.size() ? m_entries[size_t(index)].item.get() : nullptr;
}

QLayoutItem *AlignLayout::takeAt(int index)
{
    if (index < 0 || size_t(index) >= m_entries.size())
        return nullptr;
    // release hands ownership of the item to the caller, as takeAt requires.
    QLayoutItem *item = m_entries[size_t(index)].item.release();
    m_entries.erase(m_entries.begin() + index);
    return item;
}

int AlignLayout::count() const
{
    return int(m_entries.size());
}

QSize AlignLayout::sizeHint() const
{
    return {0, 0};
}

QSize AlignLayout::minimumSize() const
{
    return {0, 0};
}

void AlignLayout::setGeometry(const QRect &rect)
{
    QLayout::setGeometry(rect);
    // client is the space still free; each edge-aligned child removes its strip from it.
    QRect client = rect.marginsRemoved(contentsMargins());

    auto place = [](Entry &entry, const QRect &geometry) {
        if (QWidget *widget = entry.item->widget())
            widget->setGeometry(geometry);
        else
            entry.item->setGeometry(geometry);
    };
    auto size = [&rect](const Entry &entry) {
        const QWidget *widget = entry.item->widget();
        // A widget is laid out at its current size, so a size it was given persists across
        // layouts; an item without a widget uses its hint.
        QSize own = widget ? widget->size() : entry.item->sizeHint();
        const AnchorRule &rule = entry.rule;
        const bool vertical = entry.align == Align::Top || entry.align == Align::Bottom;
        // For example, a child designed 100 high in a parent designed 400 high becomes 100 + 500 −
        // 400 = 200 high when the parent is 500 high; a negative result is clamped to 0 below.
        if (vertical && rule.anchors.top && rule.anchors.bottom && rule.designParent.isValid())
            own.setHeight(rule.design.height() + rect.height() - rule.designParent.height());
        const bool horizontal = entry.align == Align::Left || entry.align == Align::Right;
        if (horizontal && rule.anchors.left && rule.anchors.right && rule.designParent.isValid())
            own.setWidth(rule.design.width() + rect.width() - rule.designParent.width());
        return own.expandedTo(QSize(0, 0));
    };

    // The pass order sets precedence: every Top strip spans the full width, and Left and Right
    // strips fit between the top and bottom strips.
    for (const Align pass : {Align::Top, Align::Bottom, Align::Left, Align::Right, Align::Client}) {
        for (Entry &entry : m_entries) {
            if (entry.align != pass)
                continue;
            const QSize own = size(entry);
            switch (pass) {
            case Align::Top: {
                const int h = own.height();
                place(entry, QRect(client.left(), client.top(), client.width(), h));
                client.setTop(client.top() + h);
                break;
            }
            case Align::Bottom: {
                const int h = own.height();
                // bottom() is inclusive, so for client rows 0..99 and h 20 the strip takes rows
                // 80..99 and leaves rows 0..79.
                place(entry, QRect(client.left(), client.bottom() + 1 - h, client.width(), h));
                client.setBottom(client.bottom() - h);
                break;
            }
            case Align::Left: {
                const int w = own.width();
                place(entry, QRect(client.left(), client.top(), w, client.height()));
                client.setLeft(client.left() + w);
                break;
            }
            case Align::Right: {
                const int w = own.width();
                place(entry, QRect(client.right() + 1 - w, client.top(), w, client.height()));
                client.setRight(client.right() - w);
                break;
            }
            case Align::Client:
                // Strips that together overrun the space can leave client with a negative size,
                // which the fill clamps to zero.
                place(entry, QRect(client.topLeft(), QSize(std::max(0, client.width()), std::max(0, client.height()))));
                break;
            case Align::None:
                break;
            }
        }
    }

    // Free children are placed against the whole rect, margins included. They move from where they
    // stand now, and only when the size has changed since they were last placed.
    for (Entry &entry : m_entries) {
        if (entry.align != Align::None || !entry.item->widget())
            continue;
        QWidget *widget = entry.item->widget();
        if (entry.lastParent != rect.size()) {
            widget->setGeometry(anchoredGeometry(entry.rule, widget->geometry(), entry.lastParent, rect.size()));
            entry.lastParent = rect.size();
        }
    }
}

AlignLayout *alignLayoutOf(QWidget *parent)
{
    if (auto *layout = qobject_cast<AlignLayout *>(parent->layout()))
        return layout;
    return new AlignLayout(parent); // owned by parent
}

void setAlign(QWidget *child, Align align)
{
    alignLayoutOf(child->parentWidget())->addAligned(child, align);
}

void setAnchors(QWidget *child, Anchors anchors, QSize designParent)
{
    alignLayoutOf(child->parentWidget())->addAnchored(child, anchors, designParent);
}

} // namespace Platform
