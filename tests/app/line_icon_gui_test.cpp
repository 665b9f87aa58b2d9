// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#include "app/ui_kit/icons.h"
#include "app/ui_kit/line_icon.h"
#include "clients/cliente_hub_page.h"

#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QSvgRenderer>

#include <gtest/gtest.h>

#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace lumedra {

namespace {

// Relies on IconName running from 0 to warning without gaps, with warning last; the loops below
// cast each index back to IconName.
constexpr int kIconCount = int(IconName::warning) + 1;

// A parse failure is reported as a non-fatal failure carrying the parser's message, and whatever
// path results is still returned, so the caller's comparison fails as well.
QPainterPath pathOf(QStringView data)
{
    QPainterPath path;
    QString error;
    EXPECT_TRUE(appendPathData(data, path, &error)) << error.toStdString();
    return path;
}

// One "type:x,y" token per element, used only in failure messages so that two mismatched paths can
// be read side by side.
std::string describe(const QPainterPath &path)
{
    std::string out;
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element e = path.elementAt(i);
        out += std::to_string(int(e.type)) + ":" + std::to_string(e.x) + "," + std::to_string(e.y) + " ";
    }
    return out;
}

// Type and element count must match exactly and coordinates within 1e-9, so two paths built from
// different elements count as different even if they would draw alike.
bool samePath(const QPainterPath &a, const QPainterPath &b)
{
    if (a.elementCount() != b.elementCount())
        return false;
    for (int i = 0; i < a.elementCount(); ++i) {
        const QPainterPath::Element ea = a.elementAt(i);
        const QPainterPath::Element eb = b.elementAt(i);
        if (ea.type != eb.type || std::abs(ea.x - eb.x) > 1e-9 || std::abs(ea.y - eb.y) > 1e-9)
            return false;
    }
    return true;
}

// Each spelling must give exactly the path of its plainly written twin.
TEST(PathData, terseSpellingsReadAsTheirPlainForms)
{
    // Example: in "M.7.5-1.3-2" a second dot or a sign starts a new number, giving 0.7,0.5 and
    // -1.3,-2, and a pair after a move continues as a line. In "a1 1 0 0110 10" the flags take a
    // single digit each, so "0110" reads as flags 0 and 1 and then x = 10.
    const struct {
        const char16_t *terse;
        const char16_t *plain;
    } cases[] = {
        {u"M.7.5-1.3-2", u"M0.7 0.5L-1.3 -2"},
        {u"M1e1,2E-1l1e+0 0", u"M10 0.2L11 0.2"},
        {u"M1.e1-.5e-1", u"M10 -0.05"},
        {u"M 1 , 2 L3,4", u"M1 2L3 4"},
        {u"\n M1 2\tL3 4 \n", u"M1 2L3 4"},
        {u"m1 1 2 2", u"M1 1L3 3"},
        {u"M1 1 2 2 3 3", u"M1 1L2 2L3 3"},
        {u"M1 1l1 1 1 1", u"M1 1L2 2L3 3"},
        {u"M1 1m1 1l1 0", u"M1 1M2 2L3 2"},
        {u"M1 1h2v3H0V0", u"M1 1L3 1L3 4L0 4L0 0"},
        {u"M1 1h1 1v1 1", u"M1 1L2 1L3 1L3 2L3 3"},
        {u"M1 1c1 0 2 1 2 2", u"M1 1C2 1 3 2 3 3"},
        {u"M0 0C1 0 2 1 2 2S3 4 4 4", u"M0 0C1 0 2 1 2 2C2 3 3 4 4 4"},
        {u"M0 0c1 0 2 1 2 2s1 2 2 2", u"M0 0C1 0 2 1 2 2C2 3 3 4 4 4"},
        {u"M0 0C1 0 2 1 2 2S3 4 4 4 5 5 6 6", u"M0 0C1 0 2 1 2 2C2 3 3 4 4 4C5 4 5 5 6 6"},
        {u"M0 0L1 1S2 2 3 3", u"M0 0L1 1C1 1 2 2 3 3"},
        {u"M0 0Q1 0 2 2T4 4", u"M0 0Q1 0 2 2Q3 4 4 4"},
        {u"M0 0q1 0 2 2t2 2t1 0", u"M0 0Q1 0 2 2Q3 4 4 4Q5 4 5 4"},
        {u"M0 0L1 1T3 3", u"M0 0L1 1Q1 1 3 3"},
        {u"M0 0C1 0 2 1 2 2T4 4", u"M0 0C1 0 2 1 2 2Q2 2 4 4"},
        {u"M1 1l2 0z m1 1l1 0", u"M1 1L3 1ZM2 2L3 2"},
        {u"M1 1l2 0zl0 2", u"M1 1L3 1ZM1 1L1 3"},
        {u"M1 1l2 0ZL5 5z", u"M1 1L3 1ZM1 1L5 5Z"},
        {u"M0 0a1 1 0 0110 10", u"M0 0a1 1 0 0 1 10 10"},
        {u"M0 0a1 1 0 1,0 10 10", u"M0 0a1 1 0 1 0 10 10"},
        {u"M0 0a1 1 0 0 1 2 0 1 1 0 0 1 2 0", u"M0 0A1 1 0 0 1 2 0A1 1 0 0 1 4 0"},
        {u"M3 3a2 2 0 0 1 4 0", u"M3 3A2 2 0 0 1 7 3"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.terse).toStdString());
        const QPainterPath terse = pathOf(c.terse);
        const QPainterPath plain = pathOf(c.plain);
        // On failure both element lists are printed for comparison.
        EXPECT_TRUE(samePath(terse, plain)) << describe(terse) << "\nvs\n" << describe(plain);
    }
}

