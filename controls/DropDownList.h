#pragma once

#include <QComboBox>

namespace Platform {

// A drop-down list whose items can only be chosen, as a desktop user knows it: its
// list opens below the field (above it when the screen has no room below), each
// item is itemHeight pixels high, and the wheel turns it only while it has the
// focus, never taking the focus from the control that has it.
class DropDownList final : public QComboBox
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DropDownList)

public:
    explicit DropDownList(QWidget *parent = nullptr);

    int itemHeight() const { return m_itemHeight; }
    void setItemHeight(int height);

    void showPopup() override;

protected:
    void wheelEvent(QWheelEvent *event) override;

private:
    int m_itemHeight = 16;
};

// Where a list of the given size opens for a field at field (global coordinates)
// on a screen area: its top-left corner, below the field when it fits there, else
// above it, kept inside the area horizontally.
QPoint dropDownListPosition(const QRect &field, QSize list, const QRect &area);

} // namespace Platform
