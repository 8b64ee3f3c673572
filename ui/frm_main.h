#pragma once

#include "core/checks/design_checks.h"
#include "core/ipc/ipc7351.h"
#include "core/model/library_footprint.h"
#include "core/record/entry_texts.h"
#include "core/record/footprint_state.h"
#include "settings/settings_store.h"
#include "settings/typed_texts.h"
#include "ui/other_families.h"

#include <QMainWindow>
#include <QString>

#include <array>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTimer;

namespace ferrolay::ui {

// The program's title: the about box's title and the title of its message
// boxes.
inline constexpr const char* kAppTitle = "Ferrolay";

class Dialogs;
class FamilyPictureBox;
class FrameWatch;
class LiveEvaluation;
class PreviewWindow;
struct LiveResult;
struct KicadExportChoices;

// The path the save dialog proposes for a stored one. A path in Windows
// form (a drive letter or backslashes), such as the default "C:\QFP.PCB",
// means nothing here: its last component is proposed in the home folder.
QString proposedPath(const QString& stored);

class FrmMain : public QMainWindow {
    Q_OBJECT
public:
    FrmMain(SettingsStore& store, Dialogs& dialogs, QWidget* parent = nullptr);
    ~FrmMain() override;

    // Restores the record and sets every control from it; the window stays
    // hidden.
    void load();

    FootprintState& state() { return s_; }
    const FootprintState& state() const { return s_; }
    WindowBounds bounds() const;
    // The boxes as a run reads them.
    EntryTexts entryTexts() const;
    // The design-check limits the status panel, the preview and the run's
    // message use.
    // The part's lead form goes with them: the rows are checked and drawn
    // as the run writes them.
    CheckLimits checkLimits() const
    {
        return {tools_.minGapMm, tools_.minWebMm, rememberedLeadForm()};
    }
    // The row of kOtherFamilies while "Outros" is chosen.
    std::optional<std::size_t> otherFamily() const { return other_; }
    // That family's part as typed, under ferrolay-gen's option names: the
    // boxes and the "Peça" list, and what its calculator handed on.
    NamedTexts otherTexts() const;
    // Evaluates the current entries for the status panel and the preview.
    LiveEvaluation* liveEvaluation() const { return live_; }
    // Whether the status panel answers the latest entries.
    bool statusUpToDate() const;

    void Option1_Click();
    void Option2_Click();
    void Option3_Click();
    void Option4_Click();
    void Option5_Click();
    void Option6_Click();
    void Option7_Click();
    void Option8_Click();
    // "Outros": the family chosen in the list beside it.
    void Option9_Click();
    void Command1_Click();
    void Command2_Click();
    void mnuFileSave_Click();
    void mnuFilePreview_Click();
    void mnuFileKicad_Click();
    void mnuFilePrint_Click();
    void mnuFileIpc_Click();
    void mnuFileExit_Click();
    void mnuHelpSearchForHelpOn_Click();
    void mnuHelpAbout_Click();
    // "Idioma / Language": the language of the next start; empty for the
    // system's.
    void chooseLanguage(const std::string& stored);

signals:
    // "Sair": the settings are saved and the program must end at once,
    // without the unload save.
    void ended();

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool event(QEvent* event) override;

private:
    // The lead form the calculator last used for the current family.
    ipc::CalculatorInputs rememberedInputs() const;
    std::optional<ipc::LeadForm> rememberedLeadForm() const { return rememberedInputs().leadForm; }
    // The export's choices of the part as the calculator left it.
    KicadChoices partKicadChoices(const KicadExportChoices& c) const;
    void choosePadRows(QRadioButton* option, bool qfp);
    void chooseGrid(QRadioButton* option, bool xbga);
    void build();
    void chooseOther(std::size_t row);
    void showOther();
    // The seed's family handlers begin here: the seed's boxes come back.
    void leaveOther();
    void keepOtherTexts();
    static void setOrErase(NamedTexts& texts, const char* option, const QString& text);
    PartDescription otherPartWith(const NamedTexts& texts, const std::string& name) const;
    // The part as its texts give it, with the body the KiCad export has.
    PartDescription otherPartWith(const QString& body, const std::string& name) const;
    KicadChoices otherKicadChoices(const KicadExportChoices& c) const;
    void showOtherStatus();
    // Shows the list's part in the preview (opening it when asked); false,
    // with the preview as it was, when its texts do not read.
    bool previewOther(bool opening);
    void otherCalculator();
    void buildMenus();
    void buildStatusBar();
    void generationRun();
    void swellRule();
    void padRowLabels();
    void gridLabels();
    void showSwell(double mils, double unit);
    void convertSwellBox(double toUnit);
    void entryTips();
    void showLanguageChoice();
    void unload();
    // The typed dimensions, kept by both exits and shown again at start.
    void keepTypedTexts();
    void showTypedTexts();
    void tick();
    QString proposedKicadPath() const;
    void refreshEvaluation();
    // The preview checks the part's rows as they are now.
    void previewLimitsOfPart();
    KicadChoices liveKicadChoices() const;
    void showStatus(const LiveResult& r);
    QPoint storedPosition() const;
    QPoint placedPosition(const QSize& frameSize) const;
    QRect outerFrame() const;

