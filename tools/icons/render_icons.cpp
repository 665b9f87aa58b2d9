// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
// Draws the program's icon from the logo's SVG at the desktop's icon sizes, for the install.
// Usage: lumedra-render-icons LOGO.svg OUTDIR NAME SIZE...
// Writes OUTDIR/SIZExSIZE/NAME.png for each size.
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

#include <cstdio>

int main(int argc, char **argv)
{
    if (argc < 5) {
        std::fprintf(stderr, "usage: lumedra-render-icons LOGO.svg OUTDIR NAME SIZE...\n");
        return 2;
    }
    QSvgRenderer logo(QString::fromLocal8Bit(argv[1]));
    if (!logo.isValid()) {
        std::fprintf(stderr, "lumedra-render-icons: cannot read %s\n", argv[1]);
        return 1;
    }
    // The emblem is the logo's centre square; the wide glow around it is left out.
    const QRectF view = logo.viewBoxF();
    const qreal side = std::min(view.width(), view.height());
    logo.setViewBox(QRectF(view.center().x() - side / 2, view.center().y() - side / 2, side, side));
    const QDir out(QString::fromLocal8Bit(argv[2]));
    const QString name = QString::fromLocal8Bit(argv[3]);
    for (int i = 4; i < argc; ++i) {
        const int size = QByteArray(argv[i]).toInt();
        if (size <= 0) {
            std::fprintf(stderr, "lumedra-render-icons: bad size %s\n", argv[i]);
            return 2;
        }
        QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        {
            QPainter p(&image);
            p.setRenderHint(QPainter::Antialiasing);
            p.setRenderHint(QPainter::SmoothPixmapTransform);
            logo.render(&p, QRectF(0, 0, size, size));
        }
        const QString dir = QStringLiteral("%1x%1").arg(size);
        if (!out.mkpath(dir) || !image.save(out.filePath(dir + QLatin1Char('/') + name + QStringLiteral(".png")))) {
            std::fprintf(stderr, "lumedra-render-icons: cannot write %s\n", qPrintable(out.filePath(dir)));
            return 1;
        }
    }
    return 0;
}
