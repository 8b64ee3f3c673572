#pragma once

#include "core/footprint_state.h"

#include <map>
#include <memory>
#include <string>

namespace ferrolay {

// The per-user store: texts addressed by key in section "Settings" of the
// application "Ferrolay".
class SettingsStore {
public:
    virtual ~SettingsStore() = default;
    virtual std::string read(const std::string& key, const std::string& fallback) const = 0;
    virtual void write(const std::string& key, const std::string& text) = 0;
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

// Load: the window position first ...
void loadWindowPosition(const SettingsStore& store, WindowBounds& bounds);
// ... then the twelve working keys into the record.
void loadWorkingRecord(const SettingsStore& store, FootprintState& s);

// The "Sair" path: everything including "filename"; the position only when
// the window is not minimized.
void SaveSettings(SettingsStore& store, const FootprintState& s, const WindowBounds& bounds);

// The unload path: bounds and working keys, not "filename"; nothing at all
// while minimized.
void saveOnUnload(SettingsStore& store, const FootprintState& s, const WindowBounds& bounds);

} // namespace ferrolay
