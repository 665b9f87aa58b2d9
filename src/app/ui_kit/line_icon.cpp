// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#include "app/ui_kit/line_icon.h"

#include <QPainter>
#include <QPen>
#include <QRectF>

#include <cmath>
#include <utility>
#include <numbers>

using namespace Qt::Literals::StringLiterals;

namespace lumedra {

namespace {

// Only the five ASCII whitespace characters count. Any other space character stops a reader and
// becomes an error.
bool isSpace(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\f';
}

bool isDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

/// A cursor over path data, after the SVG path grammar.
class PathDataReader
{
public:
    // Holds a view, so the text must outlive the reader.
    explicit PathDataReader(QStringView text) : m_text(text) {}

    bool atEnd() const { return m_pos >= m_text.size(); }
    // Past the end it returns a null QChar, which matches none of the tests below, so callers peek
    // without bounds checks.
    QChar peek() const { return atEnd() ? QChar() : m_text[m_pos]; }
    qsizetype pos() const { return m_pos; }
    void advance() { ++m_pos; }

    void skipSpaces()
    {
        while (!atEnd() && isSpace(m_text[m_pos]))
            ++m_pos;
    }

    /// wsp* ','? wsp*
    void skipSeparator()
    {
        skipSpaces();
        if (peek() == u',') {
            ++m_pos;
            skipSpaces();
        }
    }

    // A number may begin with a sign or a point, as in "-.5" or ".7".
    bool atNumberStart() const
    {
        const QChar c = peek();
        return isDigit(c) || c == u'.' || c == u'+' || c == u'-';
    }

    /// After a complete argument group: true when another group of the same command follows.
    bool moreArguments()
    {
        skipSpaces();
        // With no comma, a number that follows continues the same command. A command letter or the
        // end of the data closes it. In "l7 7-7 7" the '-' starts a second pair.
        if (peek() != u',')
            return atNumberStart();
        const qsizetype comma = m_pos;
        ++m_pos;
        skipSpaces();
        if (atNumberStart())
            return true;
        m_pos = comma; // a comma that leads to no number is the caller's error to report
        return false;
    }

    // Reads an optional sign, then digits with an optional fraction; at least one digit is needed
    // in all. So "1.1.9" reads "1.1" and stops at the second point, which then begins ".9". On
    // failure the position goes back to the start, so the caller's error points at where the
    // number should be.
    std::optional<double> number()
    {
        const qsizetype start = m_pos;
        if (peek() == u'+' || peek() == u'-')
            ++m_pos;
        int digits = 0;
        while (isDigit(peek())) {
            ++m_pos;
            ++digits;
        }
        if (peek() == u'.') {
            ++m_pos;
            while (isDigit(peek())) {
                ++m_pos;
                ++digits;
            }
        }
        if (digits == 0) {
            m_pos = start;
            return std::nullopt;
        }
        // An exponent must have a digit. "2e" is refused as a whole rather than read as 2.
        if (peek() == u'e' || peek() == u'E') {
            ++m_pos;
            if (peek() == u'+' || peek() == u'-')
                ++m_pos;
            if (!isDigit(peek())) {
                m_pos = start;
                return std::nullopt;
            }
            while (isDigit(peek()))
                ++m_pos;
        }
        bool ok = false;
        const double value = m_text.sliced(start, m_pos - start).toDouble(&ok);
        // Values that overflow, such as "1e999", are refused, so no infinity reaches the path.
        if (!ok || !std::isfinite(value)) {
            m_pos = start;
            return std::nullopt;
        }
        return value;
    }

