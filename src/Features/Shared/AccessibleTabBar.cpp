/*
 * Describes a marked QTabBar as a row of page tabs with selection and a press action. describe()
 * sets the mark, registers the factory and connects currentChanged; the factory then builds a
 * DescribedTabBar for the bar. That object creates a TabOfBar for each index on demand and owns
 * their registrations, while the tabs read everything live from the bar. A press sets the bar's
 * current index, which comes back through currentChanged to tellChoice(), so pointer, keys and
 * reader share one path for announcing a choice.
 */
#include "Features/Shared/AccessibleTabBar.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QPointer>
#include <QTabBar>

namespace AccessibleTabBar {
namespace {

constexpr const char* describedProperty = "quintaraDescribedTabBar";

// The pairs are parked as a control character first, as removing single ampersands would otherwise
// eat both halves. "Cut && &Paste" becomes "Cut \x01 &Paste", then "Cut \x01 Paste", and finally
// "Cut & Paste".
QString withoutMnemonic(QString text)
{
    // "&&" is a written ampersand; a single one marks the mnemonic.
    text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    text.remove(u'&');
    return text.replace(u'\x01', u'&');
}

// One tab: not a widget of its own, so the bar's description makes it.
class TabOfBar final : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    // Bound to a position, not to a particular tab: after tabs are moved or removed, the same
    // object speaks for whichever tab now has that index.
    TabOfBar(QTabBar* bar, int index)
        : m_bar(bar)
        , m_index(index)
    {
    }

    // False once the bar is destroyed, which clears the QPointer, or once the bar has shrunk to
    // this index or below. The methods that read tab data check this first, as a reader can hold
    // on to a tab for longer than it exists.
    bool isValid() const override { return m_bar && m_index < m_bar->count(); }
    // A tab has no QObject of its own, so events about it must be built from the interface, as
    // tellChoice() does.
    QObject* object() const override { return nullptr; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* parent() const override { return m_bar ? QAccessible::queryAccessibleInterface(m_bar) : nullptr; }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }

    QString text(QAccessible::Text kind) const override
    {
        if (!isValid())
            return {};
        switch (kind) {
        case QAccessible::Name: {
            const QString own = m_bar->accessibleTabName(m_index);
            return own.isEmpty() ? withoutMnemonic(m_bar->tabText(m_index)) : own;
        }
        case QAccessible::Description: return m_bar->tabToolTip(m_index);
        case QAccessible::Help: return m_bar->tabWhatsThis(m_index);
        default: return {};
        }
    }
    void setText(QAccessible::Text, const QString&) override {}

    QRect rect() const override
    {
        if (!isValid() || !m_bar->isVisible())
            return {};
        // tabRect() is in the bar's own coordinates, while accessibility clients expect screen
        // positions.
        const QRect tab = m_bar->tabRect(m_index);
        return {m_bar->mapToGlobal(tab.topLeft()), tab.size()};
    }

    QAccessible::Role role() const override { return QAccessible::PageTab; }

    QAccessible::State state() const override
    {
        QAccessible::State state;
        if (!isValid()) {
            state.invalid = true;
            return state;
        }
        state.invisible = !m_bar->isVisible() || !m_bar->isTabVisible(m_index);
        state.offscreen = state.invisible;
        state.disabled = !m_bar->isEnabled() || !m_bar->isTabEnabled(m_index);
        state.focusable = m_bar->focusPolicy() != Qt::NoFocus;
        state.selectable = true;
        state.selected = m_index == m_bar->currentIndex();
        // The bar widget holds the keyboard focus, and its current tab reports it on the bar's
        // behalf.
        state.focused = state.selected && m_bar->hasFocus();
        return state;
    }

    void* interface_cast(QAccessible::InterfaceType type) override
    {
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this) : nullptr;
    }
    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString& name) override
    {
        // The conditions are tested at the moment of the press, since the tab may have been
        // disabled or removed after the reader listed its actions.
        if (name == pressAction() && isValid() && m_bar->isEnabled() && m_bar->isTabEnabled(m_index))
            m_bar->setCurrentIndex(m_index);
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    QPointer<QTabBar> m_bar;
    int m_index;
};

