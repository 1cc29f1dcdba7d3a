/*
 * Lays out a scrape result as groups of check boxes and turns the ticks back into a choice. The
 * constructor fills one box list per group, in the order of the result's own lists and cut to a
 * maximum length. choice() relies on that: box i of a group is entry i of the matching list in
 * m_result, the widget's own copy. Skipping or sorting entries while building the boxes would make
 * choice() return the wrong ones.
 */
#include "Features/Branding/Discovery/BrandCandidateList.h"

#include "Features/Shared/CheckedState.h"

#include <QCheckBox>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QSet>
#include <QVBoxLayout>

namespace {

constexpr int maxColourRows = 6;
constexpr int maxRowsPerGroup = 8;

QIcon swatchIcon(const QString& hex)
{
    QPixmap pixmap(14, 14);
    // A new pixmap has undefined contents; clearing it keeps the area outside the rounded corners
    // transparent.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QColor(255, 255, 255, 90));
    painter.setBrush(QColor::fromString(hex));
    // The half-pixel inset keeps the one-pixel outline inside the icon: the rectangle runs from
    // 0.5 to 13.5, and half the pen's width on either side makes that 0 to 14.
    painter.drawRoundedRect(QRectF(0.5, 0.5, 13, 13), 3, 3);
    return QIcon(pixmap);
}

void addGroupTitle(QVBoxLayout* layout, const QString& title)
{
    auto* label = new QLabel(title);
    label->setTextFormat(Qt::PlainText);
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    layout->addSpacing(6);
    layout->addWidget(label);
}

}  // namespace

// Records the box in m_boxes, which isEmpty() and boxes() depend on. The caller adds it to its
// group's list as well.
QCheckBox* BrandCandidateList::addBox(QVBoxLayout* layout, const QString& text, const QString& accessibleName,
                                      bool ticked)
{
    auto* box = new QCheckBox(text);  // a check box's text is never read as markup
    box->setChecked(ticked);
    box->setAccessibleName(accessibleName);
    layout->addWidget(box);
    m_boxes.append(box);
    return box;
}