// Which of the four candidate arcs is drawn shows in the point halfway along it.
TEST(PathData, arcsTakeTheSideAndSizeTheirFlagsAndRadiiSay)
{
    // Example: for radius 10 between (0,0) and (10,0), the centre lies sqrt(100 - 25) = sqrt(75)
    // from the chord's midpoint, so the small arc bulges 10 - sqrt(75) ≈ 1.34 and the large one 10
    // + sqrt(75) ≈ 18.66. The sweep flag picks the side, and sweep 1 gives negative y here. For A2
    // 1 the radii grow to 10 by 5, half the 10-unit chord, so the apex is at y = -2.5.
    const struct {
        const char16_t *data;
        QPointF halfway;
    } cases[] = {
        {u"M0 0A5 5 0 0 1 10 0", {5, -5}},
        {u"M0 0A5 5 0 0 0 10 0", {5, 5}},
        {u"M0 0A10 10 0 0 1 10 0", {5, std::sqrt(75.0) - 10}},
        {u"M0 0A10 10 0 0 0 10 0", {5, 10 - std::sqrt(75.0)}},
        {u"M0 0A10 10 0 1 1 10 0", {5, -std::sqrt(75.0) - 10}},
        {u"M0 0A10 10 0 1 0 10 0", {5, std::sqrt(75.0) + 10}},
        {u"M0 0A1 1 0 0 1 10 0", {5, -5}},            // radii grown to span the endpoints
        {u"M0 0A2 1 0 0 1 10 0", {5, -2.5}},          // ... keeping their ratio
        {u"M0 0A10 5 90 0 1 10 0", {5, -10}},         // the rotation turns the long axis upright
        {u"M0 0A0 5 0 0 1 10 0", {5, 0}},             // a zero radius makes a line
        {u"M0 0A5 5 0 0 1 0 10", {5, 5}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.data).toStdString());
        const QPainterPath path = pathOf(c.data);
        // pointAtPercent goes by length, so on these symmetric arcs the halfway point is the apex;
        // a tolerance of 0.05 allows for curve flattening.
        const QPointF mid = path.pointAtPercent(0.5);
        EXPECT_NEAR(mid.x(), c.halfway.x(), 0.05);
        EXPECT_NEAR(mid.y(), c.halfway.y(), 0.05);
    }
    // An arc whose ends meet draws nothing.
    EXPECT_EQ(pathOf(u"M1 1A5 5 0 0 1 1 1").elementCount(), 1);
}