    /// Flags are one character each and need no separator after them.
    std::optional<bool> flag()
    {
        // Reads a single character, which lets compact arcs run flags together. In "a9 9 0 011 1"
        // the reader takes rotation 0, flags 0 and 1, then the end point (1, 1).
        if (peek() == u'0' || peek() == u'1') {
            const bool value = peek() == u'1';
            ++m_pos;
            return value;
        }
        return std::nullopt;
    }

private:
    QStringView m_text;
    qsizetype m_pos = 0;
};

// Rotates p by the angle whose cosine and sine are given. Passing -sinPhi rotates it back.
QPointF rotated(QPointF p, double cosPhi, double sinPhi)
{
    return {cosPhi * p.x() - sinPhi * p.y(), sinPhi * p.x() + cosPhi * p.y()};
}

// The signed angle from u to v, in (-π, π], is the atan2 of their cross and dot products. For
// example, u = (1,0) and v = (0,1) give π/2.
double angleBetween(QPointF u, QPointF v)
{
    return std::atan2(u.x() * v.y() - u.y() * v.x(), u.x() * v.x() + u.y() * v.y());
}

/// An elliptical arc from @p from to @p to, converted from endpoint to centre form and drawn
/// as cubic segments of at most a quarter turn each.
void arcTo(QPainterPath &path, QPointF from, double rx, double ry, double rotationDeg, bool largeArc, bool sweep,
           QPointF to)
{
    // With equal endpoints the arc adds nothing at all, not even a line.
    if (from == to)
        return;
    rx = std::abs(rx);
    ry = std::abs(ry);
    // A zero radius gives a straight line to the end point.
    if (rx == 0 || ry == 0) {
        path.lineTo(to);
        return;
    }
    const double phi = rotationDeg * std::numbers::pi / 180.0;
    const double cosPhi = std::cos(phi);
    const double sinPhi = std::sin(phi);

    // Half the chord, turned into the ellipse's own axes. The steps below work in that frame and
    // turn back at the end.
    const QPointF half = (from - to) / 2.0;
    const QPointF p1 = rotated(half, cosPhi, -sinPhi);
    const double x1 = p1.x();
    const double y1 = p1.y();

    // Radii too small to span the endpoints grow just enough to do so.
    const double lambda = (x1 * x1) / (rx * rx) + (y1 * y1) / (ry * ry);
    // For example, from (0,0) to (10,0) with rx = ry = 2: x1 = -5, lambda = 25/4 = 6.25, s = 2.5.
    // Both radii become 5, the smallest circle through both points.
    if (lambda > 1) {
        const double s = std::sqrt(lambda);
        rx *= s;
        ry *= s;
    }
    const double rx2 = rx * rx;
    const double ry2 = ry * ry;
    const double den = rx2 * y1 * y1 + ry2 * x1 * x1;
    // Clamping at 0 keeps rounding just below zero from producing NaN when the radii were just
    // scaled to fit, where the numerator is about 0.
    double coef = std::sqrt(std::max(0.0, (rx2 * ry2 - den) / den));
    // Of the two possible centres, equal large-arc and sweep flags take the one on the negative
    // side.
    if (largeArc == sweep)
        coef = -coef;
    const QPointF centreP(coef * rx * y1 / ry, -coef * ry * x1 / rx);
    const QPointF centre = rotated(centreP, cosPhi, sinPhi) + (from + to) / 2.0;

    // u and v are the start and end directions seen from the centre, scaled onto the unit circle.
    // theta1 is the start angle and delta the angle swept.
    const QPointF u((x1 - centreP.x()) / rx, (y1 - centreP.y()) / ry);
    const QPointF v((-x1 - centreP.x()) / rx, (-y1 - centreP.y()) / ry);
    const double theta1 = angleBetween({1, 0}, u);
    double delta = angleBetween(u, v);
    // The sweep flag fixes the direction. With sweep 0, delta must be negative, so π/2 becomes
    // -3π/2; with sweep 1 it must be positive.
    if (!sweep && delta > 0)
        delta -= 2 * std::numbers::pi;
    else if (sweep && delta < 0)
        delta += 2 * std::numbers::pi;

    // One cubic per quarter turn or part of one. 3π/2 gives 3 segments and π gives 2. The 1e-9
    // keeps an exact quarter turn from rounding up to 2.
    const int segments = std::max(1, int(std::ceil(std::abs(delta) / (std::numbers::pi / 2) - 1e-9)));
    const double step = delta / segments;
    // The control-point distance for a cubic that follows a circular arc of this step. It is
    // applied on the unit circle, then stretched by rx and ry and rotated.
    const double k = 4.0 / 3.0 * std::tan(step / 4);
    const auto onEllipse = [&](double x, double y) {
        return centre + rotated(QPointF(rx * x, ry * y), cosPhi, sinPhi);
    };
    for (int i = 0; i < segments; ++i) {
        const double a0 = theta1 + i * step;
        const double a1 = a0 + step;
        const double c0 = std::cos(a0), s0 = std::sin(a0);
        const double c1 = std::cos(a1), s1 = std::sin(a1);
        // The last segment ends exactly at `to`, so rounding leaves no gap before the next
        // command, which starts from `to`.
        const QPointF end = i + 1 == segments ? to : onEllipse(c1, s1);
        path.cubicTo(onEllipse(c0 - k * s0, s0 + k * c0), onEllipse(c1 + k * s1, s1 - k * c1), end);
    }
}

// How many values one group of each command takes, in either case. -1 marks a character that is
// not a command, which appendPathData reports.
int argumentCount(QChar command)
{
    switch (command.toUpper().unicode()) {
    case u'M': case u'L': case u'T': return 2;
    case u'H': case u'V': return 1;
    case u'C': return 6;
    case u'S': case u'Q': return 4;
    case u'A': return 7;
    case u'Z': return 0;
    }
    return -1;
}

QString errorAt(qsizetype pos, const QString &what)
{
    return u"path data, character %1: %2"_s.arg(pos).arg(what);
}

} // namespace

// Appends each command's segments to path while tracking the current point, the subpath start and
// the last control point. On an error it returns false with the character position in *error, and
// segments appended before the error stay in path.
bool appendPathData(QStringView data, QPainterPath &path, QString *error)
{
    const auto fail = [error](const QString &why) {
        if (error)
            *error = why;
        return false;
    };
    // Winding fill, so a filled icon shades overlapping subpaths as one area.
    path.setFillRule(Qt::WindingFill);
    PathDataReader in(data);
    QPointF current;
    QPointF subpathStart;
    QPointF lastControl; // the last C/S or Q/T control point, for the smooth forms' reflection
    QChar previous;      // the previous segment's command, upper case
    bool started = false;

    in.skipSpaces();
    if (in.atEnd())
        return fail(errorAt(0, u"no data"_s));
    // A command letter may take several argument groups. The do-while repeats the command until
    // moreArguments finds no more, so "L1 2 3 4" draws two lines.
    while (!in.atEnd()) {
        const qsizetype commandPos = in.pos();
        QChar command = in.peek();
        const int count = argumentCount(command);
        if (count < 0)
            return fail(errorAt(commandPos, u"'%1' is not a path command"_s.arg(command)));
        in.advance();
        // The data must start with M or m. A leading m is measured from (0,0), since current
        // starts there.
        if (!started && command.toUpper() != u'M')
            return fail(errorAt(commandPos, u"path data must begin with a move"_s));
        started = true;

        // Z closes the subpath and moves the current point back to its start, so a following
        // relative command is measured from there.
        if (count == 0) {
            path.closeSubpath();
            current = subpathStart;
            previous = u'Z';
            in.skipSpaces();
            continue;
        }

        in.skipSpaces();
        bool firstGroup = true;
        do {
            double a[7] = {};
            for (int i = 0; i < count; ++i) {
                if (i > 0)
                    in.skipSeparator();
                // The fourth and fifth values of an arc are flags, each read as a single
                // character.
                const bool isFlag = command.toUpper() == u'A' && (i == 3 || i == 4);
                if (isFlag) {
                    const std::optional<bool> f = in.flag();
                    if (!f)
                        return fail(errorAt(in.pos(), u"expected a 0 or 1 flag for '%1'"_s.arg(command)));
                    a[i] = *f ? 1 : 0;
                } else {
                    const std::optional<double> n = in.number();
                    if (!n)
                        return fail(errorAt(in.pos(), u"expected a number for '%1'"_s.arg(command)));
                    a[i] = *n;
                }
            }

            const bool relative = command.isLower();
            // Relative commands add to the current point, absolute ones to (0,0). H and V change
            // only their one coordinate below.
            const QPointF origin = relative ? current : QPointF();
            const QChar upper = command.toUpper();
            switch (upper.unicode()) {
            case u'M':
                current = origin + QPointF(a[0], a[1]);
                if (firstGroup) {
                    path.moveTo(current);
                    subpathStart = current;
                } else {
                    path.lineTo(current);
                }
                break;
            case u'L':
                current = origin + QPointF(a[0], a[1]);
                path.lineTo(current);
                break;
            case u'H':
                current.setX(relative ? current.x() + a[0] : a[0]);
                path.lineTo(current);
                break;
            case u'V':
                current.setY(relative ? current.y() + a[0] : a[0]);
                path.lineTo(current);
                break;
            case u'C': {
                const QPointF c1 = origin + QPointF(a[0], a[1]);
                lastControl = origin + QPointF(a[2], a[3]);
                current = origin + QPointF(a[4], a[5]);
                path.cubicTo(c1, lastControl, current);
                break;
            }
            case u'S': {
                // S reflects the last control point through the current point only after C or S;
                // otherwise its first control is the current point. Current (10,10) with last
                // control (8,6) gives (12,14).
                const QPointF c1 = previous == u'C' || previous == u'S' ? 2 * current - lastControl : current;
                lastControl = origin + QPointF(a[0], a[1]);
                current = origin + QPointF(a[2], a[3]);
                path.cubicTo(c1, lastControl, current);
                break;
            }
            case u'Q':
                lastControl = origin + QPointF(a[0], a[1]);
                current = origin + QPointF(a[2], a[3]);
                path.quadTo(lastControl, current);
                break;
            case u'T':
                // T reflects the same way, but only after Q or T.
                lastControl = previous == u'Q' || previous == u'T' ? 2 * current - lastControl : current;
                current = origin + QPointF(a[0], a[1]);
                path.quadTo(lastControl, current);
                break;
            case u'A': {
                const QPointF to = origin + QPointF(a[5], a[6]);
                arcTo(path, current, a[0], a[1], a[2], a[3] != 0, a[4] != 0, to);
                current = to;
                break;
            }
            }
            // Pairs after a move's first are lines.
            previous = upper == u'M' ? u'L' : upper;
            // Pairs after the first become L or l. previous is set to 'L', so a following S or T
            // does not reflect.
            if (upper == u'M')
                command = relative ? u'l' : u'L';
            firstGroup = false;
        } while (in.moreArguments());
    }
    return true;
}

namespace {

/// The elements' tag-and-attribute syntax, as our icon sources write it.
class ElementReader
{
public:
    // Accepts only self-closing elements with double-quoted values. There are no entities, no
    // closing or nested tags, and no text between elements.
    explicit ElementReader(QStringView text) : m_text(text) {}

