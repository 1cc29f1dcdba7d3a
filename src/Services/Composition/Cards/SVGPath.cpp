#include "Services/Composition/Cards/SVGPath.h"

#include <QPointF>
#include <QTransform>

#include <cmath>
#include <numbers>
#include <optional>

namespace SVGPath {

namespace {

bool isSeparator(QChar c)
{
    return c == u' ' || c == u',' || c == u'\n' || c == u'\t';
}

bool isDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// Reads one number at `i`: an optional sign, then digits with at most one point. A second point or
// a sign ends it, which is how compact path data runs numbers together. Moves `i` past what it
// read, even when that was no number (a lone sign, or a character that starts none).
std::optional<double> readNumber(const QString& data, qsizetype& i)
{
    const qsizetype start = i;
    if (i < data.size() && (data[i] == u'+' || data[i] == u'-'))
        ++i;
    bool sawPoint = false;
    while (i < data.size() && (isDigit(data[i]) || (data[i] == u'.' && !sawPoint))) {
        sawPoint = sawPoint || data[i] == u'.';
        ++i;
    }
    bool ok = false;
    const double value = data.mid(start, i - start).toDouble(&ok);
    if (!ok)
        return std::nullopt;
    return value;
}

// The angle from u to v, signed, in radians.
double vectorAngle(QPointF u, QPointF v)
{
    return std::atan2(u.x() * v.y() - u.y() * v.x(), u.x() * v.x() + u.y() * v.y());
}

// Appends an elliptical arc from the current point to `end` (SVG's endpoint parameters), turned
// into the centre form and drawn as cubic pieces of at most a quarter turn each.
void addArc(QPainterPath& path, QPointF from, double rx, double ry, double rotationDegrees, bool largeArc, bool sweep,
            QPointF end)
{
    if (rx == 0 || ry == 0) {
        path.lineTo(end);
        return;
    }
    if (from == end)
        return;  // an arc to where it starts has no size
    rx = std::abs(rx);
    ry = std::abs(ry);
    const double phi = rotationDegrees * std::numbers::pi / 180;
    const double cosPhi = std::cos(phi), sinPhi = std::sin(phi);
    const double dx = (from.x() - end.x()) / 2, dy = (from.y() - end.y()) / 2;
    const double x1 = cosPhi * dx + sinPhi * dy;
    const double y1 = -sinPhi * dx + cosPhi * dy;

    const double lambda = x1 * x1 / (rx * rx) + y1 * y1 / (ry * ry);
    if (lambda > 1) {
        rx *= std::sqrt(lambda);
        ry *= std::sqrt(lambda);
    }
    const double numerator = rx * rx * ry * ry - rx * rx * y1 * y1 - ry * ry * x1 * x1;
    const double denominator = rx * rx * y1 * y1 + ry * ry * x1 * x1;
    double coefficient = std::sqrt(std::max(0.0, numerator / denominator));
    if (largeArc == sweep)
        coefficient = -coefficient;
    const double cxPrime = coefficient * rx * y1 / ry;
    const double cyPrime = -coefficient * ry * x1 / rx;
    const QPointF centre(cosPhi * cxPrime - sinPhi * cyPrime + (from.x() + end.x()) / 2,
                         sinPhi * cxPrime + cosPhi * cyPrime + (from.y() + end.y()) / 2);

    const QPointF u((x1 - cxPrime) / rx, (y1 - cyPrime) / ry);
    const QPointF v((-x1 - cxPrime) / rx, (-y1 - cyPrime) / ry);
    const double theta1 = vectorAngle(QPointF(1, 0), u);
    double delta = vectorAngle(u, v);
    if (!sweep && delta > 0)
        delta -= 2 * std::numbers::pi;
    else if (sweep && delta < 0)
        delta += 2 * std::numbers::pi;

    // The unit circle, placed by translate(centre) · rotate(φ) · scale(rx, ry).
    const QTransform place = QTransform().translate(centre.x(), centre.y()).rotateRadians(phi).scale(rx, ry);
    const int pieces = std::max(1, int(std::ceil(std::abs(delta) / (std::numbers::pi / 2) - 1e-9)));
    const double step = delta / pieces;
    const double handle = 4.0 / 3.0 * std::tan(step / 4);
    double angle = theta1;
    for (int piece = 0; piece < pieces; ++piece) {
        const double next = angle + step;
        const QPointF a(std::cos(angle), std::sin(angle));
        const QPointF b(std::cos(next), std::sin(next));
        const QPointF control1 = a + handle * QPointF(-a.y(), a.x());
        const QPointF control2 = b - handle * QPointF(-b.y(), b.x());
        // The last piece ends exactly on the given point, free of rounding.
        const QPointF pieceEnd = piece == pieces - 1 ? end : place.map(b);
        path.cubicTo(place.map(control1), place.map(control2), pieceEnd);
        angle = next;
    }
}

// Walks the tokens, keeping the current point, the subpath's start and the control point a
// following smooth curve may reflect.
class PathBuilder {
public:
    QPainterPath build(const QList<Token>& tokens)
    {
        for (const Token& token : tokens)
            add(token);
        return path_;
    }

private:
    void add(const Token& token)
    {
        const QChar command = token.command.toUpper();
        const bool relative = token.command != command;
        const QList<double>& n = token.numbers;
        const auto point = [&](qsizetype at) {
            const QPointF p(n[at], n[at + 1]);
            return relative ? current_ + p : p;
        };
        std::optional<QPointF> cubicControl, quadControl;

        if (command == u'M') {
            for (qsizetype at = 0; at + 2 <= n.size(); at += 2) {
                const QPointF p = point(at);
                if (at == 0) {
                    path_.moveTo(p);
                    start_ = p;
                } else {
                    path_.lineTo(p);
                }
                current_ = p;
            }
        } else if (command == u'L') {
            for (qsizetype at = 0; at + 2 <= n.size(); at += 2)
                lineTo(point(at));
        } else if (command == u'H') {
            for (double x : n)
                lineTo(QPointF(relative ? current_.x() + x : x, current_.y()));
        } else if (command == u'V') {
            for (double y : n)
                lineTo(QPointF(current_.x(), relative ? current_.y() + y : y));
        } else if (command == u'C') {
            for (qsizetype at = 0; at + 6 <= n.size(); at += 6) {
                const QPointF c1 = point(at), c2 = point(at + 2), end = point(at + 4);
                path_.cubicTo(c1, c2, end);
                cubicControl = c2;
                current_ = end;
            }
        } else if (command == u'S') {
            std::optional<QPointF> previous = cubicControl_;
            for (qsizetype at = 0; at + 4 <= n.size(); at += 4) {
                const QPointF c1 = previous ? 2 * current_ - *previous : current_;
                const QPointF c2 = point(at), end = point(at + 2);
                path_.cubicTo(c1, c2, end);
                cubicControl = previous = c2;
                current_ = end;
            }
        } else if (command == u'Q') {
            for (qsizetype at = 0; at + 4 <= n.size(); at += 4) {
                const QPointF control = point(at), end = point(at + 2);
                path_.quadTo(control, end);
                quadControl = control;
                current_ = end;
            }
        } else if (command == u'T') {
            std::optional<QPointF> previous = quadControl_;
            for (qsizetype at = 0; at + 2 <= n.size(); at += 2) {
                const QPointF control = previous ? 2 * current_ - *previous : current_;
                const QPointF end = point(at);
                path_.quadTo(control, end);
                quadControl = previous = control;
                current_ = end;
            }
        } else if (command == u'A') {
            for (qsizetype at = 0; at + 7 <= n.size(); at += 7) {
                const QPointF end = point(at + 5);
                addArc(path_, current_, n[at], n[at + 1], n[at + 2], n[at + 3] != 0, n[at + 4] != 0, end);
                current_ = end;
            }
        } else if (command == u'Z') {
            path_.closeSubpath();
            current_ = start_;
        }
        // Only the command directly before a smooth curve lends it a control point.
        cubicControl_ = cubicControl;
        quadControl_ = quadControl;
    }

    void lineTo(QPointF p)
    {
        path_.lineTo(p);
        current_ = p;
    }

    QPainterPath path_;
    QPointF current_;
    QPointF start_;
    std::optional<QPointF> cubicControl_;
    std::optional<QPointF> quadControl_;
};

}  // namespace

QList<Token> tokenize(const QString& data)
{
    QList<Token> tokens;
    qsizetype i = 0;
    while (i < data.size()) {
        const QChar c = data[i++];
        if (!c.isLetter())
            continue;  // before the first command, or after a command's numbers ended early
        Token token{c, {}};
        while (true) {
            while (i < data.size() && isSeparator(data[i]))
                ++i;
            if (i >= data.size() || data[i].isLetter())
                break;
            const std::optional<double> number = readNumber(data, i);
            if (!number)
                break;
            token.numbers.append(*number);
        }
        tokens.append(token);
    }
    return tokens;
}

QPainterPath path(const QString& data)
{
    QPainterPath result = PathBuilder().build(tokenize(data));
    result.setFillRule(Qt::OddEvenFill);
    return result;
}

}  // namespace SVGPath
