// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
// Build step: scales a picture to a fixed box and writes its pixels ready to paint, so the
// program shows it at start without decoding or smoothing anything.
//
//   lumedra-rawimage <in.png> <out.raw> <box width> <box height>
//
// Output: "LRAW", then width, height and bytes per line as 32-bit little-endian integers,
// then the rows in premultiplied ARGB32.
#include <QFile>
#include <QImage>
#include <QSaveFile>
#include <QtEndian>

#include <cstdio>
#include <cstdlib>

int main(int argc, char **argv)
{
    if (argc != 5) {
        std::fprintf(stderr, "usage: lumedra-rawimage <in.png> <out.raw> <box width> <box height>\n");
        return 2;
    }
    const QImage source(QString::fromLocal8Bit(argv[1]));
    const int boxW = std::atoi(argv[3]);
    const int boxH = std::atoi(argv[4]);
    if (source.isNull() || boxW <= 0 || boxH <= 0) {
        std::fprintf(stderr, "lumedra-rawimage: cannot read %s or bad box\n", argv[1]);
        return 1;
    }
    const QImage out = source.scaled(boxW, boxH, Qt::KeepAspectRatio, Qt::SmoothTransformation)
                           .convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QSaveFile file(QString::fromLocal8Bit(argv[2]));
    if (!file.open(QIODevice::WriteOnly)) {
        std::fprintf(stderr, "lumedra-rawimage: cannot write %s\n", argv[2]);
        return 1;
    }
    char header[16] = {'L', 'R', 'A', 'W'};
    qToLittleEndian<qint32>(out.width(), header + 4);
    qToLittleEndian<qint32>(out.height(), header + 8);
    qToLittleEndian<qint32>(qint32(out.bytesPerLine()), header + 12);
    file.write(header, sizeof header);
    // Pixels are written in the machine's order: the program that reads them is built here.
    file.write(reinterpret_cast<const char *>(out.constBits()), out.sizeInBytes());
    return file.commit() ? 0 : 1;
}
