// The background picture and the icon are generated once and committed;
// these tests read them back through the resource system the window uses.

#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QSet>
#include <QtEndian>
#include <QtTest>

namespace {

const char *const kBackground = ":/resources/background.png";
const char *const kIco = ":/resources/lumerack.ico";

const QRgb kField = qRgb(49, 54, 59);
const QRgb kAmber = qRgb(255, 204, 0);
const QRgb kTopAmber = qRgb(254, 203, 0);

QByteArray readResource(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// So a missing or renamed file says where the pictures did end up.
QString resourceListing()
{
    QStringList names;
    QDirIterator it(":/", QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString name = it.next();
        if (name.endsWith(".png") || name.endsWith(".ico"))
            names << name;
    }
    return "resources present: " + names.join(", ");
}

QString colourName(QRgb c)
{
    return QString("(%1,%2,%3,a%4)").arg(qRed(c)).arg(qGreen(c)).arg(qBlue(c)).arg(qAlpha(c));
}

// The frame, written out from where it has to be rather than how the
// generator happens to draw it.
QRgb expectedBackground(int x, int y)
{
    const bool onColumn = (x == 5 || x == 580) && y >= 6 && y <= 776;
    const bool onRow = (y == 6 || y == 776) && x >= 5 && x <= 580;
    if (y == 6 && x > 5 && x < 580)
        return kTopAmber;
    return (onColumn || onRow) ? kAmber : kField;
}

} // namespace

class TestPictures : public QObject
{
    Q_OBJECT

private slots:
    void backgroundIsAnOpaque24BitPictureOfTheWindowSize();
    void backgroundPixel_data();
    void backgroundPixel();
    void backgroundHasNothingBesideTheFrame();

    void icon_data();
    void icon();
    void icoCarriesEverySizeOfTheSameDrawing();
};

void TestPictures::backgroundIsAnOpaque24BitPictureOfTheWindowSize()
{
    const QImage img(kBackground);
    QVERIFY2(!img.isNull(), qPrintable(resourceListing()));
    QCOMPARE(img.size(), QSize(586, 784));
    QVERIFY(!img.hasAlphaChannel());

    // Qt widens RGB pictures to 32 bits on load, so the depth stored in the
    // file is read from the PNG header: 8 bits a channel, colour type 2 (RGB).
    const QByteArray png = readResource(kBackground);
    QVERIFY(png.size() > 26);
    QCOMPARE(png.mid(12, 4), QByteArray("IHDR"));
    QCOMPARE(int(quint8(png[24])), 8);
    QCOMPARE(int(quint8(png[25])), 2);
}

void TestPictures::backgroundPixel_data()
{
    QTest::addColumn<int>("x");
    QTest::addColumn<int>("y");
    QTest::addColumn<QRgb>("colour");

    QTest::newRow("picture corner") << 0 << 0 << kField;
    QTest::newRow("picture far corner") << 585 << 783 << kField;
    QTest::newRow("middle") << 293 << 392 << kField;

    QTest::newRow("top-left corner") << 5 << 6 << kAmber;
    QTest::newRow("top-right corner") << 580 << 6 << kAmber;
    QTest::newRow("bottom-left corner") << 5 << 776 << kAmber;
    QTest::newRow("bottom-right corner") << 580 << 776 << kAmber;

    QTest::newRow("top side first") << 6 << 6 << kTopAmber;
    QTest::newRow("top side middle") << 300 << 6 << kTopAmber;
    QTest::newRow("top side last") << 579 << 6 << kTopAmber;
    QTest::newRow("bottom side") << 300 << 776 << kAmber;
    QTest::newRow("left side") << 5 << 400 << kAmber;
    QTest::newRow("right side") << 580 << 400 << kAmber;

    // One pixel either side of each line: a frame shifted by one shows here.
    QTest::newRow("above top side") << 300 << 5 << kField;
    QTest::newRow("below top side") << 300 << 7 << kField;
    QTest::newRow("above bottom side") << 300 << 775 << kField;
    QTest::newRow("below bottom side") << 300 << 777 << kField;
    QTest::newRow("left of left side") << 4 << 400 << kField;
    QTest::newRow("right of left side") << 6 << 400 << kField;
    QTest::newRow("left of right side") << 579 << 400 << kField;
    QTest::newRow("right of right side") << 581 << 400 << kField;
    QTest::newRow("left side stops at top") << 5 << 5 << kField;
    QTest::newRow("right side stops at bottom") << 580 << 777 << kField;
    QTest::newRow("top side stops at left") << 4 << 6 << kField;
    QTest::newRow("top side stops at right") << 581 << 6 << kField;
}

void TestPictures::backgroundPixel()
{
    QFETCH(int, x);
    QFETCH(int, y);
    QFETCH(QRgb, colour);

    const QImage img(kBackground);
    QVERIFY2(!img.isNull(), qPrintable(resourceListing()));
    QCOMPARE(colourName(img.pixel(x, y)), colourName(colour));
}

void TestPictures::backgroundHasNothingBesideTheFrame()
{
    const QImage img(kBackground);
    QVERIFY2(!img.isNull(), qPrintable(resourceListing()));

    int mismatches = 0;
    QString first;
    for (int y = 0; y < img.height(); ++y) {
        for (int x = 0; x < img.width(); ++x) {
            const QRgb want = expectedBackground(x, y);
            const QRgb got = img.pixel(x, y);
            if (got != want && mismatches++ == 0)
                first = QString("(%1,%2) is %3, wanted %4")
                            .arg(x).arg(y).arg(colourName(got), colourName(want));
        }
    }
    QVERIFY2(mismatches == 0,
             qPrintable(QString("%1 pixels wrong, first %2").arg(mismatches).arg(first)));
}

void TestPictures::icon_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("size");

