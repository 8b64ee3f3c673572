// Whether every caption fits the place it was laid out for, measured with
// the face its widget really gets. Built into the ui tests and into
// ferrolay-caption-check, which the install test puts beside the installed
// program and runs with only DejaVu on the system.
#include "ui_test_support.h"

#include "ui/fonts.h"
#include "ui/frm_about.h"

#include <QComboBox>
#include <QFontDatabase>
#include <QFontInfo>
#include <QPushButton>
#include <QStatusBar>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>

#include <gtest/gtest.h>

namespace ferrolay::ui::test {
namespace {

// The radio buttons, push buttons and labels of the window, not the status
// bar's panels, whose texts change as the program runs.
QList<QWidget*> captionedControls(const FrmMain& window)
{
    QList<QWidget*> controls;
    for (QRadioButton* b : window.findChildren<QRadioButton*>())
        controls << b;
    for (QPushButton* b : window.findChildren<QPushButton*>())
        controls << b;
    for (QLabel* l : window.findChildren<QLabel*>())
        if (l->parentWidget() != window.statusBar())
            controls << l;
    return controls;
}

// The face a widget's text is drawn in, as the font database resolved it.
std::string faceOf(const QWidget* w)
{
    const QFontInfo f(w->font());
    return f.family().toStdString() + ' ' + std::to_string(f.pixelSize()) + "px";
}

// The room a control leaves for its caption; wider text is cut off.
int captionRoom(QWidget* w)
{
    if (auto* r = qobject_cast<QRadioButton*>(w)) {
        QStyleOptionButton opt;
        opt.initFrom(r);
        opt.text = r->text();
        return r->style()->subElementRect(QStyle::SE_RadioButtonContents, &opt, r).width();
    }
    if (auto* b = qobject_cast<QPushButton*>(w))
        return b->width() - 2 * b->style()->pixelMetric(QStyle::PM_ButtonMargin);
    return qobject_cast<QLabel*>(w)->contentsRect().width();
}

QString captionOf(QWidget* w)
{
    if (auto* b = qobject_cast<QAbstractButton*>(w))
        return b->text();
    return qobject_cast<QLabel*>(w)->text();
}

// A run told it has only DejaVu checks that it has: a fontconfig file that
// fails to load leaves every system face in sight, and then the checks
// below pass whether the program carries its face or not.
TEST(CaptionFit, TheSystemOffersOnlyDejaVuWhenToldSo)
{
    if (!qEnvironmentVariableIsSet("FERROLAY_CAPTION_CHECK_DEJAVU_ONLY"))
        GTEST_SKIP() << "run with the system's own fonts";
    const QStringList families = QFontDatabase::families();
    EXPECT_TRUE(families.contains(QStringLiteral("DejaVu Sans")))
        << families.join(", ").toStdString();
    // Qt lists generic names too ("Sans Serif"); what each stands for counts.
    for (const QString& f : families) {
        const QString face = QFontInfo(QFont(f)).family();
        EXPECT_TRUE(face.startsWith(QStringLiteral("DejaVu"))
                    || face == QStringLiteral("Liberation Sans"))
            << "the system offers " << f.toStdString() << " (" << face.toStdString() << ')';
    }
    // Liberation Serif comes only with the system's Liberation package.
    EXPECT_FALSE(families.contains(QStringLiteral("Liberation Serif")));
}

// The captions were fitted to Arial's metrics; any other face is a guess.
TEST(MainWindowLook, EveryCaptionIsSetInAnArialMetricFace)
{
    LoadedWindow w;
    const QStringList arialMetric
        = {QStringLiteral("Arial"), QStringLiteral("Liberation Sans"), QStringLiteral("Arimo")};
    for (QWidget* c : captionedControls(*w.window))
        EXPECT_TRUE(arialMetric.contains(QFontInfo(c->font()).family()))
            << c->objectName().toStdString() << " is set in " << faceOf(c);
}

TEST(MainWindowLook, EveryCaptionFitsItsPlaceInEveryFamily)
{
    LoadedWindow w;
    auto check = [&](const char* state) {
        for (QWidget* c : captionedControls(*w.window))
            EXPECT_LE(QFontMetrics(c->font()).horizontalAdvance(captionOf(c)), captionRoom(c))
                << state << ' ' << c->objectName().toStdString() << " in " << faceOf(c);
    };
    w.click("Option7");
    check("SOJ at 45 degrees");
    w.click("Option8");
    check("XBGA");
    // The list's families, and the list itself: its widest entry shows whole.
    auto* list = w.get<QComboBox>("ComboOutros");
    for (int row = 0; row < list->count(); ++row) {
        list->setCurrentIndex(row);
        emit list->activated(row);
        check(list->currentText().toStdString().c_str());
        QStyleOptionComboBox opt;
        opt.initFrom(list);
        const QRect room = list->style()->subControlRect(QStyle::CC_ComboBox, &opt,
                                                         QStyle::SC_ComboBoxEditField, list);
        EXPECT_LE(list->fontMetrics().horizontalAdvance(list->currentText()), room.width())
            << list->currentText().toStdString() << " in " << faceOf(list);
    }

    // Option7 lies over the end of Option6: the caption must end before
    // Option7's button begins.
    auto* o6 = w.get<QRadioButton>("Option6");
    auto* o7 = w.get<QRadioButton>("Option7");
    QStyleOptionButton opt;
    opt.initFrom(o6);
    const QRect text = o6->style()->subElementRect(QStyle::SE_RadioButtonContents, &opt, o6);
    opt.initFrom(o7);
    const QRect button = o7->style()->subElementRect(QStyle::SE_RadioButtonIndicator, &opt, o7);
    EXPECT_LE(o6->x() + text.x() + o6->fontMetrics().horizontalAdvance(o6->text()),
              o7->x() + button.x())
        << "in " << faceOf(o6);
}

TEST(AboutBox, TheDescriptionFitsItsBox)
{
    FrmAbout box(nullptr);
    const auto* l = box.findChild<QLabel*>(QStringLiteral("lblDescription"));
    EXPECT_LE(l->heightForWidth(l->width()), l->height());
}

} // namespace
} // namespace ferrolay::ui::test
