#pragma once

#include <QString>

#include <expected>

// What a pasted key becomes before it is stored or sent: blanks and line breaks around it go,
// and a control character left inside it (a line break in the middle of a paste) refuses the
// key, since no header may carry it. Pure; any thread.
namespace ProviderKeyText {

// The trimmed key, or the user text saying why it cannot be used.
std::expected<QString, QString> cleaned(const QString& typed);

}  // namespace ProviderKeyText
