// ferrolay-gen: writes one footprint file from the command line, on the
// same core as the window.

#include "ferrolay_gen.h"

#include "core/save/errno_text.h"
#include "core/save/stop_signals.h"
#include "i18n/language.h"

#include <iostream>
#include <new>
#include <string>
#include <system_error>
#include <unistd.h>
#include <vector>

int main(int argc, char** argv)
{
    // Before a batch starts its workers, so that none of them can be the
    // thread a signal cuts short in the middle of a file.
    ferrolay::holdStopSignals();
    ferrolay::i18n::useLanguage(ferrolay::i18n::languageFromEnvironment());
    using ferrolay::i18n::_;
    // Whatever escapes a run is still told in the program's words, and ends
    // it as a failed run rather than an abort.
    try {
        const std::vector<std::string> args(argv + 1, argv + argc);
        ferrolay::FdOutput out(STDOUT_FILENO, ferrolay::MessageId::StandardOutput);
        return ferrolay::cli::runFerrolayGen(args, out, std::cerr, ::isatty(STDERR_FILENO) == 1);
    } catch (const std::bad_alloc&) {
        std::cerr << "ferrolay-gen: " << _("não há memória suficiente; nada mais foi gravado")
                  << '\n';
    } catch (const std::system_error& e) {
        std::cerr << "ferrolay-gen: " << _("o sistema recusou um recurso da execução: ")
                  << ferrolay::i18n::text(ferrolay::errnoMessage(e.code().value())) << '\n';
    } catch (...) {
        std::cerr << "ferrolay-gen: " << _("erro interno inesperado") << '\n';
    }
    return 1;
}
