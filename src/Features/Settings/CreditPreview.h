#pragma once

#include "Models/Branding/UserProfile.h"
#include "Platform/FileRef.h"

#include <QString>

#include <optional>

// The end-of-video credit as the You tab previews it: the line the render will carry and the
// picture beside it. Pure; any thread.
struct CreditPreview {
    QString text;
    // The small mark when one is set, even one whose file no longer loads; the logo only when
    // no mark is set.
    std::optional<FileRef> image;

    bool operator==(const CreditPreview&) const = default;

    // None while the credit is off or no name can be credited.
    static std::optional<CreditPreview> of(const UserProfile& profile);

    // The Prefix field's placeholder: a marketing team markets, everyone else produces.
    static QString prefixPlaceholder(UserRole role);
    // The Credit name field's placeholder: the full name exactly as typed, else "your name".
    static QString namePlaceholder(const UserProfile& profile);
};
