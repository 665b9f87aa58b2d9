// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#include "ui/kit/icons.h"

#include <QFile>
#include <QHash>
#include <QIconEngine>
#include <QPainter>
#include <QPixmap>
#include <QSvgRenderer>

using namespace Qt::Literals::StringLiterals;

namespace lumedra {

QString iconResource(IconName name)
{
    // The entries keep the enum's order, because the enum value indexes this table directly.
    static const char *const files[] = {
        "globe", "moon", "sun", "logout", "bank", "eye", "eye_off", "update", "house", "dashboard",
        "people", "help", "support", "person", "cloud_backup", "plus", "trash", "edit", "chevron_right",
        "chevron_down", "arrow_back", "info", "close", "check", "save", "more_vert", "folder", "print",
        "file", "download", "upload", "search", "warning",
        "arrow_forward", "star", "star_filled", "bookmarks", "send", "book", "checklist", "rocket",
        "tile_staff", "tile_assumptions", "tile_overview", "tile_statements", "tile_wallet",
        "tile_vehicles", "tile_planner", "tile_sole_trader_vs_company", "tile_report",
        "tile_attachments", "tile_diagnosis",
        "insights", "currency_exchange", "briefcase", "receipt", "more_horiz", "calendar", "refresh",
    };
    // The build fails when an icon is added to IconName without a file name here, or the other way
    // round.
    static_assert(std::size(files) == std::size_t(kLastIcon) + 1);
    // Example: IconName::eyeOff picks "eye_off" and gives ":/assets/icons/eye_off.svg".
    return u":/assets/icons/%1.svg"_s.arg(QLatin1StringView(files[std::size_t(name)]));
}

QByteArray coloredIconSvg(IconName name, const QColor &color, bool filled)
{
    // Read once each: the files are a few hundred bytes and icons are made on the UI thread only.
    static QHash<int, QByteArray> sources;
    // The cache is keyed by the enum's integer value and holds the untouched file bytes; colouring
    // is done on a copy each call.
    auto source = sources.find(int(name));
    if (source == sources.end()) {
        QFile file(iconResource(name));
        // A file that fails to open only warns; the empty result is still cached, so the warning
        // comes once per icon and the icon stays blank.
        if (!file.open(QIODevice::ReadOnly))
            qWarning("icon %s is missing", qPrintable(iconResource(name)));
        source = sources.insert(int(name), file.readAll());
    }
    // HexRgb drops the alpha channel, which is why the strokes are always opaque; a
    // half-transparent pure blue still becomes "#0000ff".
    const QByteArray ink = color.name(QColor::HexRgb).toLatin1();
    QByteArray svg = *source;
    svg.replace("currentColor", ink);
    if (filled)
        svg.replace("fill=\"none\"", QByteArray("fill=\"" + ink + "\" fill-opacity=\"0.35\""));
    return svg;
}

namespace {

class SvgIconEngine final : public QIconEngine
{
public:
    explicit SvgIconEngine(QByteArray svg) : m_svg(std::move(svg)) {}

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode, QIcon::State) override
    {
        // The renderer is rebuilt from the bytes at each paint, so the engine keeps only the SVG
        // text and draws sharply at whatever rect it is given.
        QSvgRenderer renderer(m_svg);
        renderer.render(painter, rect);
    }
    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        QPixmap pm(size);
        // The pixmap is cleared to transparent first, because the SVG covers only its shapes and a
        // new QPixmap's contents are undefined.
        pm.fill(Qt::transparent);
        QPainter p(&pm);
        paint(&p, QRect(QPoint(0, 0), size), mode, state);
        return pm;
    }
    // A clone is a new engine holding the same SVG bytes, so a copied QIcon draws the same icon.
    QIconEngine *clone() const override { return new SvgIconEngine(m_svg); }

private:
    QByteArray m_svg;
};

} // namespace

QIcon themedIcon(IconName name, const QColor &color, bool filled)
{
    // QIcon takes ownership of the engine; every call builds a fresh engine from a freshly
    // coloured SVG.
    return QIcon(new SvgIconEngine(coloredIconSvg(name, color, filled)));
}

} // namespace lumedra
