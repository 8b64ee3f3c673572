#pragma once

#include "core/model/library_footprint.h"

#include <QDialog>
#include <QString>

#include <functional>

class QCheckBox;
class QComboBox;
class QDialogButtonBox;
class QLabel;
class QLineEdit;

namespace ferrolay::ui {

// What the KiCad export asks besides the entries.
struct KicadExportChoices {
    QString path; // the .kicad_mod file, or the .pretty folder
    bool toLibrary = false;
    // What the path box shows on a change to the other target: the .pretty
    // folder while `path` is a file, the file while it is a folder.
    QString otherPath;
    QString name; // the footprint's name in the library
    QString body; // "WxL" in the window's unit; empty: estimated
    QString datasheet, model;
    KicadOrientation orientation = KicadOrientation::Ipc;
    // "Gerar modelo 3D": the body's heights as typed, in the window's unit.
    bool model3d = false;
    QString height, standoff;
};

// The library's name for the part with this body text; empty when the
// entries or the body cannot be read.
using KicadNamer = std::function<QString(const QString& body)>;

class KicadExportDialog : public QDialog {
    Q_OBJECT
public:
    KicadExportDialog(QWidget* owner, const KicadExportChoices& preset, KicadNamer namer);

    KicadExportChoices choices() const;

private:
    void bodyEdited();
    void targetChanged();
    void check();
    void browse();
    QString footprintName() const;

    KicadNamer namer_;
    bool nameTyped_ = false;
    bool pathTyped_ = false;
    int shownTarget_ = 0;
    QString otherPath_; // the path of the target not shown
    QLineEdit *body_, *name_, *datasheet_, *model_, *path_, *height_, *standoff_;
    QCheckBox* make3d_;
    QComboBox *orientation_, *target_;
    QLabel* fault_;
    QDialogButtonBox* buttons_;
};

} // namespace ferrolay::ui