    struct Attribute {
        QStringView name;
        QStringView value;
    };
    struct Element {
        QStringView name;
        QList<Attribute> attributes;
    };

    bool atEnd()
    {
        skipSpaces();
        return m_pos >= m_text.size();
    }

    // Reads one element up to "/>". Attributes must be separated by whitespace and may not repeat.
    // The views it returns point into the source text.
    std::optional<Element> next(QString &error)
    {
        skipSpaces();
        if (!take(u'<'))
            return failed(error, u"expected '<'"_s);
        Element element;
        element.name = name();
        if (element.name.isEmpty())
            return failed(error, u"expected an element name"_s);
        for (;;) {
            // Catches attributes run together, as in d="1"x="2", which fails with "expected a
            // space".
            const bool spaced = skipSpaces();
            if (take(u'/')) {
                if (!take(u'>'))
                    return failed(error, u"expected '>' after '/'"_s);
                return element;
            }
            if (!spaced)
                return failed(error, u"expected a space, '/>' or an attribute"_s);
            Attribute attribute;
            attribute.name = name();
            if (attribute.name.isEmpty())
                return failed(error, u"expected an attribute name or '/>'"_s);
            if (!take(u'=') || !take(u'"'))
                return failed(error, u"expected =\" after '%1'"_s.arg(attribute.name));
            const qsizetype start = m_pos;
            // A value stops at '"', '<' or '&'. An entity or a stray '<' therefore fails at the
            // take of the closing quote below.
            while (m_pos < m_text.size() && m_text[m_pos] != u'"' && m_text[m_pos] != u'<'
                   && m_text[m_pos] != u'&')
                ++m_pos;
            if (!take(u'"'))
                return failed(error, u"unterminated or escaped value of '%1'"_s.arg(attribute.name));
            // m_pos - 1 leaves out the closing quote just taken.
            attribute.value = m_text.sliced(start, m_pos - 1 - start);
            for (const Attribute &seen : std::as_const(element.attributes))
                if (seen.name == attribute.name)
                    return failed(error, u"'%1' given twice"_s.arg(attribute.name));
            element.attributes.append(attribute);
        }
    }

private:
    bool skipSpaces()
    {
        const qsizetype start = m_pos;
        while (m_pos < m_text.size() && isSpace(m_text[m_pos]))
            ++m_pos;
        return m_pos > start;
    }