// Each refusal must also leave a message. The cases include empty input, a first command other
// than a move, missing or incomplete coordinate groups, doubled or trailing separators, incomplete
// exponents, double signs, arc flags other than 0 or 1, unknown characters and an overflowing
// number.
TEST(PathData, malformedDataIsRefused)
{
    const char16_t *cases[] = {
        u"", u"   ", u"L1 1", u"z", u"M1", u"M1 1L", u"M1 1X2 2", u"M1,,2", u"M1 1,", u"M1 1 ,L2 2",
        u"M,1 1", u"M1 1Z3", u"M1e 2", u"M1e+ 2", u"M. 1", u"M1 1-", u"M--1 1", u"M+-1 1",
        u"M0 0a1 1 0 2 1 5 5", u"M0 0a1 1 0 0 5 5", u"M0 0a1 1 0 0 1 5", u"M1 1L2 2 3",
        u"M1 1 L2 2 #", u"M1 1C1 1 2 2", u"M1 1 1e999 2",
    };
    for (const char16_t *data : cases) {
        SCOPED_TRACE(QString::fromUtf16(data).toStdString());
        QPainterPath path;
        QString error;
        EXPECT_FALSE(appendPathData(data, path, &error));
        EXPECT_FALSE(error.isEmpty());
    }
}

// Refused: other elements, grouping, fill and transform attributes, paired or unclosed tags,
// single quotes, duplicate attributes, attributes with no space between them, zero or
// unit-suffixed widths and lengths, negative radii, padded numbers, r on a rect, comments, text
// outside elements, character references and upper-case names. Each refusal must leave a message.
TEST(LineIconSource, elementsOutsideTheSubsetAreRefused)
{
    const char16_t *cases[] = {
        u"",
        u"<polyline points=\"1 1 2 2\"/>",
        u"<g><path d=\"M1 1h2\"/></g>",
        u"<path d=\"M1 1h2\" fill=\"red\"/>",
        u"<path d=\"M1 1h2\" transform=\"scale(2)\"/>",
        u"<path d=\"M1 1h2\">",
        u"<path d=\"M1 1h2\"></path>",
        u"<path d='M1 1h2'/>",
        u"<path d=\"M1 1h2\" d=\"M2 2h1\"/>",
        u"<path d=\"M1 1h2\"stroke-width=\"2\"/>",
        u"<path/>",
        u"<path d=\"M1 1h2\" stroke-width=\"0\"/>",
        u"<path d=\"M1 1h2\" stroke-width=\"2px\"/>",
        u"<path d=\"M1 1 Q\"/>",
        u"<circle cx=\"1\" cy=\"1\"/>",
        u"<circle cx=\"1px\" cy=\"1\" r=\"2\"/>",
        u"<circle cx=\"1\" cy=\"1\" r=\"-2\"/>",
        u"<circle cx=\" 1\" cy=\"1\" r=\"2\"/>",
        u"<rect width=\"2\"/>",
        u"<rect width=\"2\" height=\"2\" rx=\"-1\"/>",
        u"<rect width=\"2\" height=\"2\" r=\"1\"/>",
        u"<!-- note --><path d=\"M1 1h2\"/>",
        u"x<path d=\"M1 1h2\"/>",
        u"<path d=\"M1 1h2\"/>x",
        u"<path d=\"M1 1h&#50;\"/>",
        u"<PATH d=\"M1 1h2\"/>",
    };
    for (const char16_t *source : cases) {
        SCOPED_TRACE(QString::fromUtf16(source).toStdString());
        QString error;
        EXPECT_FALSE(readLineIcon(source, &error).has_value());
        EXPECT_FALSE(error.isEmpty());
    }
}

