/*
 * Drives the program's dialogs as a user would: the save dialog with its question before replacing
 * a file, the message box, and the about box opened from the menu. A modal box blocks its caller,
 * so each test first queues its answer with whenModal and then makes the call that opens the box.
 * The answer runs in the box's own event loop, and the test checks the returned value or a flag
 * once the call is over.
 */
#include "ui/dialogs.h"
#include "ui/frm_about.h"
#include "ui/frm_main.h"

#include "settings/settings_store.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>

#include <gtest/gtest.h>

namespace ferrolay::ui::test {
namespace {

// Runs `answer` on the modal box that `open` brings up, once it is up.
void whenModal(const std::function<void(QWidget*)>& answer)
{
    // A zero timer fires when an event loop next runs, which is the loop of the box opened
    // afterwards. It fires once, so every box needs its own call to whenModal, made before the box
    // opens.
    QTimer::singleShot(0, [answer] {
        QWidget* box = QApplication::activeModalWidget();
        answer(box);
        // An ASSERT that fails inside the answer leaves only the answer. Closing the box here lets
        // the blocked call return, so the test fails and does not hang.
        if (box && box->isVisible())
            box->close();
    });
}

TEST(SaveDialog, IsSetUpForTangoFiles)
{
    QTemporaryDir dir;
    // The proposed path must be split in two: its folder becomes the dialog's directory and
    // QFP.PCB the name in the edit field, as the last two checks show.
    const auto dialog = makeSaveDialog(nullptr, dir.filePath(QStringLiteral("QFP.PCB")));
    EXPECT_EQ(dialog->windowTitle(), "Arquivo de Saída Formato .PCB");
    EXPECT_EQ(dialog->acceptMode(), QFileDialog::AcceptSave);
    EXPECT_EQ(dialog->defaultSuffix(), "PCB");
    // The names as the user reads them, double spaces included.
    const auto* types = dialog->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
    // The combo box is found by the name Qt gives it in its own dialog, so a null here means that
    // the widget was not there.
    ASSERT_NE(types, nullptr);
    ASSERT_EQ(types->count(), 2);
    EXPECT_EQ(types->itemText(0), "Formato Tango-PCB  (*.pcb)");
    EXPECT_EQ(types->itemText(1), "Bloco Tango-PCB  (*.blk)");
    EXPECT_EQ(types->currentIndex(), 0);
    EXPECT_EQ(dialog->nameFilters().size(), 2);
    // The program asks itself, in its own words.
    EXPECT_TRUE(dialog->testOption(QFileDialog::DontConfirmOverwrite));
    EXPECT_EQ(dialog->directory().absolutePath(), QDir(dir.path()).absolutePath());
    EXPECT_EQ(dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->text(), "QFP.PCB");
}

// Takes out the & that marks the shortcut letter, and gives an empty text when the box lacks the
// button.
QString buttonText(QWidget* box, QDialogButtonBox::StandardButton which)
{
    auto* buttons = box->findChild<QDialogButtonBox*>();
    return buttons && buttons->button(which) ? buttons->button(which)->text().remove('&')
                                             : QString();
}

// Qt's own dialog, in the window's language whatever the user's locale.
TEST(SaveDialog, SpeaksPortugueseAndAsksInPortugueseBeforeReplacing)
{
    QTemporaryDir dir;
    const QString existing = dir.filePath(QStringLiteral("QFP.PCB"));
    // An empty file is enough: the name only has to exist for the question to come up.
    QFile old(existing);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.close();

    QtDialogs dialogs;
    QWidget owner;
    QStringList seen;
    whenModal([&](QWidget* box) {
        auto* dialog = qobject_cast<QFileDialog*>(box);
        ASSERT_NE(dialog, nullptr);
        EXPECT_TRUE(dialog->testOption(QFileDialog::DontUseNativeDialog));
        EXPECT_EQ(buttonText(dialog, QDialogButtonBox::Save), "Salvar");
        EXPECT_EQ(buttonText(dialog, QDialogButtonBox::Cancel), "Cancelar");
        for (const char* name : {"fileNameLabel", "fileTypeLabel", "lookInLabel"})
            seen << dialog->findChild<QLabel*>(QString::fromLatin1(name))
                        ->text()
                        .remove(QLatin1Char('&'));
        // The overwrite question comes up over the dialog; answer it No.
        QTimer::singleShot(0, [&] {
            // Queued before accept is called, because accept does not return while the question is
            // open. By the time this runs, the question is the active modal widget, in place of
            // the file dialog.
            auto* question = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(question, nullptr);
            seen << question->text();
            EXPECT_EQ(question->button(QMessageBox::Yes)->text().remove('&'), "Sim");
            EXPECT_EQ(question->button(QMessageBox::No)->text().remove('&'), "Não");
            question->button(QMessageBox::No)->click();
            // Answering No leaves the file dialog open, so it is cancelled next. With the dialog
            // as context, the timer is dropped if the dialog is destroyed first.
            QTimer::singleShot(0, dialog, &QDialog::reject);
        });
        // Called by name because accept is protected in QFileDialog.
        QMetaObject::invokeMethod(dialog, "accept");
    });
    EXPECT_EQ(dialogs.saveFileName(&owner, existing), std::nullopt);
    // Three labels and then the question make four texts, so this count also proves that the
    // question was asked.
    ASSERT_EQ(seen.size(), 4) << seen.join('|').toStdString();
    EXPECT_EQ(seen[0].toStdString(), "Nome do arquivo:");
    EXPECT_EQ(seen[1].toStdString(), "Arquivos do tipo:");
    EXPECT_EQ(seen[3], replaceQuestion(existing));
}

TEST(SaveDialog, ANameWithoutExtensionGetsPcbAndCancelGivesNothing)
{
    QTemporaryDir dir;
    QtDialogs dialogs;
    QWidget owner;
    whenModal([](QWidget* box) {
        auto* dialog = qobject_cast<QFileDialog*>(box);
        ASSERT_NE(dialog, nullptr);
        dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))
            ->setText(QStringLiteral("part"));
        QMetaObject::invokeMethod(dialog, "accept");
    });
    // The bare name "part" gets the default suffix and stays in the proposed file's folder, so the
    // result is part.PCB there.
    const auto chosen = dialogs.saveFileName(&owner, dir.filePath(QStringLiteral("QFP.PCB")));
    EXPECT_EQ(chosen, std::optional<QString>(dir.filePath(QStringLiteral("part.PCB"))));

