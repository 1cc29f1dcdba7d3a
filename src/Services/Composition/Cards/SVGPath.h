#pragma once

#include <QChar>
#include <QList>
#include <QPainterPath>
#include <QString>

// SVG path data ("d" attributes): the contact icons and the provider marks of the settings screens.
namespace SVGPath {

struct Token {
    QChar command;
    QList<double> numbers;
    bool operator==(const Token&) const = default;
};

QList<Token> tokenize(const QString& data);

// The path in the data's own coordinates.
QPainterPath path(const QString& data);

}  // namespace SVGPath
