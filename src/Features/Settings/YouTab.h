#pragma once

#include "Features/Settings/SettingsContext.h"
#include "Models/Branding/UserProfile.h"

#include <QList>
#include <QScrollArea>

#include <functional>
#include <optional>

class BrandKitWell;
class GroupedSection;
class GrowingTextEdit;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class ThumbnailCache;

// The settings window's "You" tab: the user's own producer profile (who they are, their role,
// how to reach them, their brand kit, their voice, the end-of-video credit and notes). It keeps
// no copy: every control shows the store's profile and writes each change straight back, so an
// edit made elsewhere (the assistant's interview) shows at once and the store's debounced save
// persists every keystroke. Main thread; brand images are copied and decoded on `tasks`.
class YouTab : public QScrollArea {
    Q_OBJECT

public:
    explicit YouTab(const SettingsContext& context, QWidget* parent = nullptr);
    ~YouTab() override;

    enum class LogoTarget { logo, mark };

    // The field whose accessible name is the title, for the tests and the accessibility bus.
    QLineEdit* lineField(const QString& title) const;
    GrowingTextEdit* textField(const QString& title) const;
    QComboBox* rolePicker() const { return m_role; }
    QLabel* roleLine() const { return m_roleLine; }
    QCheckBox* creditSwitch() const { return m_credit; }
    BrandKitWell* well(LogoTarget target) const { return target == LogoTarget::logo ? m_logo : m_mark; }
    QLabel* previewText() const { return m_previewText; }
    QLabel* previewImage() const { return m_previewImage; }
    // Whether the row that holds the widget shows (the role description, the credit rows, the
    // preview come and go with the stored values).
    bool rowShown(QWidget* field) const;
    // The well whose file chooser is up, if any.
    std::optional<LogoTarget> choosing() const { return m_choosing; }

    QSize sizeHint() const override;

signals:
    // A chosen image was copied into the brand-asset folder (or failed to be) and stored.
    void importFinished();

private:
    struct TextBinding {
        QLineEdit* field;
        std::function<QString(const UserProfile&)> read;
    };

    QWidget* buildWho();
    QWidget* buildRole();
    QWidget* buildReach();
    QWidget* buildBrandKit();
    QWidget* buildVoice();
    QWidget* buildCredit();
    QWidget* buildAbout();

    QLineEdit* addText(GroupedSection* section, const QString& title, const QString& placeholder,
                       std::function<QString(const UserProfile&)> read,
                       std::function<void(UserProfile&, const QString&)> write);
    QLineEdit* addHandle(GroupedSection* section, const QString& title, const QString& placeholder,
                         std::optional<QString> UserProfile::*field);
    GrowingTextEdit* addNotes(GroupedSection* section, const QString& title, const QString& placeholder, int minLines,
                              int maxLines, std::function<QString(const UserProfile&)> read,
                              std::function<void(UserProfile&, const QString&)> write);

    void edit(const std::function<void(UserProfile&)>& change);
    void refresh();
    void refreshPictures();
    void choose(LogoTarget target);

    ProjectStore& m_store;
    Tasks& m_tasks;
    SettingsContext::PathChooser m_chooseImage;
    ThumbnailCache* m_thumbs = nullptr;
    bool m_refreshing = false;
    std::optional<LogoTarget> m_choosing;

    QList<TextBinding> m_texts;
    QList<std::pair<GrowingTextEdit*, std::function<QString(const UserProfile&)>>> m_notes;
    GroupedSection* m_roleSection = nullptr;
    QComboBox* m_role = nullptr;
    QLabel* m_roleLine = nullptr;
    QLineEdit* m_roleOther = nullptr;
    BrandKitWell* m_logo = nullptr;
    BrandKitWell* m_mark = nullptr;
    GroupedSection* m_creditSection = nullptr;
    QCheckBox* m_credit = nullptr;
    QLineEdit* m_prefix = nullptr;
    QLineEdit* m_creditName = nullptr;
    QWidget* m_preview = nullptr;
    QLabel* m_previewImage = nullptr;
    QLabel* m_previewText = nullptr;
};
