#pragma once

#include <QString>

// The kind of one contact line on an outro card; the card draws the icon of the same name.
enum class ContactKind { phone, email, website, facebook, instagram, linkedin, x };

// One typed contact line of an outro card. Never stored.
struct CardContact {
    ContactKind kind = ContactKind::phone;
    QString text;

    bool operator==(const CardContact&) const = default;
};

size_t qHash(const CardContact& contact, size_t seed = 0);
