// Every fixed text of the window fits its control, measured in the face the
// control really uses: with the preferred face installed, without it, and
// whatever the desktop's own default font is.

#include "app/control_table.h"
#include "app/layout_faces.h"
#include "link/chooser_list.h"
#include "rules/ascii_text.h"
#include "support/window_fixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QStyleOptionFrame>
#include <QTest>

namespace {

// The captions the window puts up later in place of the first ones.
const QMultiHash<QString, QString> kLaterCaptions = {
    {fromAscii(id::OpenPort), QStringLiteral("Port is open")},
    {fromAscii(id::SignalToggle), QStringLiteral("Hide RSSI graph")},
};

struct Need {
    QString control;
    QString text;
    QFont font;      // in which it is drawn
    int advance = 0; // what the text takes
    int room = 0;    // what the control gives it
};

// Where the control draws its text, as its style lays it out.
int roomFor(QWidget* w, const QString& text)
{
    if (auto* c = qobject_cast<ChooserList*>(w)) {
        QStyleOptionComboBox o;
        o.initFrom(c);
        o.editable = true;
        o.subControls = QStyle::SC_All;
        const QRect field = c->style()->subControlRect(QStyle::CC_ComboBox, &o, QStyle::SC_ComboBoxEditField, c);
        return field.width() - 2 * 2; // the field is a frameless QLineEdit
    }
    if (auto* b = qobject_cast<QPushButton*>(w)) {
        QStyleOptionButton o;
        o.initFrom(b);
        o.text = text;
        return b->style()->subElementRect(QStyle::SE_PushButtonContents, &o, b).width();
    }
    if (auto* c = qobject_cast<QCheckBox*>(w)) {
        QStyleOptionButton o;
        o.initFrom(c);
        o.text = text;
        return c->style()->subElementRect(QStyle::SE_CheckBoxContents, &o, c).width();
    }
    if (auto* e = qobject_cast<QLineEdit*>(w)) {
        QStyleOptionFrame o;
        o.initFrom(e);
        o.lineWidth = e->hasFrame() ? e->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &o, e) : 0;
        const QRect r = e->style()->subElementRect(QStyle::SE_LineEditContents, &o, e)
                            .marginsRemoved(e->textMargins());
        return r.width() - 2 * 2; // QLineEdit keeps 2 pixels clear on each side
    }
    return w->contentsRect().width(); // labels
}

// A list's text is whichever entry is picked, shown in its edit field: the
// widest one stands for all.
QStringList fixedTexts(const controls::ControlRow& row, QWidget* w, const QFont& font)
{
    QStringList texts;
    if (auto* list = qobject_cast<ChooserList*>(w)) {
        const QFontMetrics m(font);
        QString widest;
        for (int i = 0; i < list->count(); ++i) {
            if (m.horizontalAdvance(list->itemText(i)) > m.horizontalAdvance(widest))
                widest = list->itemText(i);
        }
        texts << widest;
    } else if (!row.text.empty()) {
        texts << fromAscii(row.text) << kLaterCaptions.values(fromAscii(row.name));
    }
    return texts;
}

QWidget* textPart(QWidget* w)
{
    auto* list = qobject_cast<ChooserList*>(w);
    return list ? list->lineEdit() : w;
}

QList<Need> needs(WindowProbe& window)
{
    QList<Need> out;
    for (const auto& row : controls::kTable) {
        QWidget* w = window.control(row.name);
        const QFont font = textPart(w)->font();
        for (const QString& text : fixedTexts(row, w, font))
            out.append({fromAscii(row.name), text, font, QFontMetrics(font).horizontalAdvance(text), roomFor(w, text)});
    }
    return out;
}

QString toolkitSans()
{
    QFont f(QStringLiteral("sans-serif"));
    f.setStyleHint(QFont::SansSerif);
    return QFontInfo(f).family();
}

// The desktop's own default font for as long as it lives.
class DesktopFont {
public:
    explicit DesktopFont(const QString& family, int points) : previous_(QApplication::font())
    {
        if (!family.isEmpty())
            QApplication::setFont(QFont(family, points));
    }
    ~DesktopFont() { QApplication::setFont(previous_); }

private:
    QFont previous_;
};

} // namespace

class TestCaptions : public QObject {
    Q_OBJECT
private slots:
    void everyTextFits_data();
    void everyTextFits();
};

void TestCaptions::everyTextFits_data()
{
    QTest::addColumn<QStringList>("preferred");
    QTest::addColumn<QString>("desktopFamily"); // empty: the toolkit's own default
    QTest::addColumn<bool>("fallback");
    const QStringList missing = {QStringLiteral("No Such Face")};
    QTest::newRow("preferred face") << faces::kPreferred << QString() << false;
    QTest::newRow("preferred face missing") << missing << QString() << true;
    // A desktop default wider than the layout's face, and a serif one to tell them apart.
    QTest::newRow("desktop font, preferred face") << faces::kPreferred << "DejaVu Serif" << false;
    QTest::newRow("desktop font, preferred face missing") << missing << "DejaVu Serif" << true;
}

void TestCaptions::everyTextFits()
{
    QFETCH(QStringList, preferred);
    QFETCH(QString, desktopFamily);
    QFETCH(bool, fallback);
    const QString family = fallback ? toolkitSans() : QStringLiteral("Liberation Sans");
    ConfigHome home;
    DesktopFont desktop(desktopFamily, 11);
    int endRuns = 0;
    MainWindow window([&endRuns] { ++endRuns; }, faces::forLayout(preferred));
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    WindowProbe probe(window);

    QStringList wrong;
    for (const Need& n : needs(probe)) {
        const QString used = QFontInfo(n.font).family();
        if (n.advance > n.room || used != family || (!fallback && n.font.pointSizeF() != 8))
            wrong << QStringLiteral("%1 \"%2\": %3 px in %4 px, %5 %6 pt")
                         .arg(n.control, n.text)
                         .arg(n.advance)
                         .arg(n.room)
                         .arg(used)
                         .arg(n.font.pointSizeF());
    }
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(QLatin1Char('\n'))));
}

QTEST_MAIN(TestCaptions)
#include "test_captions.moc"