BrandCandidateList::BrandCandidateList(const BrandScrapeResult& result, QWidget* parent)
    : QWidget(parent), m_result(result)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);

    if (!result.logos.isEmpty()) {
        addGroupTitle(layout, QStringLiteral("Logo"));
        for (const LogoCandidate& logo : result.logos.mid(0, maxRowsPerGroup)) {
            const QString address = logo.url.toString();
            const QString kind = logo.isVector ? logo.kind + QStringLiteral(", vector") : logo.kind;
            // The group's list is tested before this box is appended, so it is empty, and the box
            // ticked, for the first logo only. The other groups with this test work the same way.
            QCheckBox* box = addBox(layout, address + QStringLiteral("  (") + kind + u')',
                                    QStringLiteral("Logo ") + address, m_logoBoxes.isEmpty());
            m_logoBoxes.append(box);
            // Acts only on ticking, so the boxes it unticks do not set off further changes, and
            // having no logo ticked remains possible.
            CheckedState::onChange(box, this, [this, box](bool on) {
                if (!on)
                    return;
                for (QCheckBox* other : std::as_const(m_logoBoxes))
                    if (other != box)
                        other->setChecked(false);
            });
        }
    }
    if (!result.colors.isEmpty()) {
        addGroupTitle(layout, QStringLiteral("Colors"));
        for (const ColorHit& colour : result.colors.mid(0, maxColourRows)) {
            // A colour "#1A2B3C" counted 12 times reads "#1A2B3C  (12×)". Only the first starts
            // ticked, so an accent is applied only if the user ticks a second one.
            QCheckBox* box = addBox(layout, QStringLiteral("%1  (%2\u00D7)").arg(colour.hex).arg(colour.count),
                                    QStringLiteral("Color ") + colour.hex, m_colourBoxes.isEmpty());
            box->setIcon(swatchIcon(colour.hex));
            m_colourBoxes.append(box);
        }
        auto* note = new QLabel(QStringLiteral("The first ticked color becomes the primary color, the second the accent."));
        note->setTextFormat(Qt::PlainText);
        note->setWordWrap(true);
        layout->addWidget(note);
    }
    // A description of nothing but white space gets no box, and m_description stays null.
    if (!result.siteDescription.trimmed().isEmpty()) {
        addGroupTitle(layout, QStringLiteral("Brand Voice"));
        m_description = addBox(layout, result.siteDescription, QStringLiteral("Brand voice summary"), true);
    }
    if (!result.phones.isEmpty()) {
        addGroupTitle(layout, QStringLiteral("Phone"));
        for (const QString& phone : result.phones.mid(0, maxRowsPerGroup))
            m_phoneBoxes.append(addBox(layout, phone, QStringLiteral("Phone ") + phone, m_phoneBoxes.isEmpty()));
    }
    if (!result.emails.isEmpty()) {
        addGroupTitle(layout, QStringLiteral("Email"));
        for (const QString& email : result.emails.mid(0, maxRowsPerGroup))
            m_emailBoxes.append(addBox(layout, email, QStringLiteral("Email ") + email, m_emailBoxes.isEmpty()));
    }
    if (!result.socials.isEmpty()) {
        addGroupTitle(layout, QStringLiteral("Social"));
        // Ticks the first link of each platform: for links on platforms A, B and A, the first two
        // start ticked and the third does not.
        QSet<QString> ticked;
        for (const SocialHit& hit : result.socials.mid(0, maxRowsPerGroup)) {
            const QString address = hit.url.toString();
            m_socialBoxes.append(addBox(layout, hit.platform + QStringLiteral(": ") + address,
                                        hit.platform + u' ' + address, !ticked.contains(hit.platform)));
            ticked.insert(hit.platform);
        }
    }
    // m_boxes covers all groups, so this text appears exactly when isEmpty() is true.
    if (m_boxes.isEmpty()) {
        auto* none = new QLabel(QStringLiteral("Nothing usable was found on this page."));
        none->setTextFormat(Qt::PlainText);
        layout->addWidget(none);
    }
    layout->addStretch(1);
}

// Reads the ticks afresh on each call and changes nothing, so it can be called repeatedly while
// the user is still choosing.
BrandScrapeChoice BrandCandidateList::choice() const
{
    BrandScrapeChoice choice;
    for (int i = 0; i < m_logoBoxes.size(); ++i)
        if (m_logoBoxes[i]->isChecked()) {
            choice.logo = m_result.logos[i];
            break;
        }
    // List order decides the roles, not the order of ticking. With the second and fourth boxes
    // ticked, colors[1] becomes primary and colors[3] the accent; a further tick is ignored.
    for (int i = 0; i < m_colourBoxes.size(); ++i) {
        if (!m_colourBoxes[i]->isChecked())
            continue;
        if (!choice.primaryHex)
            choice.primaryHex = m_result.colors[i].hex;
        else if (!choice.accentHex)
            choice.accentHex = m_result.colors[i].hex;
    }
    choice.description = m_description && m_description->isChecked();
    // The loop ends once a phone is set, so the topmost ticked box wins if several are ticked. The
    // e-mail loop does the same.
    for (int i = 0; i < m_phoneBoxes.size() && !choice.phone; ++i)
        if (m_phoneBoxes[i]->isChecked())
            choice.phone = m_result.phones[i];
    for (int i = 0; i < m_emailBoxes.size() && !choice.email; ++i)
        if (m_emailBoxes[i]->isChecked())
            choice.email = m_result.emails[i];
    // Keeps one link per platform, the topmost ticked one, even if the user ticked several of the
    // same platform.
    QSet<QString> platforms;
    for (int i = 0; i < m_socialBoxes.size(); ++i)
        if (m_socialBoxes[i]->isChecked() && !platforms.contains(m_result.socials[i].platform)) {
            platforms.insert(m_result.socials[i].platform);
            choice.socials.append(m_result.socials[i]);
        }
    return choice;
}
