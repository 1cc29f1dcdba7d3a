#pragma once

#include "Platform/EnumTable.h"

#include <QHash>
#include <QList>
#include <QScrollArea>
#include <QString>
#include <QVariant>

#include <functional>
#include <memory>
#include <vector>

class QCheckBox;
class QComboBox;
class QFormLayout;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QVBoxLayout;

// The grouped form of a branding editor: sections with a header, rows and a caption footer,
// whose controls read the record through a getter and write each change through a setter at
// once. It keeps no copy of the record: refresh() re-reads every control, leaving alone a
// control whose shown value is already the stored one, so typing is never disturbed.
// Main thread.
class BrandForm : public QScrollArea {
    Q_OBJECT
public:
    struct Section {
        QWidget* box = nullptr;
        QFormLayout* rows = nullptr;
        QLabel* footer = nullptr;
    };
    struct Option {
        QString label;
        QVariant value;  // null: the none choice
    };

    // One option per case of an enumeration, labelled from its table, standing for int(case).
    template <class Enum>
    static QList<Option> optionsOf()
    {
        QList<Option> options;
        for (const auto& entry : EnumTraits<Enum>::entries)
            options.append({QString::fromUtf8(entry.label), QVariant(int(entry.value))});
        return options;
    }

    // `branded`: text fields take the application's branded field look.
    explicit BrandForm(bool branded, QWidget* parent = nullptr);

    QLabel* title() const { return m_title; }
    void setTitleSource(std::function<QString()> title);

    Section& section(const QString& header, const QString& footer = {});
    // A footer whose text follows the record or the settings.
    void footerFollows(Section& section, std::function<QString()> text);

    // `shows`, when given, tells whether a shown text already stands for the stored value (a
    // list typed with a trailing comma), so re-reading leaves what the user is typing alone.
    using Shows = std::function<bool(const QString& shown)>;
    QLineEdit* line(Section& section, const QString& label, const QString& prompt, std::function<QString()> get,
                    std::function<void(const QString&)> set, Shows shows = {});
    // Grows from minLines to maxLines, then scrolls.
    QPlainTextEdit* lines(Section& section, const QString& label, const QString& prompt, int minLines, int maxLines,
                          std::function<QString()> get, std::function<void(const QString&)> set, Shows shows = {});
    QCheckBox* toggle(Section& section, const QString& label, std::function<bool()> get, std::function<void(bool)> set);
    // A stored value no option stands for shows no choice and stays stored until one is picked.
    QComboBox* picker(Section& section, const QString& label, std::function<QList<Option>()> options,
                      std::function<QVariant()> get, std::function<void(const QVariant&)> set);
    // A row of any other control, refreshed by `refresh`.
    void row(Section& section, const QString& label, QWidget* field, std::function<void()> refresh = {});
    // The row holding `field` shows only while `shown` holds.
    void visibleWhen(Section& section, QWidget* field, std::function<bool()> shown);
    // A whole section shows only while `shown` holds.
    void sectionVisibleWhen(Section& section, std::function<bool()> shown);
    // Something else to re-read on refresh.
    void follow(std::function<void()> refresh);
    // Extra content under the rows of a section (a help block, a list).
    QVBoxLayout* extra(Section& section);

    void refresh();
    // The row label of a control, for tests and the accessibility names.
    QWidget* fieldLabeled(const QString& label) const;

private:
    bool m_branded;
    QLabel* m_title;
    QWidget* m_body;
    QVBoxLayout* m_column;
    std::function<QString()> m_titleSource;
    std::vector<std::unique_ptr<Section>> m_sections;
    QList<std::function<void()>> m_refreshers;
    QHash<QString, QWidget*> m_fields;
    bool m_refreshing = false;
};
