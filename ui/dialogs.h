#pragma once

#include <QString>

#include <memory>
#include <optional>

class QFileDialog;
class QWidget;

namespace ferrolay::ui {

// Everything the main window asks of the user in a modal box. Tests put a
// scripted one in its place so that no box ever waits for a click.
class Dialogs {
public:
    virtual ~Dialogs() = default;
    // The output path, or nothing when the user cancels.
    virtual std::optional<QString> saveFileName(QWidget* owner, const QString& preset) = 0;
    virtual void message(QWidget* owner, const QString& title, const QString& text) = 0;
    virtual void error(QWidget* owner, const QString& title, const QString& text) = 0;
    virtual void about(QWidget* owner) = 0;
};

class QtDialogs : public Dialogs {
public:
    std::optional<QString> saveFileName(QWidget* owner, const QString& preset) override;
    void message(QWidget* owner, const QString& title, const QString& text) override;
    void error(QWidget* owner, const QString& title, const QString& text) override;
    void about(QWidget* owner) override;
};

// The save dialog of a generation run, ready to open.
std::unique_ptr<QFileDialog> makeSaveDialog(QWidget* owner, const QString& preset);

} // namespace ferrolay::ui
