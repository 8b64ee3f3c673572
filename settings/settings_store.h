#pragma once

#include "core/record/entry_texts.h"
#include "core/record/footprint_state.h"
#include "core/record/message.h"

#include <array>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace ferrolay {

// Why the store could not be read at start (the defaults stand in) or
// saved, naming the file, with the cause in the core's words. The window
// words it when it shows it: the store is opened before the language is
// chosen.
struct SettingsProblem {
    enum class Kind {
        None,
        Unreadable,     // `cause`
        TooLargeToRead, // `size`; the exit writes a new store in its place
        NotUnderstood,  // opened, but QSettings could not read it
        Unsaved,        // `cause`
        NewFileUnsaved, // the new store meant to replace a too large one
        UnsavedWithoutCause,
    };
    Kind kind = Kind::None;
    std::string file;
    Message cause;
    std::string size; // "2.1 GB"
    bool empty() const { return kind == Kind::None; }
};

// The per-user store: texts addressed by key in section "Settings" of the
// application "Ferrolay".
class SettingsStore {
public:
    virtual ~SettingsStore() = default;
    virtual std::string read(const std::string& key, const std::string& fallback) const = 0;
    virtual void write(const std::string& key, const std::string& text) = 0;
    // Puts what was written where the next start will find it. Both saves
    // call it, because "Sair" ends the program without unwinding.
    virtual void sync() {}
    // Why the store could not be read at start, or nothing.
    virtual SettingsProblem readProblem() const { return {}; }
    // Why the last sync() could not save, or nothing.
    virtual SettingsProblem saveProblem() const { return {}; }
};

class MemoryStore : public SettingsStore {
public:
    std::string read(const std::string& key, const std::string& fallback) const override;
    void write(const std::string& key, const std::string& text) override;
    std::map<std::string, std::string> values;
};

// QSettings behind the interface. With no file given it is the platform's
// per-user store; tests pass a file of their own.
std::unique_ptr<SettingsStore> makeQSettingsStore(const std::string& iniFile = {});

// The window's bounds in twips, as the store keeps them.
struct WindowBounds {
    float left = 0;
    float top = 0;
    float width = 0;
    float height = 0;
    bool minimized = false;
};

// What the window's later tools remember beside the working record.
struct ToolSettings {
    std::string kicadFilename; // the last KiCad footprint written
    double minGapMm = 0.2;     // design checks: copper to copper
    double minWebMm = 0.1;     // design checks: solder-mask web
    // The calculator's last inputs for each family, one text each (empty:
    // the family's defaults).
    std::string ipcSoj, ipcQfp, ipcBga, ipcXbga;
    // The "Pad exposto" boxes as typed (empty: no pad).
    std::string exposedPadW = {}, exposedPadL = {};
    // The KiCad export dialog's last choices.
    std::string kicadLibrary; // the .pretty folder
    std::string kicadTarget;  // "library", else a file
    std::string kicadBody;    // "WxL" in the window's unit
    std::string kicadDatasheet;
    std::string kicadModel;
    std::string kicadOrientation; // "tango", else the zero orientation
    // The export's datasheet, 3D model and body of each footprint name.
    std::string kicadParts;
    // The dimension boxes as last typed, in the unit `typedUnit` (mils per
    // entry unit): the record keeps B and D in whole mils, so only these
    // give back the exact values at the next start.
    std::string typedUnit, typedA, typedB, typedC, typedD, typedSwell;
    std::string previewFile; // the preview's picture: "kicad", else the Tango file
    // The family chosen under "Outros" (its ferrolay-gen --family name) while
    // it is the window's choice; empty: the seed's flags choose, as ever.
    std::string otherFamily;
    // Each family of that list as last typed in its boxes and its
    // calculator: the texts under ferrolay-gen's option names, in the
    // window's unit.
    std::string otherChip, otherMolded, otherSot, otherTab;
    // The window's language as chosen in its menu: "pt_BR", "en", or empty
    // for the system's.
    std::string language = {};
};

enum class TextForm {
    Whole,         // 16-bit, decimal digits
    Real,          // double, 15 significant digits
    WindowMeasure, // float twips, 7 significant digits
    Text,          // unchanged
};

