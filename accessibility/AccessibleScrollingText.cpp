/*
 * A factory gives each TScrollingText widget an accessible object of static-text role. Its name
 * falls back to the ticker's whole text when no accessible name is set, and its state passes
 * through Platform::withShowing. Its one press action emits the ticker's clicked signal.
 * installScrollingTextAccessibility registers the factory with Qt's accessibility.
 */
#include "accessibility/AccessibleScrollingText.h"

#include "accessibility/Accessibility.h"
#include "controls/ScrollingText.h"

#include <QAccessibleWidget>

namespace {

class AccessibleScrollingText final : public QAccessibleWidget
{
public:
    explicit AccessibleScrollingText(TScrollingText *ticker)
        : QAccessibleWidget(ticker, QAccessible::StaticText)
    {
    }

    QString text(QAccessible::Text type) const override
    {
        // A name set on the widget wins; only an empty accessible name makes the reader get the
        // ticker's Text().
        if (type == QAccessible::Name && widget()->accessibleName().isEmpty())
            return ticker()->Text();
        return QAccessibleWidget::text(type);
    }

    QAccessible::State state() const override { return Platform::withShowing(QAccessibleWidget::state(), widget()); }

    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString &name) override
    {
        if (name == pressAction())
            emit ticker()->clicked();
    }
    QStringList keyBindingsForAction(const QString &) const override { return {}; }

private:
    TScrollingText *ticker() const { return static_cast<TScrollingText *>(widget()); }
};

QAccessibleInterface *factory(const QString &className, QObject *object)
{
    if (className == QLatin1String(TScrollingText::staticMetaObject.className()))
        return new AccessibleScrollingText(static_cast<TScrollingText *>(object));
    return nullptr;
}

} // namespace

void installScrollingTextAccessibility()
{
    // Removing first leaves the factory registered once, however many times this is called.
    QAccessible::removeFactory(factory);
    QAccessible::installFactory(factory);
}
