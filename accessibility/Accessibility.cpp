/*
 * Registers one accessibility factory that gives this program's controls interfaces a screen
 * reader understands. Labels, speed buttons, pictures and form or panel containers are defined
 * here, and grids and HTML viewers get AccessibleGrid and AccessiblePage. Each interface builds
 * its state through withShowing. That call marks a visible widget off screen when isShowing finds
 * the widget, or an ancestor below its window, wholly covered by a later visible sibling. So panes
 * stacked behind the front one are still in the tree but reported as off screen.
 */
#include "accessibility/Accessibility.h"

#include "accessibility/AccessibleGrid.h"
#include "accessibility/AccessiblePage.h"
#include "controls/HtmlViewer.h"
#include "controls/Image.h"
#include "controls/Panel.h"
#include "controls/PictureShow.h"
#include "controls/SpeedButton.h"
#include "controls/StringGrid.h"
#include "controls/TextLabel.h"
#include "platform/Form.h"
#include "platform/Text.h"

#include <QAccessibleWidget>
#include <QGuiApplication>
#include <QKeySequence>

namespace Platform {

namespace {

// Builds the platform's native text for Alt plus the upper-cased letter, such as Alt+F for 'f'. A
// null letter means no accelerator and gives an empty string, which callers treat as no shortcut.
QString altShortcut(QChar letter)
{
    if (letter.isNull())
        return {};
    return QKeySequence(QKeyCombination(Qt::AltModifier, Qt::Key(letter.toUpper().unicode())))
        .toString(QKeySequence::NativeText);
}

// A home-pane caption: static text, a heading, or a link that opens its document.
class AccessibleLabel final : public QAccessibleWidget
{
public:
    explicit AccessibleLabel(TextLabel *label)
        : QAccessibleWidget(label, roleOf(label->kind()))
    {
    }

    // The role is worked out again on each call, so a label whose kind changes later reports its
    // new role.
    QAccessible::Role role() const override { return roleOf(label()->kind()); }

    QString text(QAccessible::Text type) const override
    {
        // The caption, passed through withoutMnemonic, is used only when no accessible name was
        // set. Any set name, and every text type other than the accelerator, falls to the base
        // class.
        if (type == QAccessible::Name && label()->accessibleName().isEmpty())
            return withoutMnemonic(label()->caption());
        if (type == QAccessible::Accelerator)
            return altShortcut(label()->acceleratorLetter());
        return QAccessibleWidget::text(type);
    }

    QAccessible::State state() const override { return withShowing(QAccessibleWidget::state(), widget()); }

    QList<QPair<QAccessibleInterface *, QAccessible::Relation>> relations(QAccessible::Relation match) const override
    {
        QList<QPair<QAccessibleInterface *, QAccessible::Relation>> found = QAccessibleWidget::relations(match);
        // The control this caption focuses is added under the Labelled match, and only when that
        // control has an accessible interface.
        if ((match & QAccessible::Labelled) && label()->focusControl()) {
            if (QAccessibleInterface *named = QAccessible::queryAccessibleInterface(label()->focusControl()))
                found.append({named, QAccessible::Labelled});
        }
        return found;
    }

    QStringList actionNames() const override
    {
        QStringList names = QAccessibleWidget::actionNames();
        // Only links expose the press action, placed ahead of the base class's actions. doAction
        // likewise clicks only for links, so a press on a heading or caption goes to the base
        // class.
        if (label()->kind() == TextLabel::Kind::Link)
            names.prepend(pressAction());
        return names;
    }
    void doAction(const QString &name) override
    {
        if (name == pressAction() && label()->kind() == TextLabel::Kind::Link)
            label()->click();
        else
            QAccessibleWidget::doAction(name);
    }

private:
    static QAccessible::Role roleOf(TextLabel::Kind kind)
    {
        // Caption and any kind not handled in the switch become StaticText.
        switch (kind) {
        case TextLabel::Kind::Heading:
            return QAccessible::Heading;
        case TextLabel::Kind::Link:
            return QAccessible::Link;
        case TextLabel::Kind::Caption:
            break;
        }
        return QAccessible::StaticText;
    }