    SettingsStore& store_;
    Dialogs& dialogs_;
    FootprintState s_;
    bool ended_ = false;

    // The position as loaded, so a window that was not moved writes back
    // the very twips it read instead of a value rounded through pixels.
    WindowBounds loaded_;
    ToolSettings tools_; // what the KiCad export, the checks and the calculator remember
    // The 3D model's heights the calculator last handed on, for the next
    // KiCad export only; it remembers them under the part's name.
    std::string calculatorHeight_, calculatorStandoff_;
    // Settles the frame's place once the window manager has framed it.
    std::unique_ptr<FrameWatch> frameWatch_;
    // What the swell box was last given and in which unit, so a unit change
    // converts what it holds.
    struct SwellShown {
        double mils = 6;
        double unit = 1;
        std::optional<QString> text;
    } swellShown_;

    QGroupBox* Frame1 = nullptr;
    QGroupBox* Frame2 = nullptr;
    QGroupBox* Frame3 = nullptr;
    QRadioButton* Option1 = nullptr;
    QRadioButton* Option2 = nullptr;
    QRadioButton* Option3 = nullptr;
    QRadioButton* Option4 = nullptr;
    QRadioButton* Option5 = nullptr;
    QRadioButton* Option6 = nullptr;
    QRadioButton* Option7 = nullptr;
    QRadioButton* Option8 = nullptr;
    QRadioButton* Option9 = nullptr; // "Outros"
    QComboBox* ComboOutros = nullptr;
    QLabel* LabelPackage = nullptr;
    QComboBox* ComboPackage = nullptr; // "Peça", in the swell's place
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* Label4 = nullptr;
    QLabel* Label5 = nullptr;
    QLabel* Label6 = nullptr;
    QLineEdit* Text2 = nullptr;
    QLineEdit* Text3 = nullptr;
    QLineEdit* Text4 = nullptr;
    QLineEdit* Text5 = nullptr;
    QLineEdit* Text6 = nullptr;
    QLineEdit* Text7 = nullptr;
    QGroupBox* FrameEp = nullptr; // "Pad exposto"
    QLineEdit* TextEpW = nullptr;
    QLineEdit* TextEpL = nullptr;
    FamilyPictureBox* Picture1 = nullptr;
    FamilyPictureBox* Picture2 = nullptr;
    FamilyPictureBox* Picture3 = nullptr;
    FamilyPictureBox* Picture4 = nullptr;
    FamilyPictureBox* Picture5 = nullptr; // the list's families, above the others
    std::optional<std::size_t> other_;
    // The seed's Text2 to Text6 while the list's family holds the boxes.
    std::array<QString, 5> seedTexts_;
    std::array<NamedTexts, kOtherFamilies.size()> otherParts_; // by row of kOtherFamilies
    QPushButton* Command1 = nullptr;
    QPushButton* Command2 = nullptr;
    QLabel* statusPanel_ = nullptr;  // the warnings of the current entries
    std::uint64_t statusSerial_ = 0; // the evaluation it shows
    LiveEvaluation* live_ = nullptr;
    QLabel* datePanel_ = nullptr;
    QLabel* timePanel_ = nullptr;
    QTimer* clock_ = nullptr;
    PreviewWindow* preview_ = nullptr;
};

} // namespace ferrolay::ui
