// Run under an English system locale: nothing the window shows may follow it.

#include "print/scripted_print_dialog.h"
#include "ui_test_support.h"

#include "core/record/job.h"
#include "ui/print/check_print.h"

#include <QDate>
#include <QLabel>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace ferrolay::ui::test {
namespace {

TEST(OneLanguage, TheStatusBarsDateAndTimeAreBrazilian)
{
    LoadedWindow w;
    const QString date = w.get<QLabel>("sbDate")->text();
    const QString time = w.get<QLabel>("sbTime")->text();
    // No "PM", no month names; day before month.
    static const QRegularExpression letters(QStringLiteral("[A-Za-z]"));
    EXPECT_FALSE(date.contains(letters)) << date.toStdString();
    EXPECT_FALSE(time.contains(letters)) << time.toStdString();
    const QDate today = QDate::currentDate();
    EXPECT_TRUE(date.startsWith(QStringLiteral("%1/%2")
                                    .arg(today.day(), 2, 10, QLatin1Char('0'))
                                    .arg(today.month(), 2, 10, QLatin1Char('0'))))
        << date.toStdString();
}

TEST(OneLanguage, NumbersTheWindowWritesKeepThePoint)
{
    LoadedWindow w(Settings{{"Unit", "39.37"}});
    EXPECT_EQ(w.text("Text3"), QStringLiteral("5.08"));
}

// The paper is the one thing that follows the system: Letter in the US.
TEST(OneLanguage, ThePrintDialogStillOpensOnTheSystemsPaper)
{
    ScriptedPrintDialog dialog;
    printCheckPage(nullptr, stateFor(Job{}), EntryTexts{}, dialog);
    ASSERT_TRUE(dialog.offered);
    EXPECT_EQ(dialog.offered->id(), QPageSize::Letter);
}

} // namespace
} // namespace ferrolay::ui::test