    TextLabel *label() const { return static_cast<TextLabel *>(widget()); }
};

// A speed button: a push button whose shortcut is its caption's accelerator,
// delivered by the window rather than by a shortcut of its own.
class AccessibleSpeedButton final : public QAccessibleWidget
{
public:
    explicit AccessibleSpeedButton(SpeedButton *button)
        : QAccessibleWidget(button, QAccessible::Button)
    {
    }

    QString text(QAccessible::Text type) const override
    {
        if (type == QAccessible::Name && button()->accessibleName().isEmpty())
            return withoutMnemonic(button()->caption());
        if (type == QAccessible::Accelerator)
            return altShortcut(button()->acceleratorLetter());
        // With no accessible description set, the button's hint serves as its description.
        if (type == QAccessible::Description && button()->accessibleDescription().isEmpty())
            return button()->hint();
        return QAccessibleWidget::text(type);
    }

    QAccessible::State state() const override
    {
        QAccessible::State state = withShowing(QAccessibleWidget::state(), widget());
        // pressed follows isDown, so a reader hears a button that is held down.
        state.pressed = button()->isDown();
        return state;
    }

    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString &name) override
    {
        // A press on a disabled button is ignored rather than passed on.
        if (name == pressAction() && button()->isEnabled())
            button()->click();
    }
    QStringList keyBindingsForAction(const QString &name) const override
    {
        // The Alt shortcut is the key binding of the press action only. Other action names, and
        // captions with no accelerator, get an empty list.
        const QString shortcut = altShortcut(button()->acceleratorLetter());
        if (name != pressAction() || shortcut.isEmpty())
            return {};
        return {shortcut};
    }

private:
    SpeedButton *button() const { return static_cast<SpeedButton *>(widget()); }
};

// A picture control or the slideshow: a picture named by its accessible name.
class AccessiblePicture final : public QAccessibleWidget, public QAccessibleImageInterface
{
public:
    explicit AccessiblePicture(QWidget *picture)
        : QAccessibleWidget(picture, QAccessible::Graphic)
    {
    }

    // The image interface is exposed alongside the widget interface. It reports the widget's size
    // and global top-left corner, not those of the picture it shows.
    void *interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::ImageInterface)
            return static_cast<QAccessibleImageInterface *>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QAccessible::State state() const override { return withShowing(QAccessibleWidget::state(), widget()); }

    QString imageDescription() const override { return widget()->accessibleName(); }
    QSize imageSize() const override { return widget()->size(); }
    QPoint imagePosition() const override { return widget()->mapToGlobal(QPoint(0, 0)); }
};

bool neverShown(const QWidget *widget)
{
    // True only when the widget is hidden and its visibility was set explicitly. A hidden widget
    // without the explicit flag still counts as a child.
    return widget->isHidden() && widget->testAttribute(Qt::WA_WState_ExplicitShowHide);
}

// A form or a panel: its children, less those that were hidden and never shown
// (the local document list, a pane not yet brought to the front). The main
// window is named with the application's title, which it shows nowhere.
class AccessibleContainer final : public QAccessibleWidget
{
public:
    // Top-level widgets take the Window role, and embedded forms and panels take Client.
    explicit AccessibleContainer(QWidget *container)
        : QAccessibleWidget(container, container->isWindow() ? QAccessible::Window : QAccessible::Client)
    {
    }

    QString text(QAccessible::Text type) const override
    {
        if (type == QAccessible::Name && widget()->isWindow() && widget()->accessibleName().isEmpty()) {
            const QString title = widget()->windowTitle();
            // For a window with no accessible name, the title is used, or the application's
            // display name when the title is empty.
            return title.isEmpty() ? QGuiApplication::applicationDisplayName() : title;
        }
        return QAccessibleWidget::text(type);
    }

    QAccessible::State state() const override { return withShowing(QAccessibleWidget::state(), widget()); }