    QTest::newRow("16") << ":/resources/icon16.png" << 16;
    QTest::newRow("32") << ":/resources/icon32.png" << 32;
    QTest::newRow("48") << ":/resources/icon48.png" << 48;
}

void TestPictures::icon()
{
    QFETCH(QString, path);
    QFETCH(int, size);

    const QImage raw(path);
    QVERIFY2(!raw.isNull(), qPrintable(resourceListing()));
    QCOMPARE(raw.size(), QSize(size, size));
    QVERIFY(raw.hasAlphaChannel());
    QCOMPARE(raw.depth(), 32);
    const QImage img = raw.convertToFormat(QImage::Format_ARGB32);

    const int last = size - 1;
    for (const QPoint corner : {QPoint(0, 0), QPoint(last, 0), QPoint(0, last), QPoint(last, last)})
        QVERIFY2(qAlpha(img.pixel(corner)) == 0,
                 qPrintable(QString("corner (%1,%2) is not transparent").arg(corner.x()).arg(corner.y())));

    int solidBlack = 0;
    QRect inked;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const QRgb px = img.pixel(x, y);
            if (qAlpha(px) == 0)
                continue;
            // Antialiased edges fade out but never change hue.
            QVERIFY2(qRed(px) == 0 && qGreen(px) == 0 && qBlue(px) == 0,
                     qPrintable(QString("(%1,%2) is %3").arg(x).arg(y).arg(colourName(px))));
            if (qAlpha(px) == 255)
                ++solidBlack;
            inked |= QRect(x, y, 1, 1);

            // Mast and waves are mirror images about the middle; a wave
            // missing on one side breaks this.
            const int mirrored = qAlpha(img.pixel(last - x, y));
            QVERIFY2(qAbs(qAlpha(px) - mirrored) <= 8,
                     qPrintable(QString("(%1,%2) has no mirror image").arg(x).arg(y)));
        }
    }
    QVERIFY2(solidBlack >= 4, qPrintable(QString("only %1 solid black pixels").arg(solidBlack)));
    // A tall, narrow mast; one laid out for another size shows up here.
    QVERIFY2(inked.width() >= size / 2 && inked.height() >= size * 3 / 4,
             qPrintable(QString("drawing covers only %1x%2").arg(inked.width()).arg(inked.height())));
}

void TestPictures::icoCarriesEverySizeOfTheSameDrawing()
{
    const QByteArray ico = readResource(kIco);
    QVERIFY2(!ico.isEmpty(), qPrintable(resourceListing()));

    // Windows picks a size from the directory alone, so it must be right
    // independently of the images behind it.
    QVERIFY(ico.size() >= 6);
    const uchar *bytes = reinterpret_cast<const uchar *>(ico.constData());
    QCOMPARE(qFromLittleEndian<quint16>(bytes + 0), quint16(0));
    QCOMPARE(qFromLittleEndian<quint16>(bytes + 2), quint16(1));
    const int count = qFromLittleEndian<quint16>(bytes + 4);
    QCOMPARE(count, 3);
    QVERIFY(ico.size() >= 6 + 16 * count);

    QSet<int> sizes;
    for (int i = 0; i < count; ++i) {
        const uchar *e = bytes + 6 + 16 * i;
        const int w = e[0], h = e[1];
        const quint32 length = qFromLittleEndian<quint32>(e + 8);
        const quint32 offset = qFromLittleEndian<quint32>(e + 12);
        QCOMPARE(h, w);
        QCOMPARE(qFromLittleEndian<quint16>(e + 6), quint16(32));
        QVERIFY2(quint64(offset) + length <= quint64(ico.size()),
                 qPrintable(QString("entry %1 runs past the end of the file").arg(i)));
        sizes.insert(w);

        // Each entry is the very picture shipped for that size, so the two
        // cannot drift apart when only one is regenerated.
        const QImage entry = QImage::fromData(ico.mid(offset, length));
        QVERIFY2(!entry.isNull(), qPrintable(QString("entry %1 does not decode").arg(i)));
        QCOMPARE(entry.size(), QSize(w, h));
        const QImage png(QString(":/resources/icon%1.png").arg(w));
        QVERIFY2(!png.isNull(), qPrintable(resourceListing()));
        QCOMPARE(entry.convertToFormat(QImage::Format_ARGB32), png.convertToFormat(QImage::Format_ARGB32));
    }
    QCOMPARE(sizes, QSet<int>({16, 32, 48}));

    // And Qt's own reader, which QIcon relies on, finds all three.
    QImageReader reader(kIco);
    QCOMPARE(reader.imageCount(), 3);
}

QTEST_GUILESS_MAIN(TestPictures)
#include "test_pictures.moc"
