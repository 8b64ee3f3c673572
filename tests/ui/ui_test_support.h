#pragma once

#include "print/scripted_print_dialog.h"

#include "ui/dialogs.h"
#include "ui/frm_main.h"

#include "settings/settings_store.h"

#include "core/ipc/ipc7351.h"

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QWidget>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace ferrolay::ui::test {

// The QFN-24 of the README's calculator example, on `in`'s other inputs.
inline ipc::CalculatorInputs readmeQfn24(ipc::CalculatorInputs in = {})
{
    in.leadForm = ipc::LeadForm::NoLead;
    in.leadSpan = {3.9, 4.1};
    in.terminalLength = {0.3, 0.5};
    in.leadWidth = {0.18, 0.3};
    in.pitch = 0.5;
    in.exposedPadW = ipc::Span{2.55, 2.65};
    in.exposedPadL = ipc::Span{2.55, 2.65};
    in.bodyW = 4;
    in.bodyL = 4;
    return in;
}

// Answers every box at once, as told, and remembers what was asked.
class ScriptedDialogs : public Dialogs {
public:
    struct Box {
        QString title;
        QString text;
        bool error = false;
        qint64 fileSizeThen = -1; // size of the output file when the box came up
    };

    std::optional<QString> answer; // nothing: the user cancels
    std::vector<QString> presets;
    std::vector<Box> boxes;
    std::vector<QWidget*> aboutOwners;

    std::optional<QString> kicadAnswer;             // a file path; nothing: the user cancels
    std::optional<KicadExportChoices> kicadChoices; // when set, answered instead
    std::vector<QString> kicadPresets;              // the paths proposed
    std::vector<KicadExportChoices> kicadChoicePresets;
    std::vector<QString> kicadNames; // what the namer proposed for the preset body
    // What the user changes in the proposed choices before "Exporta".
    std::function<void(KicadExportChoices&)> kicadExportEdit;
    ScriptedPrintDialog print;
    bool replaceAnswer = true; // "Sim" to every question before a file is replaced
    std::vector<QString> replaceAsked;
    // What the calculator was opened with, and what "Aplicar" hands back
    // (nothing: "Cancelar").
    struct CalculatorCall {
        Family family;
        bool millimetres;
        ipc::CalculatorInputs rememberedMm;
        PartCounts counts;
    };
    std::vector<CalculatorCall> calculatorCalls;
    std::optional<IpcCalculation> calculatorAnswer;
    // The calculator of a family of the "Outros" list: made as the window
    // would show it and handed to `otherCalculatorUse`, which plays the
    // user and answers (nothing: "Cancelar"); without one, nothing.
    std::function<std::optional<NamedTexts>(OtherCalculatorDialog&)> otherCalculatorUse;
    std::vector<NamedTexts> otherCalculatorParts; // what each was opened on

    std::optional<QString> saveFileName(QWidget*, const QString& preset) override
    {
        presets.push_back(preset);
        chosen_ = answer;
        return answer;
    }
    void message(QWidget*, const QString& title, const QString& text) override
    {
        boxes.push_back({title, text, false, chosen_ ? QFile(*chosen_).size() : -1});
    }
    std::optional<KicadExportChoices> kicadExport(QWidget*, const KicadExportChoices& preset,
                                                  const KicadNamer& namer) override
    {
        kicadPresets.push_back(preset.path);
        kicadChoicePresets.push_back(preset);
        kicadNames.push_back(namer(preset.body));
        std::optional<KicadExportChoices> given = kicadChoices;
        if (!given && kicadAnswer) {
            given = preset;
            given->path = *kicadAnswer;
            given->toLibrary = false;
            if (kicadExportEdit)
                kicadExportEdit(*given);
        }
        chosen_.reset();
        if (given)
            chosen_
                = given->toLibrary ? given->path + "/" + given->name + ".kicad_mod" : given->path;
        return given;
    }
    bool replaceFile(QWidget*, const QString& path) override
    {
        replaceAsked.push_back(path);
        return replaceAnswer;
    }
    PrintDialog& printDialog() override { return print; }
    std::optional<IpcCalculation> ipcCalculator(QWidget*, Family family, bool millimetres,
                                                const ipc::CalculatorInputs& rememberedMm,
                                                const PartCounts& counts) override
    {
        calculatorCalls.push_back({family, millimetres, rememberedMm, counts});
        return calculatorAnswer;
    }
    std::optional<NamedTexts> otherCalculator(QWidget* owner, std::size_t row, bool millimetres,
                                              const NamedTexts& part, const PartSummary& summary,
                                              const SizeList& sizes) override
    {
        otherCalculatorParts.push_back(part);
        if (!otherCalculatorUse)
            return std::nullopt;
        OtherCalculatorDialog dialog(row, millimetres, part, summary, sizes, owner);
        return otherCalculatorUse(dialog);
    }
    void error(QWidget*, const QString& title, const QString& text) override
    {
        boxes.push_back({title, text, true, -1});
    }
    void about(QWidget* owner) override { aboutOwners.push_back(owner); }

private:
    std::optional<QString> chosen_; // the file the last save dialog gave
};

using Settings = std::map<std::string, std::string>;

// A main window on an in-memory store, loaded as at start.
struct LoadedWindow {
    explicit LoadedWindow(Settings settings = {})
    {
        store.values = std::move(settings);
        window = std::make_unique<FrmMain>(store, dialogs);
        window->load();
    }

    template <class W> W* get(const char* name) const
    {
        return window->findChild<W*>(QString::fromLatin1(name));
    }
    QLineEdit* entry(const char* name) const { return get<QLineEdit>(name); }
    QString text(const char* name) const { return get<QLineEdit>(name)->text(); }
    QString caption(const char* name) const { return get<QLabel>(name)->text(); }
    void click(const char* name) const { get<QRadioButton>(name)->click(); }

    // The family drawing the user sees: the topmost picture box not hidden.
    QString seenPicture() const
    {
        for (const char* name : {"Picture5", "Picture4", "Picture3", "Picture2", "Picture1"})
            if (!get<QWidget>(name)->isHidden())
                return QString::fromLatin1(name);
        return {};
    }

    MemoryStore store;
    ScriptedDialogs dialogs;
    std::unique_ptr<FrmMain> window;
};

} // namespace ferrolay::ui::test
