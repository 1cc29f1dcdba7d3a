/*
 * Lays out a one-line badge of small text, a provider's mark and its name, and words the matching
 * help sentence. The visible name, the accessible name and the help text share one lookup, so they
 * agree for a given provider.
 */
#include "Features/Shared/PoweredByBadge.h"

#include "Features/Shared/ProviderBrandMark.h"
#include "Features/Shared/TextTone.h"

#include <QHBoxLayout>
#include <QLabel>

namespace {

QLabel* smallText(const QString& text, bool semibold, double strength)
{
    // Created without a parent; adding the label to the badge's layout gives it one, and with that
    // an owner.
    auto* label = new QLabel(text);
    label->setTextFormat(Qt::PlainText);
    QFont font = label->font();
    font.setPointSizeF(9);
    if (semibold)
        font.setWeight(QFont::DemiBold);
    label->setFont(font);
    TextTone::set(label, TextTone::of(label, strength));
    return label;
}

}  // namespace

PoweredByBadge::PoweredByBadge(KeychainStore::Provider provider, QWidget* parent)
    : QWidget(parent)
{
    const QString name = ProviderBrandMark::look(provider).displayName;
    setAccessibleName(QStringLiteral("Powered by ") + name);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    row->addWidget(smallText(QStringLiteral("Powered by"), false, TextTone::tertiary), 0, Qt::AlignVCenter);
    row->addWidget(new ProviderBrandMark(provider, 12), 0, Qt::AlignVCenter);
    row->addWidget(smallText(name, true, TextTone::secondary), 0, Qt::AlignVCenter);
    // Fixed both ways, so a surrounding layout keeps the badge at its size hint rather than
    // stretching it.
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QString PoweredByBadge::helpText(KeychainStore::Provider provider)
{
    return QStringLiteral("This feature is powered by ") + ProviderBrandMark::look(provider).displayName
           + QStringLiteral(".");
}
