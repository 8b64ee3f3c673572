// writeStep for a program that does not link Open CASCADE: the writer is
// loaded from its module at the first model, by path, so nothing on the
// library path can stand in for it.

#include "step_module.h"
#include "step_writer.h"

#include "core/record/message_quote.h"
#include "core/record/run_error.h"

#include <climits>
#include <cstring>
#include <dlfcn.h>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace ferrolay::step {

namespace {

std::string programFolder()
{
    std::string self(PATH_MAX, '\0');
    const ssize_t n = ::readlink("/proc/self/exe", self.data(), self.size());
    if (n <= 0)
        return ".";
    self.resize(static_cast<std::size_t>(n));
    return self.substr(0, self.rfind('/'));
}

struct Loaded {
    WriteStepFunction write = nullptr;
    std::string fault; // why not, when not
};

// Beside the program in the build tree; in the install, in its own folder
// of the library folder beside bin.
Loaded load()
{
    const std::string folder = programFolder();
    const std::string beside = folder + "/" FERROLAY_STEP_MODULE;
    const std::string installed
        = std::filesystem::path(folder + "/" FERROLAY_STEP_MODULE_INSTALLED).lexically_normal();
    for (const std::string& path : {beside, installed}) {
        if (::access(path.c_str(), F_OK) != 0)
            continue;
        const std::string shown = "\"" + messageExcerpt(path, kPathCharacters) + "\"";
        void* module = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!module)
            return {nullptr,
                    "o módulo " + shown + " não pôde ser carregado ("
                        + messageExcerpt(::dlerror(), kPathCharacters) + ")"};
        const auto* version = static_cast<const char*>(::dlsym(module, kModuleVersionSymbol));
        const auto write = reinterpret_cast<WriteStepFunction>(::dlsym(module, kWriteStepSymbol));
        if (!version || !write || std::strcmp(version, FERROLAY_STEP_MODULE_VERSION) != 0)
            return {nullptr, "o módulo " + shown + " não é o desta versão do programa"};
        return {write, {}};
    }
    return {nullptr,
            "o módulo " FERROLAY_STEP_MODULE " não está ao lado do programa nem em \""
                + messageExcerpt(installed, kPathCharacters) + "\""};
}

} // namespace

void writeStep(const body3d::BodyModel& m, std::string_view name, Output& out)
{
    static const Loaded loaded = load();
    if (!loaded.write)
        throw RunError("Não foi possível gravar o modelo 3D STEP: " + loaded.fault
                       + ". Reinstale o ferrolay-gen; sem --3d ele funciona sem o módulo.");
    loaded.write(m, name, out);
}

} // namespace ferrolay::step
