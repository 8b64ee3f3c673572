#include "ui/application.h"

#include <QApplication>

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // As the program starts: its fonts and style, and Portuguese whatever
    // the caller's locale: these tests read today's texts.
    // Read here only, never by the program: a run of the caption checks
    // as on a program that did not carry its face.
    const auto font = qEnvironmentVariableIsSet("FERROLAY_UI_TESTS_WITHOUT_EMBEDDED_FONT")
        ? ferrolay::ui::EmbeddedFont::LeaveOutForTesting
        : ferrolay::ui::EmbeddedFont::Load;
    ferrolay::ui::prepareApplication(app, font);
    ferrolay::ui::useWindowLanguage(app, ferrolay::i18n::Language::Portuguese);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