TEST(LineIconSource, elementsKeepTheirOrderAndOwnStrokeWidth)
{
    QString error;
    const std::optional<LineIcon> icon = readLineIcon(
        u"<circle cx=\"9\" cy=\"8\" r=\"3\"/>\n <path d=\"M12 5v.1\" stroke-width=\"3\"/>"
        u"<rect x=\"1\" y=\"2\" width=\"4\" height=\"6\" rx=\"1\"/><rect x=\"1\" y=\"2\" width=\"4\" height=\"6\" ry=\"1\"/>",
        &error);
    ASSERT_TRUE(icon) << error.toStdString();
    ASSERT_EQ(icon->shapes.size(), 4);
    // A circle at (9,8) with radius 3 spans (6,5) to (12,11).
    EXPECT_EQ(icon->shapes[0].path.boundingRect(), QRectF(6, 5, 6, 6));
    // An element without stroke-width gets kLineIconStrokeWidth; the path's own width of 3
    // overrides it.
    EXPECT_EQ(icon->shapes[0].strokeWidth, kLineIconStrokeWidth);
    EXPECT_EQ(icon->shapes[1].strokeWidth, 3.0);
    // One corner radius given stands for both.
    for (const int i : {2, 3}) {
        EXPECT_EQ(icon->shapes[i].path.boundingRect(), QRectF(1, 2, 4, 6));
        // The corner arcs have radius 1 around (2,3). (1.05,5) lies on the straight left edge,
        // inside; (1.05,2.05) is about 1.34 from that centre, outside the rounding. Shape 3 passes
        // only if the missing rx takes ry's value.
        EXPECT_TRUE(icon->shapes[i].path.contains(QPointF(1.05, 5)));
        EXPECT_FALSE(icon->shapes[i].path.contains(QPointF(1.05, 2.05)));
    }
}

TEST(LineIconSource, everyIconOfTheProgramReads)
{
    for (int i = 0; i < kIconCount; ++i) {
        QString error;
        EXPECT_TRUE(readLineIcon(iconSource(IconName(i)), &error)) << "icon " << i << ": " << error.toStdString();
    }
    // Hub tile sources must also parse, each reported by its tile number.
    for (const HubTile &tile : hubTiles()) {
        QString error;
        EXPECT_TRUE(readLineIcon(hubTileIconSource(tile.number), &error))
            << "hub tile " << tile.number << ": " << error.toStdString();
    }
}

/// How far two renderings of the same icon part.
struct Difference {
    int largest = 0;     // the largest channel difference of any pixel
    int pixelsOver = 0;  // pixels that differ by more than kEdgeNoise in some channel
    double inkShare = 0; // the summed alpha difference over the reference's summed alpha
};

// Edge pixels of two curve flatteners differ by a few levels of coverage; a fault moves whole strokes.
constexpr int kEdgeNoise = 24;

Difference compare(const QImage &ours, const QImage &reference)
{
    // Both images are brought to one format, so the channel bytes compared mean the same thing.
    const QImage a = ours.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const QImage b = reference.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    Difference d;
    EXPECT_EQ(a.size(), b.size());
    if (a.size() != b.size())
        return {255, a.width() * a.height(), 1};
    double ink = 0;
    double apart = 0;
    for (int y = 0; y < a.height(); ++y) {
        const QRgb *la = reinterpret_cast<const QRgb *>(a.constScanLine(y));
        const QRgb *lb = reinterpret_cast<const QRgb *>(b.constScanLine(y));
        for (int x = 0; x < a.width(); ++x) {
            const int channels[] = {
                std::abs(qRed(la[x]) - qRed(lb[x])), std::abs(qGreen(la[x]) - qGreen(lb[x])),
                std::abs(qBlue(la[x]) - qBlue(lb[x])), std::abs(qAlpha(la[x]) - qAlpha(lb[x])),
            };
            const int worst = *std::max_element(std::begin(channels), std::end(channels));
            d.largest = std::max(d.largest, worst);
            // A bool adds 0 or 1.
            d.pixelsOver += worst > kEdgeNoise;
            // Only the reference's alpha is summed as ink, so inkShare measures the alpha
            // difference against how much the reference actually draws.
            ink += qAlpha(lb[x]);
            apart += channels[3];
        }
    }
    // A fully transparent reference counts as entirely apart (1), so it cannot pass the 1% check.
    d.inkShare = ink > 0 ? apart / ink : 1;
    return d;
}