enum class SaveRule { No, Yes, UnlessMinimized };

using SettingField
    = std::variant<i16 FootprintState::*, double FootprintState::*, std::string FootprintState::*,
                   float WindowBounds::*, double ToolSettings::*, std::string ToolSettings::*>;

struct SettingKey {
    const char* name;
    TextForm form;
    const char* fallback; // null: never read, so it needs none
    bool readAtLoad;
    bool writtenByUnload;
    SaveRule writtenBySaveSettings;
    SettingField field;
};

// Every key, in the order all three procedures read or write them.
// clang-format off
inline constexpr std::array<SettingKey, 45> kSettingKeys = {{
    {"MainLeft",   TextForm::WindowMeasure, "1000",       true,  true,  SaveRule::UnlessMinimized, &WindowBounds::left},
    {"MainTop",    TextForm::WindowMeasure, "1000",       true,  true,  SaveRule::UnlessMinimized, &WindowBounds::top},
    {"MainWidth",  TextForm::WindowMeasure, nullptr,      false, true,  SaveRule::No,  &WindowBounds::width},
    {"MainHeight", TextForm::WindowMeasure, nullptr,      false, true,  SaveRule::No,  &WindowBounds::height},
    {"Unit",       TextForm::Real,          "1",          true,  true,  SaveRule::Yes, &FootprintState::Unit},
    {"qfp",        TextForm::Whole,         "0",          true,  true,  SaveRule::Yes, &FootprintState::qfp},
    {"bga",        TextForm::Whole,         "0",          true,  true,  SaveRule::Yes, &FootprintState::bga},
    {"xbga",       TextForm::Whole,         "0",          true,  true,  SaveRule::Yes, &FootprintState::xbga},
    {"N",          TextForm::Whole,         kDefaultPins,       true,  true,  SaveRule::Yes, &FootprintState::N},
    {"d",          TextForm::Real,          kDefaultDimensionA, true,  true,  SaveRule::Yes, &FootprintState::d},
    {"st",         TextForm::Real,          kDefaultPitchC,     true,  true,  SaveRule::Yes, &FootprintState::st},
    {"angle",      TextForm::Whole,         "0",          true,  true,  SaveRule::Yes, &FootprintState::angle},
    {"w",          TextForm::Real,          kDefaultWidthD,     true,  true,  SaveRule::Yes, &FootprintState::w},
    {"l",          TextForm::Real,          kDefaultLengthB,    true,  true,  SaveRule::Yes, &FootprintState::l},
    {"swell",      TextForm::Whole,         kDefaultSwellText,  true,  true,  SaveRule::Yes, &FootprintState::swell},
    {"filename",   TextForm::Text,          "C:\\QFP.PCB", true, false, SaveRule::Yes, &FootprintState::filename},
    {"kicadfilename", TextForm::Text,       "",           true,  false, SaveRule::Yes, &ToolSettings::kicadFilename},
    {"MinGapMm",   TextForm::Real,          "0.2",        true,  true,  SaveRule::Yes, &ToolSettings::minGapMm},
    {"MinWebMm",   TextForm::Real,          "0.1",        true,  true,  SaveRule::Yes, &ToolSettings::minWebMm},
    {"ipcsoj",     TextForm::Text,          "",           true,  true,  SaveRule::Yes, &ToolSettings::ipcSoj},
    {"ipcqfp",     TextForm::Text,          "",           true,  true,  SaveRule::Yes, &ToolSettings::ipcQfp},
    {"ipcbga",     TextForm::Text,          "",           true,  true,  SaveRule::Yes, &ToolSettings::ipcBga},
    {"ipcxbga",    TextForm::Text,          "",           true,  true,  SaveRule::Yes, &ToolSettings::ipcXbga},
    {"epw",        TextForm::Text,          "",           true,  true,  SaveRule::Yes, &ToolSettings::exposedPadW},
    {"epl",        TextForm::Text,          "",           true,  true,  SaveRule::Yes, &ToolSettings::exposedPadL},
    {"kicadlibrary", TextForm::Text,        "",           true,  false, SaveRule::Yes, &ToolSettings::kicadLibrary},
    {"kicadtarget", TextForm::Text,         "",           true,  false, SaveRule::Yes, &ToolSettings::kicadTarget},
    {"kicadbody",  TextForm::Text,          "",           true,  false, SaveRule::Yes, &ToolSettings::kicadBody},
    {"kicaddatasheet", TextForm::Text,      "",           true,  false, SaveRule::Yes, &ToolSettings::kicadDatasheet},
    {"kicadmodel", TextForm::Text,          "",           true,  false, SaveRule::Yes, &ToolSettings::kicadModel},
    {"kicadorientation", TextForm::Text,    "",           true,  false, SaveRule::Yes, &ToolSettings::kicadOrientation},
    {"kicadparts", TextForm::Text,          "",           true,  true,  SaveRule::Yes, &ToolSettings::kicadParts},
    {"typedunit",  TextForm::Text,          "",           true,  true,  SaveRule::Yes, &ToolSettings::typedUnit},
    {"typedd",     TextForm::Text,          "",           true,  true,  SaveRule::Yes, &ToolSettings::typedA},
    {"typedl",     TextForm::Text,          "",           true,  true,  SaveRule::Yes, &ToolSettings::typedB},
    {"typedst",    TextForm::Text,          "",           true,  true,  SaveRule::Yes, &ToolSettings::typedC},
    {"typedw",     TextForm::Text,          "",           true,  true,  SaveRule::Yes, &ToolSettings::typedD},
    {"typedswell", TextForm::Text,          "",           true,  true,  SaveRule::Yes, &ToolSettings::typedSwell},
    {"previewfile", TextForm::Text,         "",           true,  true,  SaveRule::Yes, &ToolSettings::previewFile},
    {"outros",     TextForm::Text,          "",           true,  true,  SaveRule::Yes, &ToolSettings::otherFamily},
    {"outroschip", TextForm::Text,          "",           true,  true,  SaveRule::Yes, &ToolSettings::otherChip},
    {"outrosmolded", TextForm::Text,        "",           true,  true,  SaveRule::Yes, &ToolSettings::otherMolded},
    {"outrossot",  TextForm::Text,          "",           true,  true,  SaveRule::Yes, &ToolSettings::otherSot},
    {"outrostab",  TextForm::Text,          "",           true,  true,  SaveRule::Yes, &ToolSettings::otherTab},
    {"language",   TextForm::Text,          "",           true,  true,  SaveRule::Yes, &ToolSettings::language},
}};
// clang-format on

