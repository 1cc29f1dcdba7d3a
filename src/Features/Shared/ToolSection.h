#pragma once

#include <QPointer>
#include <QString>
#include <QVBoxLayout>
#include <QWidget>

#include <functional>

class ToolSectionHeader;

// A collapsible section of a settings panel. Its open state lives in the user defaults under
// the owner's key ("toolSection.<area>.<section>"), so it survives restarts and every section
// shown with the same key, in any window, opens and closes together. The content is built only
// while the section is open. While closed, the title row shows a dot when some setting of the
// section is in use and the owner's one-line summary.
class ToolSection : public QWidget {
    Q_OBJECT
public:
    using ContentFactory = std::function<QWidget*()>;

    ToolSection(QString title, QString defaultsKey, bool openByDefault, ContentFactory content,
                QWidget* parent = nullptr);
    ~ToolSection() override;

    void setSummary(const QString& summary);
    void setActive(bool active);

    bool isExpanded() const;
    QString defaultsKey() const { return m_key; }
    // The content while open, else null.
    QWidget* content() const { return m_content; }
    ToolSectionHeader* header() const { return m_header; }

public slots:
    void setExpanded(bool expanded);
    void toggle();

signals:
    void expandedChanged(bool expanded);

protected:
    // A form's section draws its title as plain text, in the form's own header style.
    enum class Look { tool, form };
    ToolSection(Look look, QString title, QString defaultsKey, bool openByDefault, ContentFactory content,
                QWidget* parent);

    void showEvent(QShowEvent* event) override;

private:
    // Brings the header and the content in line with the stored state.
    void follow();

    QString m_key;
    bool m_openByDefault;
    ContentFactory m_makeContent;
    ToolSectionHeader* m_header;
    QVBoxLayout* m_layout;
    QPointer<QWidget> m_content;
    bool m_shownExpanded = false;
};

// The same section inside a form, such as the editor's inspector.
class FormToolSection : public ToolSection {
    Q_OBJECT
public:
    FormToolSection(QString title, QString defaultsKey, bool openByDefault, ContentFactory content,
                    QWidget* parent = nullptr)
        : ToolSection(Look::form, std::move(title), std::move(defaultsKey), openByDefault, std::move(content), parent)
    {
    }
};
