#pragma once

#include "Features/CameraCard/CardStage.h"
#include "Support/CardIngest.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>

// What the user has decided on the camera-card board: how the card's shots split into listings,
// their names, which shots are tagged with a zone or sub-code, which stay on the card, and what
// is selected. Clips are known by their file path. Lives as long as its sheet; nothing is saved.
class CardBoard {
public:
    // A zone letter, optionally refined by one of its sub-codes.
    struct ZonePick {
        QString zone;
        std::optional<QString> sub;

        bool operator==(const ZonePick&) const = default;
    };
    using Clip = CardIngest::Clip;
    using Group = QList<Clip>;

    // Clips oldest first, as the card scan dates them.
    explicit CardBoard(QList<Clip> clips);

    const QList<Clip>& clips() const { return m_clips; }
    // The clips not rejected, in card order.
    QList<Clip> keepers() const;
    // One group per listing, split at the shooting gaps, or at the largest gaps for a chosen
    // count; rejected clips stay in their group.
    QList<Group> groups() const;
    // "K_01", "PB_02": for every tagged keeper, numbered per listing and per sub-code, else zone.
    QHash<QString, QString> codePreview() const;

    std::optional<int> listingCount() const { return m_listingCount; }
    void setListingCount(std::optional<int> count) { m_listingCount = count; }

    // A group's name is kept under its first shot's date, so it follows the shot through
    // regrouping; the default names the date.
    QString typedName(const Group& group) const;
    void setTypedName(const Group& group, const QString& name);
    QString defaultName(const Group& group) const;
    // The typed name trimmed, else the default.
    QString name(const Group& group) const;

    bool isRejected(const QString& url) const { return m_rejected.contains(url); }
    int rejectedCount() const { return int(m_rejected.size()); }
    std::optional<ZonePick> pick(const QString& url) const;
    bool isSelected(const QString& url) const { return m_selection.contains(url); }
    const QSet<QString>& selection() const { return m_selection; }
    std::optional<qsizetype> anchorIndex() const { return m_anchor; }

    // Tags the clips, keeping any that were rejected.
    void assign(const ZonePick& pick, const QStringList& urls);
    void clearZone(const QStringList& urls);
    // Each clip on its own: a kept clip is rejected and loses its tag, a rejected one is kept.
    void toggleRejection(const QStringList& urls);

    // A click on a clip: Ctrl toggles it, Shift adds the range from the last anchor, else it
    // becomes the selection. Only while curating.
    void select(const QString& url, Qt::KeyboardModifiers modifiers);
    // Delete or Backspace rejects the selection, Escape clears it, a zone letter tags it.
    // Answers whether the key was used. Only while curating.
    bool handleKey(int key, const QString& text);
    // What a clip's menu acts on: the whole selection when the clip is part of a larger one.
    QStringList menuTargets(const QString& url) const;
    // A menu's sub-code pick: the sub-code with the zone it refines.
    static ZonePick subCodePick(const QString& sub);

    const CardStage& stage() const { return m_stage; }
    void setStage(CardStage stage) { m_stage = std::move(stage); }
    bool isCurating() const { return m_stage.kind == CardStage::Kind::curate; }

private:
    qsizetype indexOf(const QString& url) const;

    QList<Clip> m_clips;
    std::optional<int> m_listingCount;
    QMap<QDateTime, QString> m_names;
    QSet<QString> m_rejected;
    QHash<QString, ZonePick> m_zones;
    QSet<QString> m_selection;
    std::optional<qsizetype> m_anchor;
    CardStage m_stage;
};
