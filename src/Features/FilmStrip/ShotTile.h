#pragma once

#include "Features/FilmStrip/FilmTileBase.h"
#include "Models/Listing/ProjectPhoto.h"

#include <QImage>

#include <optional>

class QToolButton;

// One shot of the film: its picture (or a placeholder by kind, or the missing-file mark) with the
// shot's number, a remove button and, for a clip, a camera mark; under it the narration bar:
// clear when no narration plays over the shot, blue when it does, orange where a narration track
// runs out of room. A screen reader hears the shot's number and the item as the library names it
// ("Shot 2, video IMG_021.MOV", with ", file missing" when it is).
class ShotTile : public FilmTileBase {
    Q_OBJECT
public:
    static constexpr QSize wellSize{104, 66};
    static constexpr QSize barSize{92, 3};

    ShotTile(const QUuid& id, QWidget* parent = nullptr);

    void present(int index, const ProjectPhoto& shot, const std::optional<QImage>& thumb, std::optional<bool> covered,
                 bool fileMissing);
    int index() const { return m_index; }
    MediaKind kind() const { return m_kind; }
    bool fileMissing() const { return m_fileMissing; }
    std::optional<bool> covered() const { return m_covered; }
    bool hasThumb() const { return m_thumb.has_value(); }
    QToolButton* removeButton() const { return m_remove; }
    QSize sizeHint() const override;

    // The bar's colour for a coverage: clear, narration blue or orange.
    static QColor barColor(std::optional<bool> covered);

signals:
    void removeClicked(const QUuid& id);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int m_index = 0;
    MediaKind m_kind = MediaKind::still;
    QString m_path;
    bool m_fileMissing = false;
    std::optional<QImage> m_thumb;
    std::optional<bool> m_covered;
    QToolButton* m_remove;
};