    bool take(QChar c)
    {
        if (m_pos < m_text.size() && m_text[m_pos] == c) {
            ++m_pos;
            return true;
        }
        return false;
    }

    // Names are only a-z and '-'. "stroke-width" reads whole, while a digit or capital ends the
    // name.
    QStringView name()
    {
        const qsizetype start = m_pos;
        while (m_pos < m_text.size() && ((m_text[m_pos] >= u'a' && m_text[m_pos] <= u'z') || m_text[m_pos] == u'-'))
            ++m_pos;
        return m_text.sliced(start, m_pos - start);
    }

    // Returns nullopt_t, so next() can return it straight into its optional.
    std::nullopt_t failed(QString &error, const QString &why) const
    {
        error = u"character %1: %2"_s.arg(m_pos).arg(why);
        return std::nullopt;
    }

    QStringView m_text;
    qsizetype m_pos = 0;
};

/// A whole attribute value as one number.
std::optional<double> numberValue(QStringView text)
{
    PathDataReader in(text);
    const std::optional<double> value = in.number();
    if (!value || !in.atEnd())
        return std::nullopt;
    return value;
}

// A name's position in allowed is its index into readLineIcon's numbers and given arrays. Every
// required name must also be in allowed.
struct ElementRule {
    QStringView name;
    QList<QStringView> allowed;  // besides stroke-width
    QList<QStringView> required;
};

const ElementRule *ruleFor(QStringView name)
{
    // A circle needs only r, with cx and cy at 0 when absent. A rect needs width and height, with
    // x and y at 0 when absent.
    static const ElementRule rules[] = {
        {u"path", {u"d"}, {u"d"}},
        {u"circle", {u"cx", u"cy", u"r"}, {u"r"}},
        {u"rect", {u"x", u"y", u"width", u"height", u"rx", u"ry"}, {u"width", u"height"}},
    };
    for (const ElementRule &rule : rules)
        if (rule.name == name)
            return &rule;
    return nullptr;
}

} // namespace

// Each element becomes one LineIconShape with its own path and stroke width, in source order. The
// first error rejects the whole source, and an empty source fails with "no elements".
std::optional<LineIcon> readLineIcon(QStringView source, QString *error)
{
    QString why;
    const auto fail = [&](const QString &reason) -> std::optional<LineIcon> {
        if (error)
            *error = reason;
        return std::nullopt;
    };

    LineIcon icon;
    ElementReader reader(source);
    while (!reader.atEnd()) {
        const std::optional<ElementReader::Element> element = reader.next(why);
        if (!element)
            return fail(why);
        const ElementRule *rule = ruleFor(element->name);
        if (!rule)
            return fail(u"<%1> is not a line icon element"_s.arg(element->name));

        LineIconShape shape;
        QStringView pathData;
        // Six slots, the length of the longest allowed list, which is rect's.
        double numbers[6] = {}; // the element's numeric attributes, in its rule's order
        bool given[6] = {};
        for (const ElementReader::Attribute &attribute : element->attributes) {
            // Any element may carry stroke-width, which must be above zero. Without it the shape
            // keeps LineIconShape's default width.
            if (attribute.name == u"stroke-width") {
                const std::optional<double> width = numberValue(attribute.value);
                if (!width || *width <= 0)
                    return fail(u"<%1>: stroke-width \"%2\" is not a positive number"_s.arg(element->name,
                                                                                           attribute.value));
                shape.strokeWidth = *width;
                continue;
            }
            const qsizetype index = rule->allowed.indexOf(attribute.name);
            if (index < 0)
                return fail(u"<%1> does not take '%2'"_s.arg(element->name, attribute.name));
            // Indexed by position in the rule. For a rect, "rx" is 4 and "ry" is 5.
            given[index] = true;
            if (attribute.name == u"d") {
                pathData = attribute.value;
                continue;
            }
            const std::optional<double> value = numberValue(attribute.value);
            if (!value)
                return fail(u"<%1>: %2 \"%3\" is not a number"_s.arg(element->name, attribute.name, attribute.value));
            numbers[index] = *value;
        }
        for (QStringView required : rule->required)
            if (!given[rule->allowed.indexOf(required)])
                return fail(u"<%1> needs '%2'"_s.arg(element->name, required));

        shape.path.setFillRule(Qt::WindingFill);
        if (element->name == u"path") {
            if (!appendPathData(pathData, shape.path, &why))
                return fail(why);
        } else if (element->name == u"circle") {
            // For a circle, numbers[0] and numbers[1] are cx and cy, and numbers[2] is r.
            if (numbers[2] <= 0)
                return fail(u"<circle>: r must be positive"_s);
            shape.path.addEllipse(QPointF(numbers[0], numbers[1]), numbers[2], numbers[2]);
        } else {
            const double width = numbers[2];
            const double height = numbers[3];
            if (width <= 0 || height <= 0)
                return fail(u"<rect>: width and height must be positive"_s);
            if ((given[4] && numbers[4] < 0) || (given[5] && numbers[5] < 0))
                return fail(u"<rect>: rx and ry may not be negative"_s);
            // A missing corner radius takes the other one's value.
            double rx = given[4] ? numbers[4] : numbers[5];
            double ry = given[5] ? numbers[5] : numbers[4];
            // Each radius is limited to half its side. For example, width 7.5 with rx 5 gives rx
            // 3.75, and a rect with rx 1.5 and no ry gets ry 1.5.
            rx = std::min(rx, width / 2);
            ry = std::min(ry, height / 2);
            const QRectF rect(numbers[0], numbers[1], width, height);
            // A zero radius on either axis, given or taken over, draws square corners.
            if (rx > 0 && ry > 0)
                shape.path.addRoundedRect(rect, rx, ry);
            else
                shape.path.addRect(rect);
        }
        icon.shapes.append(shape);
    }
    if (icon.shapes.isEmpty())
        return fail(u"no elements"_s);
    return icon;
}

// Scales the grid onto target on each axis separately, so a non-square target stretches the icon.
// The painter's state is saved and restored, so the caller's transform and pen are untouched.
void paintLineIcon(QPainter &painter, const LineIcon &icon, const QRectF &target, const QColor &color, bool filled)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(target.topLeft());
    painter.scale(target.width() / kLineIconGrid, target.height() / kLineIconGrid);
    // fromRgb drops the colour's alpha. The ink is always opaque and the shade always 35% opaque,
    // whatever alpha color had.
    const QColor ink = QColor::fromRgb(color.rgb());
    QColor shade = ink;
    shade.setAlphaF(0.35f);
    // The width is in grid units because the painter is scaled, so lines thicken with the icon's
    // size. Round caps draw a near-zero-length segment as a dot.
    QPen pen(ink, kLineIconStrokeWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    for (const LineIconShape &shape : icon.shapes) {
        // Each element fills, then strokes, before the next one paints over it.
        if (filled)
            painter.fillPath(shape.path, shade);
        // Set per shape, so a stroke-width on one element does not carry over to the next.
        pen.setWidthF(shape.strokeWidth);
        painter.strokePath(shape.path, pen);
    }
    painter.restore();
}

// For the program's own sources. A failure is logged with label and gives an empty LineIcon that
// paints nothing, instead of an optional the caller must check.
LineIcon readOwnLineIcon(QStringView source, const QString &label)
{
    QString error;
    std::optional<LineIcon> icon = readLineIcon(source, &error);
    if (!icon)
        qWarning("%s cannot be read: %s", qPrintable(label), qPrintable(error));
    return icon.value_or(LineIcon{});
}

} // namespace lumedra
