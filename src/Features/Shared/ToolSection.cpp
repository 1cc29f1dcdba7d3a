/*
 * Keeps the open state in the user defaults and makes each section follow it. A click on the
 * header goes through toggle() to setExpanded(), which stores the value and then calls follow() on
 * the live sections with the same key. follow() alone builds or drops the content, so stored
 * state, header and content change in one order.
 */
#include "Features/Shared/ToolSection.h"

#include "Features/Shared/ToolSectionHeader.h"
#include "Platform/Defaults.h"

namespace {

// Every section alive, so a change of one key reaches all sections that show it.
QList<ToolSection*>& sections()
{
    static QList<ToolSection*> all;
    return all;
}

}  // namespace

ToolSection::ToolSection(QString title, QString defaultsKey, bool openByDefault, ContentFactory content,
                         QWidget* parent)
    : ToolSection(Look::tool, std::move(title), std::move(defaultsKey), openByDefault, std::move(content), parent)
{
}

ToolSection::ToolSection(Look look, QString title, QString defaultsKey, bool openByDefault, ContentFactory content,
                         QWidget* parent)
    : QWidget(parent),
      m_key(std::move(defaultsKey)),
      m_openByDefault(openByDefault),
      m_makeContent(std::move(content)),
      m_header(new ToolSectionHeader(std::move(title), look == Look::tool, this)),
      m_layout(new QVBoxLayout(this))
{
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(6);
    if (look == Look::tool) {
        auto* padded = new QVBoxLayout;
        padded->setContentsMargins(0, 2, 0, 0);
        padded->addWidget(m_header);
        m_layout->addLayout(padded);
    } else {
        m_layout->addWidget(m_header);
    }
    connect(m_header, &QAbstractButton::clicked, this, &ToolSection::toggle);
    // Registered before the first follow(), and taken out again by the destructor, so the list
    // holds no destroyed section.
    sections().append(this);
    follow();
}

ToolSection::~ToolSection() { sections().removeOne(this); }

void ToolSection::setSummary(const QString& summary) { m_header->setSummary(summary); }

void ToolSection::setActive(bool active) { m_header->setActive(active); }

// The default counts only while nothing is stored under the key.
bool ToolSection::isExpanded() const { return Defaults::standard().boolValue(m_key).value_or(m_openByDefault); }

void ToolSection::setExpanded(bool expanded)
{
    // Stored first, because follow() reads the state back from the defaults rather than taking it
    // as an argument.
    Defaults::standard().setBool(m_key, expanded);
    for (ToolSection* section : sections())
        if (section->m_key == m_key)
            section->follow();
}

void ToolSection::toggle() { setExpanded(!isExpanded()); }

void ToolSection::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Picks up a stored value that changed without going through setExpanded().
    follow();
}

void ToolSection::follow()
{
    const bool expanded = isExpanded();
    m_header->setExpanded(expanded);
    // A factory that returns null leaves the section open without content, and the next follow()
    // asks it again.
    if (expanded && !m_content && m_makeContent) {
        m_content = m_makeContent();
        if (m_content)
            m_layout->addWidget(m_content);
    } else if (!expanded && m_content) {
        // The content may be the sender of the click that closed the section, so it goes later.
        m_layout->removeWidget(m_content);
        m_content->hide();
        m_content->deleteLater();
        m_content = nullptr;
    }
    // Repeated calls with an unchanged state emit nothing; the flag is updated first, so a
    // listener that causes another follow() does not set off the same signal again.
    if (expanded != m_shownExpanded) {
        m_shownExpanded = expanded;
        emit expandedChanged(expanded);
    }
}
