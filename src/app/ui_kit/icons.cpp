// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#include "app/ui_kit/icons.h"

#include "app/ui_kit/line_icon.h"

#include <QIconEngine>
#include <QPainter>
#include <QPixmap>

#include <array>

using namespace Qt::Literals::StringLiterals;

namespace lumedra {

// The markup returned here is parsed by readLineIcon, which accepts only path, circle and rect
// with their own attributes plus stroke-width. A source outside that subset is logged once and
// then paints nothing.
QString iconSource(IconName name)
{
    switch (name) {
    case IconName::globe:
        return uR"(<circle cx="12" cy="12" r="9"/><path d="M3 12h18M12 3c2.5 2.6 3.8 5.6 3.8 9s-1.3 6.4-3.8 9c-2.5-2.6-3.8-5.6-3.8-9S9.5 5.6 12 3z"/>)"_s;
    case IconName::moon:
        return uR"(<path d="M20 14.5A8 8 0 0 1 9.5 4a8 8 0 1 0 10.5 10.5z"/>)"_s;
    case IconName::sun:
        return uR"(<circle cx="12" cy="12" r="4"/><path d="M12 2v2M12 20v2M4.9 4.9l1.4 1.4M17.7 17.7l1.4 1.4M2 12h2M20 12h2M4.9 19.1l1.4-1.4M17.7 6.3l1.4-1.4"/>)"_s;
    case IconName::logout:
        return uR"(<path d="M10 4H5v16h5M15 8l4 4-4 4M19 12H9"/>)"_s;
    case IconName::bank:
        return uR"(<path d="M3 9l9-5 9 5M4 9h16M5 9v9M9.5 9v9M14.5 9v9M19 9v9M3 20h18"/>)"_s;
    case IconName::eye:
        return uR"(<path d="M2 12s3.5-7 10-7 10 7 10 7-3.5 7-10 7S2 12 2 12z"/><circle cx="12" cy="12" r="3"/>)"_s;
    case IconName::eyeOff:
        return uR"(<path d="M3 3l18 18M10.6 5.1A10 10 0 0 1 12 5c6.5 0 10 7 10 7a17 17 0 0 1-3.2 4M6.6 6.6C3.8 8.4 2 12 2 12s3.5 7 10 7a9.6 9.6 0 0 0 5.4-1.6M9.9 9.9a3 3 0 0 0 4.2 4.2"/>)"_s;
    case IconName::update:
        return uR"(<path d="M20 11A8 8 0 0 0 5.3 6.7L4 8M4 4v4h4M4 13a8 8 0 0 0 14.7 4.3L20 16M20 20v-4h-4"/>)"_s;
    case IconName::house:
        return uR"(<path d="M3 11l9-7 9 7v9a1 1 0 0 1-1 1h-5v-6h-6v6H4a1 1 0 0 1-1-1z"/>)"_s;
    case IconName::dashboard:
        return uR"(<rect x="3" y="3" width="7.5" height="9" rx="1.5"/><rect x="13.5" y="3" width="7.5" height="5" rx="1.5"/><rect x="13.5" y="11" width="7.5" height="10" rx="1.5"/><rect x="3" y="15" width="7.5" height="6" rx="1.5"/>)"_s;
    case IconName::people:
        return uR"(<circle cx="9" cy="8" r="3.5"/><path d="M2.5 20a6.5 6.5 0 0 1 13 0z"/><circle cx="17" cy="9" r="2.5"/><path d="M17.5 14.5a5 5 0 0 1 4 5.5h-3.5"/>)"_s;
    case IconName::help:
        return uR"(<circle cx="12" cy="12" r="9"/><path d="M9.5 9.5a2.6 2.6 0 1 1 3.6 2.4c-.7.3-1.1.9-1.1 1.6v.5M12 17.2v.1"/>)"_s;
    case IconName::support:
        return uR"(<path d="M4 5h16a1 1 0 0 1 1 1v10a1 1 0 0 1-1 1h-9l-5 4v-4H4a1 1 0 0 1-1-1V6a1 1 0 0 1 1-1z"/><path d="M8 10h8M8 13h5"/>)"_s;
    case IconName::person:
        return uR"(<circle cx="12" cy="8" r="4"/><path d="M4 21a8 8 0 0 1 16 0z"/>)"_s;
    case IconName::cloudBackup:
        return uR"(<path d="M7 18a5 5 0 0 1-.6-10A6 6 0 0 1 18 9a4.5 4.5 0 0 1-.5 9z"/><path d="M12 15v-5M9.5 12.5L12 10l2.5 2.5"/>)"_s;
    case IconName::plus:
        return uR"(<path d="M12 5v14M5 12h14"/>)"_s;
    case IconName::trash:
        return uR"(<path d="M4 7h16M10 11v6M14 11v6M6 7l1 13h10l1-13M9 7V4h6v3"/>)"_s;
    case IconName::edit:
        return uR"(<path d="M4 20h4L19 9l-4-4L4 16zM13.5 6.5l4 4"/>)"_s;
    case IconName::chevronRight:
        return uR"(<path d="M9 5l7 7-7 7"/>)"_s;
    case IconName::chevronDown:
        return uR"(<path d="M5 9l7 7 7-7"/>)"_s;
    case IconName::arrowBack:
        return uR"(<path d="M20 12H4M10 6l-6 6 6 6"/>)"_s;
    case IconName::info:
        return uR"(<circle cx="12" cy="12" r="9"/><path d="M12 11v6M12 7.5v.1"/>)"_s;
    case IconName::close:
        return uR"(<path d="M6 6l12 12M18 6L6 18"/>)"_s;
    case IconName::check:
        return uR"(<path d="M4 12.5l5 5L20 6.5"/>)"_s;
    case IconName::save:
        return uR"(<path d="M5 3h11l4 4v13a1 1 0 0 1-1 1H5a1 1 0 0 1-1-1V4a1 1 0 0 1 1-1z"/><path d="M8 3v5h7V3M7 21v-7h10v7"/>)"_s;
    case IconName::moreVert:
        // The only source that sets its own stroke-width. readLineIcon gives that shape a pen of
        // width 3 instead of the default.
        return uR"(<path d="M12 5v.1M12 12v.1M12 19v.1" stroke-width="3"/>)"_s;
    case IconName::folder:
        return uR"(<path d="M3 6a1 1 0 0 1 1-1h5l2 2h9a1 1 0 0 1 1 1v10a1 1 0 0 1-1 1H4a1 1 0 0 1-1-1z"/>)"_s;
    case IconName::print:
        return uR"(<path d="M7 9V3h10v6M7 17H4v-7a1 1 0 0 1 1-1h14a1 1 0 0 1 1 1v7h-3M7 14h10v7H7z"/>)"_s;
    case IconName::file:
        return uR"(<path d="M6 3h8l5 5v12a1 1 0 0 1-1 1H6a1 1 0 0 1-1-1V4a1 1 0 0 1 1-1z"/><path d="M14 3v5h5"/>)"_s;
    case IconName::download:
        return uR"(<path d="M12 4v11M7 10l5 5 5-5M4 20h16"/>)"_s;
    case IconName::upload:
        return uR"(<path d="M12 15V4M7 9l5-5 5 5M4 20h16"/>)"_s;
    case IconName::search:
        return uR"(<circle cx="11" cy="11" r="6.5"/><path d="M16 16l4.5 4.5"/>)"_s;
    case IconName::warning:
        return uR"(<path d="M12 3.5l9.5 16.5h-19z"/><path d="M12 10v4.5M12 17.3v.1"/>)"_s;
    }
    // Reached only for a value outside the enum. readLineIcon rejects the empty string with "no
    // elements".
    return {};
}

namespace {

// Relies on warning being the last enumerator. If a new enumerator is added after it, this count
// and the cache below must follow.
constexpr int kIconCount = int(IconName::warning) + 1;

/// Read on first use and kept: icons are made and painted on the UI thread only.
const LineIcon &lineIcon(IconName name)
{
    // One slot per IconName, filled on the first request. A source that fails to read is stored as
    // the empty LineIcon from readOwnLineIcon, so its warning is printed once per run, not on
    // every paint.
    static std::array<std::optional<LineIcon>, kIconCount> cache;
    std::optional<LineIcon> &slot = cache[std::size_t(name)];
    if (!slot)
        slot = readOwnLineIcon(iconSource(name), u"icon %1"_s.arg(int(name)));
    return *slot;
}

// Each QIcon gets its own copy of the parsed shapes plus a colour and fill flag. Painting scales
// the grid to whatever rectangle Qt asks for, so no bitmaps are kept.
class LineIconEngine final : public QIconEngine
{
public:
    LineIconEngine(LineIcon icon, QColor color, bool filled)
        : m_icon(std::move(icon)), m_color(color), m_filled(filled) {}

    // Mode and state are ignored, so a disabled or selected icon looks like the normal one unless
    // the caller asks for another colour.
    void paint(QPainter *painter, const QRect &rect, QIcon::Mode, QIcon::State) override
    {
        paintLineIcon(*painter, m_icon, rect, m_color, m_filled);
    }
    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        // The pixmap is exactly the requested size and cleared to transparent first, so only the
        // strokes and the optional shade are opaque.
        QPixmap pm(size);
        pm.fill(Qt::transparent);
        QPainter p(&pm);
        paint(&p, QRect(QPoint(0, 0), size), mode, state);
        return pm;
    }
    // Copies all three members. QIcon calls this when it needs an engine of its own.
    QIconEngine *clone() const override { return new LineIconEngine(m_icon, m_color, m_filled); }

private:
    LineIcon m_icon;
    QColor m_color;
    bool m_filled;
};

} // namespace

QIcon themedIcon(IconName name, const QColor &color, bool filled)
{
    // QIcon takes ownership of the new engine. The cached icon is copied into it, so the cache is
    // never changed through an icon.
    return QIcon(new LineIconEngine(lineIcon(name), color, filled));
}

} // namespace lumedra