    // childCount, child and indexOfChild each rebuild the filtered list. That keeps their indexes
    // consistent with one another at the moment of the call, and an index out of range gives null.
    int childCount() const override { return int(children().size()); }
    QAccessibleInterface *child(int index) const override
    {
        const QList<QWidget *> kids = children();
        return index >= 0 && index < kids.size() ? QAccessible::queryAccessibleInterface(kids.at(index)) : nullptr;
    }
    int indexOfChild(const QAccessibleInterface *child) const override
    {
        // Non-widget interfaces give -1, and so does a widget left out of the filtered list, since
        // indexOf returns -1.
        if (!child || !child->object() || !child->object()->isWidgetType())
            return -1;
        return int(children().indexOf(static_cast<QWidget *>(child->object())));
    }

private:
    QList<QWidget *> children() const
    {
        // Direct widget children in object order, skipping separate windows parented here and
        // widgets that neverShown rejects.
        QList<QWidget *> kids;
        for (QObject *object : widget()->children()) {
            auto *kid = qobject_cast<QWidget *>(object);
            if (kid && !kid->isWindow() && !neverShown(kid))
                kids.append(kid);
        }
        return kids;
    }
};

QAccessibleInterface *factory(const QString &className, QObject *object)
{
    // Qt asks with a class name and the factory compares it with each control's exact meta-object
    // name. Non-widgets and unmatched names return null, leaving Qt to its other factories and
    // built-in interfaces.
    auto *widget = qobject_cast<QWidget *>(object);
    if (!widget)
        return nullptr;
    if (className == QLatin1String(TextLabel::staticMetaObject.className()))
        return new AccessibleLabel(static_cast<TextLabel *>(widget));
    if (className == QLatin1String(SpeedButton::staticMetaObject.className()))
        return new AccessibleSpeedButton(static_cast<SpeedButton *>(widget));
    if (className == QLatin1String(Image::staticMetaObject.className())
        || className == QLatin1String(PictureShow::staticMetaObject.className()))
        return new AccessiblePicture(widget);
    if (className == QLatin1String(StringGrid::staticMetaObject.className()))
        return new AccessibleGrid(static_cast<StringGrid *>(widget));
    if (className == QLatin1String(HtmlViewer::staticMetaObject.className()))
        return new AccessiblePage(static_cast<HtmlViewer *>(widget));
    // Forms and panels, including the forms derived from Form, whose own class
    // names have no interface and so come here as Form.
    if (className == QLatin1String(Form::staticMetaObject.className())
        || className == QLatin1String(Panel::staticMetaObject.className()))
        return new AccessibleContainer(widget);
    return nullptr;
}

// The sibling widgets stacked in front of widget.
bool coveredInParent(const QWidget *widget)
{
    // True when a later visible sibling, which is stacked above, wholly contains this widget's
    // rectangle. Windows and parentless widgets are never covered. For example, with two panes
    // both at 0,0 400x300, the earlier pane is covered, while a sibling that only partly overlaps
    // does not count.
    const QWidget *parent = widget->parentWidget();
    if (!parent || widget->isWindow())
        return false;
    const QObjectList &siblings = parent->children();
    // The search starts just after the widget's own place in the list, because earlier siblings
    // lie beneath it.
    for (qsizetype i = siblings.indexOf(const_cast<QWidget *>(widget)) + 1; i < siblings.size(); ++i) {
        const auto *sibling = qobject_cast<const QWidget *>(siblings.at(i));
        if (sibling && !sibling->isWindow() && sibling->isVisible() && sibling->geometry().contains(widget->geometry()))
            return true;
    }
    return false;
}

} // namespace

void installAccessibility()
{
    // Removed first, so a second installation does not ask the factory twice.
    QAccessible::removeFactory(factory);
    QAccessible::installFactory(factory);
}

bool isShowing(const QWidget *widget)
{
    // A null widget, or one not visible, is not showing.
    if (!widget || !widget->isVisible())
        return false;
    // Climbs to but not into the window, failing at the first level covered by a sibling. A label
    // inside a pane behind another pane is therefore not showing, although isVisible is true for
    // it.
    for (const QWidget *w = widget; w && !w->isWindow(); w = w->parentWidget()) {
        if (coveredInParent(w))
            return false;
    }
    return true;
}

QAccessible::State withShowing(QAccessible::State state, const QWidget *widget)
{
    // Only ever sets offscreen. An invisible state is left alone, and a showing widget keeps
    // whatever offscreen flag the base state had.
    if (!state.invisible && !isShowing(widget))
        state.offscreen = true;
    return state;
}

} // namespace Platform
