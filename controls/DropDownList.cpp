/*
 * Implements the drop-down list. A delegate fixes each row at the list's itemHeight. showPopup
 * lets QComboBox open the list and then moves the popup window to the spot dropDownListPosition
 * picks. wheelEvent ignores the wheel unless the control has the focus.
 */
#include "controls/DropDownList.h"

#include "platform/Focus.h"

#include <QAbstractItemView>
#include <QScreen>
#include <QStyledItemDelegate>
#include <QWheelEvent>

namespace Platform {

namespace {

// Gives every item the list's item height.
class FixedHeightDelegate final : public QStyledItemDelegate
{
public:
    FixedHeightDelegate(const DropDownList *list, QObject *parent)
        : QStyledItemDelegate(parent)
        , m_list(list)
    {
    }

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        // Keeps the style's width but reads the list's height on every call, so a later
        // setItemHeight takes effect once the view lays out again.
        return {QStyledItemDelegate::sizeHint(option, index).width(), m_list->itemHeight()};
    }

private:
    const DropDownList *m_list;
};

} // namespace

QPoint dropDownListPosition(const QRect &field, QSize list, const QRect &area)
{
    int top = field.bottom() + 1;
    // Example: field top 680, bottom 700, list 200 high, area bottom 767; 701 + 200 exceeds 768,
    // so the list opens above the field at 480.
    if (top + list.height() > area.bottom() + 1 && field.top() - list.height() >= area.top())
        top = field.top() - list.height();
    const int left = std::max(area.left(), std::min(field.left(), area.right() + 1 - list.width()));
    return {left, top};
}

DropDownList::DropDownList(QWidget *parent)
    : QComboBox(parent)
{
    setEditable(false);
    // The wheel alone never brings the focus here.
    setFocusPolicy(Qt::StrongFocus);
    setItemDelegate(new FixedHeightDelegate(this, this));
}

void DropDownList::setItemHeight(int height)
{
    m_itemHeight = height;
    view()->doItemsLayout();
}

void DropDownList::showPopup()
{
    QComboBox::showPopup();
    QWidget *popup = view()->window();
    // When the list has no window of its own, there is nothing to move.
    if (popup == window())
        return;
    const QRect field(mapToGlobal(QPoint(0, 0)), size());
    const QScreen *where = screen();
    const QRect area = where ? where->geometry() : field;
    popup->move(dropDownListPosition(field, popup->size(), area));
}

void DropDownList::wheelEvent(QWheelEvent *event)
{
    if (!isFocusedControl(this)) {
        event->ignore();
        return;
    }
    QComboBox::wheelEvent(event);
}

} // namespace Platform
