#pragma once

#include "Models/Branding/UserProfile.h"

#include <QList>
#include <QString>

// The You tab's role picker: its choices in order and the line under it that says what the
// stored role means for the assistant. Pure; any thread.
namespace RoleLines {

// Every role, in the picker's order.
QList<UserRole> choices();
// The picker's label: "Something else" for `other`, whatever the user's own words are.
QString label(UserRole role);
// The line under the picker.
QString line(UserRole role);

}  // namespace RoleLines
