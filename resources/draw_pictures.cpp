// Draws the window's background picture and the program icon.
//
// Not part of the tool's build; the generated files are committed. To
// regenerate them after a change here:
//   g++ -std=c++20 -fPIC resources/draw_pictures.cpp -o /tmp/draw_pictures $(pkg-config --cflags --libs Qt6Gui)
//   /tmp/draw_pictures resources
//
// Writes background.png, icon16.png, icon32.png, icon48.png and lumerack.ico.

#include <QByteArray>
#include <QBuffer>
#include <QColor>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QList>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QPointF>
#include <QRectF>
#include <QtEndian>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

QImage drawBackground()
{
    const QRgb field = qRgb(49, 54, 59);
    const QRgb amber = qRgb(255, 204, 0);
    // The top side is a shade darker than the other three; its corners are not.
    const QRgb topAmber = qRgb(254, 203, 0);
    const int left = 5, right = 580, top = 6, bottom = 776;

    QImage img(586, 784, QImage::Format_RGB888);
    img.fill(field);
    for (int x = left; x <= right; ++x) {
        img.setPixel(x, top, (x == left || x == right) ? amber : topAmber);
        img.setPixel(x, bottom, amber);
    }
    for (int y = top; y <= bottom; ++y) {
        img.setPixel(left, y, amber);
        img.setPixel(right, y, amber);
    }
    return img;
}

// The mast is laid out in a unit square and scaled to the pixel size;
// strokes carry a fixed extra so that the 16 px icon still reads, and thin
// lines sit on pixel centres so they stay crisp instead of grey.
QImage drawIcon(int size)
{
    const qreal s = size;
    QImage img(size, size, QImage::Format_ARGB32);
    img.fill(Qt::transparent);

    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing, true);
    const QColor ink(0, 0, 0);

    const qreal legWidth = s * 0.045 + 0.4;
    const qreal braceWidth = s * 0.015 + 0.75;
    const qreal waveWidth = s * 0.05 + 0.3;

    auto onPixel = [](qreal v) { return std::floor(v) + 0.5; };

    const QPointF head(s * 0.5, std::round(s * 0.27));
    const qreal headRadius = std::max(s * 0.09, 1.8);
    const qreal apexY = head.y();
    const qreal baseY = s * 0.97;
    const qreal baseHalf = s * 0.24;

    // Half-width of the mast at height y: legs run straight from the apex.
    auto halfAt = [&](qreal y) { return baseHalf * (y - apexY) / (baseY - apexY); };

    // Panels get taller towards the foot, as on a real tower; fewer of them
    // at small sizes where the diagonals would merge into a blot.
    const int panels = size >= 48 ? 3 : size >= 32 ? 2 : 1;
    const qreal firstY = apexY + (baseY - apexY) * (size >= 32 ? 0.25 : 0.35);
    QList<qreal> levels;
    for (int i = 0; i <= panels; ++i) {
        const qreal t = qreal(i) / panels;
        levels.append(onPixel(firstY + (baseY - firstY) * t * (0.75 + 0.25 * t)));
    }

    QPen brace(ink, braceWidth, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
    p.setPen(brace);
    for (int i = 0; i < panels; ++i) {
        const qreal y0 = levels[i], y1 = levels[i + 1];
        const qreal h0 = halfAt(y0), h1 = halfAt(y1);
        p.drawLine(QPointF(head.x() - h0, y0), QPointF(head.x() + h0, y0));
        p.drawLine(QPointF(head.x() - h0, y0), QPointF(head.x() + h1, y1));
        p.drawLine(QPointF(head.x() + h0, y0), QPointF(head.x() - h1, y1));
    }

    QPen leg(ink, legWidth, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
    p.setPen(leg);
    p.drawLine(QPointF(head.x(), apexY), QPointF(head.x() - baseHalf, baseY));
    p.drawLine(QPointF(head.x(), apexY), QPointF(head.x() + baseHalf, baseY));

    p.setPen(Qt::NoPen);
    p.setBrush(ink);
    p.drawEllipse(head, headRadius, headRadius);

    // Two nested arcs either side of the head.
    QPen wave(ink, waveWidth, Qt::SolidLine, Qt::RoundCap);
    p.setPen(wave);
    p.setBrush(Qt::NoBrush);
    const qreal gap = waveWidth * 0.6 + s * 0.025;
    const qreal inner = onPixel(headRadius + waveWidth * 0.5 + gap);
    const qreal outer = onPixel(inner + waveWidth + gap);
    const int span = 70 * 16;  // QPainter angles are in 1/16 degree
    for (qreal r : {inner, outer}) {
        const QRectF box(head.x() - r, head.y() - r, 2 * r, 2 * r);
        p.drawArc(box, -span / 2, span);            // right, centred on 3 o'clock
        p.drawArc(box, 180 * 16 - span / 2, span);  // left, centred on 9 o'clock
    }
    p.end();
    return img;
}

QByteArray pngBytes(const QImage &img)
{
    QByteArray bytes;
    QBuffer buf(&bytes);
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, "PNG");
    return bytes;
}

// Qt's ico writer puts one image in a file; we want all sizes in one, so
// the container is written here: a directory, then each image as PNG.
QByteArray icoBytes(const QList<QImage> &images)
{
    const int dirSize = 6 + 16 * images.size();
    QByteArray head(dirSize, '\0');
    QByteArray body;
    auto put16 = [&](int at, quint16 v) { qToLittleEndian(v, head.data() + at); };
    auto put32 = [&](int at, quint32 v) { qToLittleEndian(v, head.data() + at); };
    put16(0, 0);  // reserved
    put16(2, 1);  // 1 = icon
    put16(4, quint16(images.size()));
    for (int i = 0; i < images.size(); ++i) {
        const QByteArray png = pngBytes(images[i]);
        const int e = 6 + 16 * i;
        head[e + 0] = char(images[i].width() >= 256 ? 0 : images[i].width());
        head[e + 1] = char(images[i].height() >= 256 ? 0 : images[i].height());
        head[e + 2] = 0;  // no palette
        head[e + 3] = 0;
        put16(e + 4, 1);   // planes
        put16(e + 6, 32);  // bits per pixel
        put32(e + 8, quint32(png.size()));
        put32(e + 12, quint32(dirSize + body.size()));
        body += png;
    }
    return head + body;
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size()) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <output folder>\n", argv[0]);
        return 2;
    }
    const QDir out(QString::fromLocal8Bit(argv[1]));
    if (!out.exists()) {
        std::fprintf(stderr, "no such folder: %s\n", argv[1]);
        return 2;
    }

    bool ok = writeFile(out.filePath("background.png"), pngBytes(drawBackground()));
    QList<QImage> icons;
    for (int size : {16, 32, 48}) {
        icons.append(drawIcon(size));
        ok = writeFile(out.filePath(QString("icon%1.png").arg(size)), pngBytes(icons.last())) && ok;
    }
    ok = writeFile(out.filePath("lumerack.ico"), icoBytes(icons)) && ok;
    return ok ? 0 : 1;
}