void expectAlike(const QImage &ours, const QImage &reference)
{
    const Difference d = compare(ours, reference);
    // At most two pixels may exceed kEdgeNoise, and the summed alpha difference may be at most 1%
    // of the reference ink: with 20000 units of ink, 200 may differ.
    EXPECT_LE(d.pixelsOver, 2) << "largest " << d.largest << ", ink apart " << d.inkShare;
    EXPECT_LE(d.inkShare, 0.01) << "largest " << d.largest << ", pixels over " << d.pixelsOver;
}

QString svgDocument(const QString &body, const QColor &color, bool filled)
{
    // color.name(HexRgb) drops any alpha, so the reference strokes and fills opaquely whatever the
    // colour's alpha; the translucent-colour test relies on this.
    const QString fill = filled ? uR"(fill="%1" fill-opacity="0.35")"_s.arg(color.name(QColor::HexRgb))
                                : u"fill=\"none\""_s;
    // The arguments fill the placeholders in order: %1 colour, %2 body, %3 fill. The 24-unit
    // viewBox with its stroke settings is the reference every icon is drawn against.
    return uR"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 24 24" %3 stroke="%1" stroke-width="1.8" stroke-linecap="round" stroke-linejoin="round">%2</svg>)"_s
        .arg(color.name(QColor::HexRgb), body, fill);
}

QImage referenceImage(const QString &document, int pixels)
{
    QSvgRenderer renderer(document.toUtf8());
    EXPECT_TRUE(renderer.isValid());
    QImage image(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    // The document is scaled onto the whole pixel square over a transparent background.
    renderer.render(&p, QRectF(0, 0, pixels, pixels));
    return image;
}

// Two different colours, so a channel mix-up fails for at least one of them.
const QColor kColors[] = {QColor(0x1e, 0x5a, 0xa8), QColor(0xf2, 0xb8, 0x3c)};

// Each icon is compared 12 times: 2 colours × unfilled and filled × 16, 24 and 48 px.
TEST(LineIconDrawing, kitIconsMatchTheirSvgRendering)
{
    for (int i = 0; i < kIconCount; ++i)
        for (const QColor &color : kColors)
            for (const bool filled : {false, true})
                for (const int pixels : {16, 24, 48}) {
                    SCOPED_TRACE(testing::Message() << "icon " << i << " " << color.name().toStdString()
                                                    << (filled ? " filled " : " ") << pixels << " px");
                    const QIcon icon = themedIcon(IconName(i), color, filled);
                    expectAlike(icon.pixmap(QSize(pixels, pixels)).toImage(),
                                referenceImage(svgDocument(iconSource(IconName(i)), color, filled), pixels));
                }
}

TEST(LineIconDrawing, hubTileIconsMatchTheirSvgRendering)
{
    for (const HubTile &tile : hubTiles())
        for (const QColor &color : kColors)
            for (const qreal dpr : {1.0, 2.0}) {
                SCOPED_TRACE(testing::Message() << "tile " << tile.number << " " << color.name().toStdString()
                                                << " at " << dpr);
                // Hub tile icons are 28 logical px, so at dpr 2 the reference is rendered at 56
                // px.
                const QPixmap pm = hubTileIcon(tile.number, color, dpr);
                EXPECT_EQ(pm.devicePixelRatio(), dpr);
                EXPECT_EQ(pm.deviceIndependentSize(), QSizeF(28, 28));
                expectAlike(pm.toImage(),
                            referenceImage(svgDocument(hubTileIconSource(tile.number), color, false),
                                           int(std::lround(28 * dpr))));
            }
}

TEST(LineIconDrawing, aTranslucentColourStrokesOpaqueAsTheSvgColourDid)
{
    // Alpha 80 of 255; the reference drops it, so themedIcon must also stroke opaquely.
    const QColor faded(0x1e, 0x5a, 0xa8, 80);
    expectAlike(themedIcon(IconName::check, faded).pixmap(QSize(24, 24)).toImage(),
                referenceImage(svgDocument(iconSource(IconName::check), faded, false), 24));
}

} // namespace
} // namespace lumedra