class DescribedTabBar final : public QAccessibleWidget {
public:
    explicit DescribedTabBar(QTabBar* bar)
        : QAccessibleWidget(bar, QAccessible::PageTabList)
    {
    }
    // The tab interfaces are registered with Qt without a QObject whose destruction would release
    // them, so they are deleted here, by id.
    ~DescribedTabBar() override
    {
        for (const QAccessible::Id id : std::as_const(m_tabs))
            QAccessible::deleteAccessibleInterface(id);
    }

    int childCount() const override { return bar()->count(); }

    // The entry at position i describes tab i, so gaps are filled in order: asking for child 2
    // first creates 0, 1 and 2. Entries past the end of a shrunken bar are kept but not returned,
    // and serve again if tabs are added.
    QAccessibleInterface* child(int index) const override
    {
        if (index < 0 || index >= bar()->count())
            return nullptr;
        while (m_tabs.size() <= index)
            m_tabs.append(QAccessible::registerAccessibleInterface(new TabOfBar(bar(), int(m_tabs.size()))));
        return QAccessible::accessibleInterface(m_tabs[index]);
    }

    // Searches the tabs created so far and makes none: an interface that child() has not yet
    // handed out cannot be the one asked about.
    int indexOfChild(const QAccessibleInterface* tab) const override
    {
        for (qsizetype i = 0; i < m_tabs.size(); ++i)
            if (QAccessible::accessibleInterface(m_tabs[i]) == tab)
                return int(i);
        return -1;
    }

    QAccessibleInterface* childAt(int x, int y) const override
    {
        // tabAt() gives -1 when the point is on no tab, and child() turns that into null.
        return child(bar()->tabAt(bar()->mapFromGlobal(QPoint(x, y))));
    }

    QAccessibleInterface* focusChild() const override
    {
        return bar()->hasFocus() ? child(bar()->currentIndex()) : nullptr;
    }

    QString text(QAccessible::Text kind) const override
    {
        QString text = QAccessibleWidget::text(kind);
        // Unnamed, the row goes by its chosen tab, as the toolkit has it.
        if (kind == QAccessible::Name && text.isEmpty() && bar()->currentIndex() >= 0)
            text = withoutMnemonic(bar()->tabText(bar()->currentIndex()));
        return text;
    }

private:
    QTabBar* bar() const { return static_cast<QTabBar*>(widget()); }

    // Mutable because child() is const in Qt's interface yet fills this list on first use.
    mutable QList<QAccessible::Id> m_tabs;
};

// A bar that was not passed to describe() gets null here and keeps the toolkit's description.
QAccessibleInterface* describeBar(const QString&, QObject* object)
{
    auto* bar = qobject_cast<QTabBar*>(object);
    if (!bar || !bar->property(describedProperty).toBool())
        return nullptr;
    return new DescribedTabBar(bar);
}

// A reader keeps what it heard of each tab until it is told the choice moved.
void tellChoice(QTabBar* bar)
{
    if (!QAccessible::isActive())
        return;
    QAccessibleInterface* described = QAccessible::queryAccessibleInterface(bar);
    if (!described)
        return;
    QAccessible::State changed;
    changed.selected = true;
    // The signal brings just the new index, yet the tab that lost the choice has changed as well,
    // so every tab is announced. The flag says that the selection changed; each tab's state()
    // gives the actual value.
    for (int i = 0; i < described->childCount(); ++i)
        if (QAccessibleInterface* tab = described->child(i)) {
            QAccessibleStateChangeEvent event(tab, changed);
            QAccessible::updateAccessibility(&event);
        }
}

}  // namespace

void describe(QTabBar* bar)
{
    static const bool installed = [] {
        QAccessible::installFactory(describeBar);
        return true;
    }();
    (void)installed;
    // Set before the query below, which may run the factory and would get the toolkit's
    // description again without the mark.
    bar->setProperty(describedProperty, true);
    // A description the toolkit made before the mark is dropped, so the next question meets it.
    if (QAccessibleInterface* made = QAccessible::queryAccessibleInterface(bar); made && !dynamic_cast<DescribedTabBar*>(made))
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(made));
    QObject::connect(bar, &QTabBar::currentChanged, bar, [bar] { tellChoice(bar); });
}

}  // namespace AccessibleTabBar
