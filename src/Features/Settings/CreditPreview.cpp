/*
 * Derives the credit preview and its placeholders from the profile alone, leaving the rules for
 * line and picture to creatorCredit() and cardMark().
 */
#include "Features/Settings/CreditPreview.h"

std::optional<CreditPreview> CreditPreview::of(const UserProfile& profile)
{
    const std::optional<QString> credit = profile.creatorCredit();
    // Without a line there is no preview at all, even when a mark is set.
    if (!credit)
        return std::nullopt;
    return CreditPreview{*credit, profile.cardMark()};
}

QString CreditPreview::prefixPlaceholder(UserRole role)
{
    return role == UserRole::brokerageMarketing ? QStringLiteral("Marketed by") : QStringLiteral("Produced by");
}

QString CreditPreview::namePlaceholder(const UserProfile& profile)
{
    return profile.fullName.isEmpty() ? QStringLiteral("your name") : profile.fullName;
}