// Text forms. Readers take the whole text or nothing; numbers always use
// "." as the point, whatever the locale. A whole number may have blanks
// around it and a fraction, rounded to the nearest, ties to even.
std::optional<i16> readWhole(std::string_view text);
std::optional<double> readReal(std::string_view text);
std::optional<float> readMeasure(std::string_view text);
std::string wholeText(i16 v);
std::string realText(double v);
std::string measureText(float v);

// A text that the store's file syntax split at unquoted commas ("a, b.PCB"
// typed by hand), joined back as it was most likely typed.
std::string joinedCommaParts(const std::vector<std::string>& parts);

// Load: the window position first ...
void loadWindowPosition(const SettingsStore& store, WindowBounds& bounds);
// ... then the twelve working keys into the record. A stored text that does
// not read in its key's form gives that key its default; the load goes on.
void loadWorkingRecord(const SettingsStore& store, FootprintState& s);

// ... and what the tools remember.
void loadToolSettings(const SettingsStore& store, ToolSettings& tools);

// The window's language as stored, read before any window is made.
std::string languageSetting(const SettingsStore& store);

// The "Sair" path: everything including "filename"; the position only when
// the window is not minimized.
void SaveSettings(SettingsStore& store, const FootprintState& s, const WindowBounds& bounds,
                  const ToolSettings& tools = {});

// The unload path: bounds and working keys, not "filename"; nothing at all
// while minimized.
void saveOnUnload(SettingsStore& store, const FootprintState& s, const WindowBounds& bounds,
                  const ToolSettings& tools = {});

} // namespace ferrolay
