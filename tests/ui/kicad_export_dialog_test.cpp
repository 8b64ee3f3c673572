// The KiCad export dialog, offscreen: the order of its boxes, its paths in
// the two targets, its keys and the library folder picker.

#include "ui_test_support.h"

#include "ui/kicad_export_dialog.h"

#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace ferrolay::ui::test {
namespace {

// Stands in for the real namer, so the expected file names depend on the body text alone: 12x12
// gives QFP-44_12x12mm_P0.8mm, and an empty body gives 10x10.
KicadNamer fixedName()
{
    return [](const QString& body) {
        return QStringLiteral("QFP-44_%1mm_P0.8mm").arg(body.isEmpty() ? "10x10" : body);
    };
}

TEST(KicadExportDialogOrder, TabFollowsTheScreenTopToBottom)
{
    KicadExportChoices preset;
    preset.path = QStringLiteral("/tmp/QFP-44_10x10mm_P0.8mm.kicad_mod");
    preset.toLibrary = true; // every box enabled
    preset.path = QStringLiteral("/tmp/Minha.pretty");
    KicadExportDialog d(nullptr, preset, fixedName());
    d.show();
    // Focus and positions mean something only once the dialog is on screen and laid out.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
    auto* first = d.findChild<QComboBox*>(QStringLiteral("kicadTarget"));
    first->setFocus();
    QApplication::processEvents();

    std::vector<QWidget*> visited;
    // Tabs from box to box until focus returns to the first one. The limit of 20 ends the walk if
    // it never does, for instance when a cycle forms that leaves the first box out.
    for (QWidget* w = QApplication::focusWidget(); w && visited.size() < 20;) {
        if (!visited.empty() && w == visited.front())
            break;
        visited.push_back(w);
        QTest::keyClick(w, Qt::Key_Tab);
        w = QApplication::focusWidget();
    }
    QStringList names;
    for (QWidget* w : visited)
        names << (w->objectName().isEmpty() ? w->metaObject()->className() : w->objectName());
    // Without a minimum, a walk that stopped after one box would pass the loop below with nothing
    // compared.
    ASSERT_GE(visited.size(), 9u) << names.join(' ').toStdString();
    for (std::size_t i = 1; i < visited.size(); ++i) {
        // Positions are mapped to the dialog because pos() is relative to each widget's own
        // parent.
        const QPoint a = visited[i - 1]->mapTo(&d, QPoint(0, 0));
        const QPoint b = visited[i]->mapTo(&d, QPoint(0, 0));
        // Boxes in one row may differ slightly in height, so tops less than half a box apart count
        // as the same row: under 12 pixels for a box 24 high. Within a row the next box must lie
        // further right, otherwise further down.
        const bool sameRow = std::abs(a.y() - b.y()) < visited[i]->height() / 2;
        EXPECT_TRUE(sameRow ? b.x() > a.x() : b.y() > a.y()) << names.join(' ').toStdString();
    }
}

TEST(KicadExportDialogPaths, EachTargetShowsItsOwnPath)
{
    QTemporaryDir dir;
    KicadExportChoices preset;
    preset.path = dir.filePath(QStringLiteral("QFP-44_10x10mm_P0.8mm.kicad_mod"));
    // otherPath belongs to the target that is not selected at the start, here the library.
    preset.otherPath = dir.filePath(QStringLiteral("Minha.pretty"));
    KicadExportDialog d(nullptr, preset, fixedName());
    auto* path = d.findChild<QLineEdit*>(QStringLiteral("kicadPath"));
    auto* target = d.findChild<QComboBox*>(QStringLiteral("kicadTarget"));
    // Index 1 is the library and index 0 the single file. Going there and back shows that neither
    // path overwrites the other.
    target->setCurrentIndex(1);
    EXPECT_EQ(path->text(), preset.otherPath);
    target->setCurrentIndex(0);
    EXPECT_EQ(path->text(), preset.path);

    // The file follows the proposed name until the user picks one.
    QTest::keyClicks(d.findChild<QLineEdit*>(QStringLiteral("kicadBody")), "12x12");
    EXPECT_EQ(path->text(), dir.filePath(QStringLiteral("QFP-44_12x12mm_P0.8mm.kicad_mod")));

    // No library known yet: one beside the file.
    KicadExportChoices fresh;
    // otherPath stays empty, so the dialog has to propose a library itself.
    fresh.path = preset.path;
    KicadExportDialog e(nullptr, fresh, fixedName());
    e.findChild<QComboBox*>(QStringLiteral("kicadTarget"))->setCurrentIndex(1);
    EXPECT_TRUE(e.findChild<QLineEdit*>(QStringLiteral("kicadPath"))->text().endsWith(".pretty"));
}

TEST(KicadExportDialogKeys, EnterExportsAndEscapeCancels)
{
    KicadExportChoices preset;
    preset.path = QStringLiteral("/tmp/QFP-44_10x10mm_P0.8mm.kicad_mod");
    for (const auto& [key, result] : {std::pair{Qt::Key_Return, QDialog::Accepted},
                                      std::pair{Qt::Key_Escape, QDialog::Rejected}}) {
        // A new dialog for each key, so the result of one cannot carry over to the other.
        KicadExportDialog d(nullptr, preset, fixedName());
        d.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
        auto* datasheet = d.findChild<QLineEdit*>(QStringLiteral("kicadDatasheet"));
        // The keys go to a text box, where a user would be typing, and must still reach the
        // dialog.
        datasheet->setFocus();
        QTest::keyClick(datasheet, key);
        EXPECT_EQ(d.result(), result);
        // Rejected is also the result a QDialog starts with, so for Escape it is this check that
        // proves the dialog closed.
        EXPECT_FALSE(d.isVisible());
    }
}

TEST(KicadLibraryPicker, TakesANewPrettyFolder)
{
    QTemporaryDir dir;
    KicadExportChoices preset;
    preset.toLibrary = true;
    preset.path = dir.filePath(QStringLiteral("Velha.pretty"));
    KicadExportDialog d(nullptr, preset, fixedName());
    // Queued before the click, because the click does not return while the modal picker is open.
    // The timer fires inside the picker's own event loop and works it from there.
    QTimer::singleShot(0, [&] {
        auto* picker = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(picker, nullptr);
        EXPECT_EQ(picker->fileMode(), QFileDialog::Directory);
        // fileNameEdit is the name box inside Qt's own file dialog, so the picker cannot be the
        // platform's native one.
        picker->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))
            ->setText(dir.filePath(QStringLiteral("Nova")));
        // accept() is protected in QFileDialog. Calling it by name through the meta-object reaches
        // it all the same.
        QMetaObject::invokeMethod(picker, "accept");
    });
    d.findChild<QPushButton*>(QStringLiteral("kicadBrowse"))->click();
    // The name was typed as Nova, so the .pretty ending is added by the dialog.
    EXPECT_EQ(d.findChild<QLineEdit*>(QStringLiteral("kicadPath"))->text(),
              dir.filePath(QStringLiteral("Nova.pretty")));
    // Nothing is made until the export writes.
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("Nova.pretty"))));
}

} // namespace
} // namespace ferrolay::ui::test