    // The first answer has been used up; this one cancels the second dialog, which must give no
    // name.
    whenModal([](QWidget* box) { qobject_cast<QDialog*>(box)->reject(); });
    EXPECT_EQ(dialogs.saveFileName(&owner, dir.filePath(QStringLiteral("QFP.PCB"))), std::nullopt);
}

TEST(MessageBoxes, TheSuccessBoxHasTitleTextOkAndNoIcon)
{
    QtDialogs dialogs;
    QWidget owner;
    // The checks in the answer count only if it ran on a message box; this flag shows that it did.
    bool seen = false;
    whenModal([&](QWidget* box) {
        auto* m = qobject_cast<QMessageBox*>(box);
        ASSERT_NE(m, nullptr);
        seen = true;
        EXPECT_EQ(m->windowTitle(), "Ferrolay");
        EXPECT_EQ(m->text(), "Arquivo C:\\QFP.PCB Gerado com Sucesso.");
        EXPECT_EQ(m->icon(), QMessageBox::NoIcon);
        EXPECT_EQ(m->standardButtons(), QMessageBox::Ok);
        // Return presses the OK button, which closes the box and lets message return.
        QTest::keyClick(m, Qt::Key_Return);
    });
    dialogs.message(&owner, QStringLiteral("Ferrolay"),
                    QStringLiteral("Arquivo C:\\QFP.PCB Gerado com Sucesso."));
    EXPECT_TRUE(seen);
}

// The parameter is the object name of the menu action that opens the box.
class HelpEntry : public ::testing::TestWithParam<const char*> {};

TEST_P(HelpEntry, ShowsTheAboutBoxModallyOverTheMainWindow)
{
    MemoryStore store;
    QtDialogs dialogs;
    FrmMain window(store, dialogs);
    window.load();
    window.show();
    bool seen = false;
    whenModal([&](QWidget* box) {
        auto* about = qobject_cast<FrmAbout*>(box);
        ASSERT_NE(about, nullptr);
        seen = true;
        EXPECT_EQ(about->parentWidget(), &window);
        EXPECT_TRUE(about->isModal());
        EXPECT_EQ(about->windowTitle(), "Sobre  Ferrolay");
        QTest::keyClick(about, Qt::Key_Escape);
    });
    // The flag is read on the next line, so the action must not return before the box has been
    // shown and closed.
    window.findChild<QAction*>(QString::fromLatin1(GetParam()))->trigger();
    EXPECT_TRUE(seen);
    // Escape must have closed the box fully, leaving no modal widget over the window.
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    window.hide();
}

INSTANTIATE_TEST_SUITE_P(Entries, HelpEntry, ::testing::Values("mnuHelpAbout"));

} // namespace
} // namespace ferrolay::ui::test
