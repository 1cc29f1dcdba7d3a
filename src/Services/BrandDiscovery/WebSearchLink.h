#pragma once

#include <QString>
#include <QUrl>

#include <optional>

// The program's one web-search link builder. The query is used exactly as given (no trimming);
// it is put into the address as a query item, so no text can change the address's shape.
namespace WebSearchLink {

inline const QString searchHost = QStringLiteral("www.google.com");

// "https://<host>/search?q=<query> site:<site>", or the front page for an empty search text.
QUrl googleURL(const QString& query, const std::optional<QString>& site = std::nullopt);

}  // namespace WebSearchLink
