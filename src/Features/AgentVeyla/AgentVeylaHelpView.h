#pragma once

#include "Services/Assistant/HelpTopic.h"

#include <QWidget>

#include <functional>
#include <optional>

class ProjectStore;
class QLineEdit;
class QToolButton;
class QVBoxLayout;

// The assistant's basic mode, while no Anthropic key is stored: a search over the built-in help
// topics, a standing nudge to connect Claude, and either the list of topics or one topic's text.
// The search text lives in the host field and outlives the view. Main thread.
class AgentVeylaHelpView : public QWidget {
    Q_OBJECT
public:
    AgentVeylaHelpView(QString& query, ProjectStore& store, std::function<void()> openSettings,
                       QWidget* parent = nullptr);

    QLineEdit* searchField() const { return m_search; }
    QToolButton* backButton() const { return m_back; }
    QToolButton* clearButton() const { return m_clear; }
    // The recommendations for a blank query, else the search's hits.
    QList<HelpTopic> results() const;
    const std::optional<HelpTopic>& selected() const { return m_selected; }
    void select(std::optional<HelpTopic> topic);

private:
    QWidget* makeHeader();
    QWidget* makeNudge(std::function<void()> openSettings);
    QWidget* makeList();
    QWidget* makeDetail(const HelpTopic& topic);
    void refresh();

    QString& m_query;
    ProjectStore& m_store;
    std::optional<HelpTopic> m_selected;
    QLineEdit* m_search = nullptr;
    QToolButton* m_back = nullptr;
    QWidget* m_mark = nullptr;
    QToolButton* m_clear = nullptr;
    QVBoxLayout* m_contentLayout = nullptr;
    QWidget* m_content = nullptr;
};
