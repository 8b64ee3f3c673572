/*
 * Checks the about box by its visible texts, size and window buttons, and then by the keys that
 * close it. Widgets are found by object name, so renaming one in the form breaks these tests even
 * if the box looks the same.
 */
#include "ui/frm_about.h"
#include "ui/twips.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace ferrolay::ui::test {
namespace {

// A label that is not found gives a marker text, so the comparison fails with a readable message
// and no null pointer is used.
QString labelText(const QWidget& box, const char* name)
{
    const auto* l = box.findChild<QLabel*>(QString::fromLatin1(name));
    return l ? l->text() : QStringLiteral("<missing>");
}

TEST(AboutBox, ReadsExactly)
{
    FrmAbout box(nullptr);
    EXPECT_EQ(box.windowTitle(), "Sobre  Ferrolay");
    EXPECT_EQ(labelText(box, "lblTitle"), "Ferrolay");
    EXPECT_EQ(labelText(box, "lblVersion"), "Ver. 2.1");
    EXPECT_EQ(labelText(box, "lblDisclaimer"), "Cuidado.... ");
    const QString description = QString::fromUtf8(
        "Este programa cria padrões de \"pads\" para componentes SMD, com a finalidade de auxiliar "
        "a criação de \"patterns\" no Tango PCB (DOS). Após geração, o arquivo .PCB gerado deve "
        "ser "
        "aberto e editado no Tango PCB, para posicionar os strings de .REFDES e .TYPE e desenhar o "
        "contorno. Ao final,  o componente  deve ser salvo em uma biblioteca."
        "           IMPORTANTE!! - Confira atentamente as dimensões do componente e dos \"pads\".");
    EXPECT_EQ(labelText(box, "lblDescription"), description);
    // The run of spaces is hard to count in the literal above, so its length of 11 is spelled out
    // here.
    EXPECT_TRUE(labelText(box, "lblDescription")
                    .contains("biblioteca." + QString(11, ' ') + "IMPORTANTE!!"));

    const auto* ok = box.findChild<QPushButton*>(QStringLiteral("cmdOK"));
    ASSERT_NE(ok, nullptr);
    EXPECT_EQ(ok->text(), "OK");
    EXPECT_TRUE(ok->isDefault());
    // The numbers are not pixels; px converts them first.
    EXPECT_EQ(box.size(), QSize(px(5892), px(3600)));
    EXPECT_FALSE(box.windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(box.windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_TRUE(box.windowFlags() & Qt::WindowCloseButtonHint);
}

class AboutKeys : public ::testing::TestWithParam<Qt::Key> {};

TEST_P(AboutKeys, CloseTheBox)
{
    FrmAbout box(nullptr);
    box.show();
    // Without this check a box that never appeared would pass the last line as if the key had
    // closed it.
    ASSERT_TRUE(box.isVisible());
    QTest::keyClick(&box, GetParam());
    EXPECT_FALSE(box.isVisible());
}

// Qt has separate codes for the main Return key and the keypad's Enter, so both are tried.
INSTANTIATE_TEST_SUITE_P(EnterAndEscape, AboutKeys,
                         ::testing::Values(Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape));

} // namespace
} // namespace ferrolay::ui::test
