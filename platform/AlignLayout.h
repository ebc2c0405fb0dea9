#pragma once

#include "platform/Anchors.h"

#include <QLayout>
#include <QList>

#include <memory>
#include <vector>

namespace Platform {

// How a control sits in its parent: stuck to an edge at its own size across,
// filling what the edge-aligned controls leave, or free with anchors.
enum class Align { None, Top, Bottom, Left, Right, Client };

// Lays out a widget's children the way the forms were designed: edge-aligned
// children first (top, bottom, left, right, then client, each in the order they
// were added) inside the contents margins, then free children by their anchors,
// relative to the whole widget. An edge-aligned child keeps its own size across
// even when the space is short, so the size it was given survives a narrow
// moment. The layout never constrains its widget's size.
class AlignLayout final : public QLayout
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(AlignLayout)

public:
    explicit AlignLayout(QWidget *parent);
    ~AlignLayout() override;

    void addAligned(QWidget *child, Align align);
    // An edge-aligned child that is also anchored to both edges across its alignment
    // (top and bottom for Top or Bottom) grows and shrinks with the parent in that
    // direction, from its designed size in the parent's designed client size.
    void addAligned(QWidget *child, Align align, Anchors anchors, QSize designParent);
    // child keeps its current geometry as the designed one; designParent is the
    // parent's designed client size that the anchors refer to.
    void addAnchored(QWidget *child, Anchors anchors, QSize designParent);

    void addItem(QLayoutItem *item) override;
    QLayoutItem *itemAt(int index) const override;
    QLayoutItem *takeAt(int index) override;
    int count() const override;
    QSize sizeHint() const override;
    QSize minimumSize() const override;
    void setGeometry(const QRect &rect) override;

private:
    struct Entry
    {
        std::unique_ptr<QLayoutItem> item;
        Align align = Align::Client;
        AnchorRule rule;
        QSize lastParent;
    };

    std::vector<Entry> m_entries;
};

// The AlignLayout of parent, made on first use.
AlignLayout *alignLayoutOf(QWidget *parent);

// Shorthands for placing a child in its current parent.
void setAlign(QWidget *child, Align align);
void setAnchors(QWidget *child, Anchors anchors, QSize designParent);

} // namespace Platform
