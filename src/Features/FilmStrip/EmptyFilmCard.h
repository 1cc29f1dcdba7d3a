#pragma once

#include <QString>
#include <QWidget>

#include <optional>

class QPushButton;

// What the strip shows while the film has no shot: how the film fills itself, and the ways to
// fill it now: a build with the listing's blueprint when there is one, and "Add All Videos".
class EmptyFilmCard : public QWidget {
    Q_OBJECT
public:
    static inline const QString headline =
        QStringLiteral("The film fills itself \u2014 clips join here in shoot order as they arrive.");
    static inline const QString hint = QStringLiteral(
        "Fabricate stills into clips (Ctrl+K) or import video. \u23CE/\uFF0B below still add by hand, and a removed "
        "clip stays out until you bring it back.");

    explicit EmptyFilmCard(QWidget* parent = nullptr);

    // With a blueprint's name, its build button leads and "Add All Videos" takes the plain style.
    void setBlueprint(const std::optional<QString>& name);
    QPushButton* buildButton() const { return m_build; }
    QPushButton* addAllButton() const { return m_addAll; }

signals:
    void buildClicked();
    void addAllClicked();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPushButton* m_build;
    QPushButton* m_addAll;
    std::optional<QString> m_blueprint;
    bool m_styled = false;
};
