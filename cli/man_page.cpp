// Writes the batch tool's manual page: the template with its option section
// made from the option table, in the language given (Portuguese by
// default). Run by the build.

#include "gen_options.h"

#include "i18n/language.h"

#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

int main(int argc, char** argv)
{
    if (argc != 3 && argc != 4) {
        std::cerr << "uso: ferrolay-gen-man MODELO SAÍDA [en]\n";
        return 2;
    }
    using ferrolay::i18n::Language;
    ferrolay::i18n::useLanguage(argc == 4 && std::string(argv[3]) == "en" ? Language::English
                                                                          : Language::Portuguese);
    std::ifstream in(argv[1], std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    std::string page = text.str();
    const std::string mark = ".\\\" OPTION TABLE\n";
    const auto at = page.find(mark);
    if (!in || at == std::string::npos) {
        std::cerr << "ferrolay-gen-man: " << argv[1] << " não tem a marca da tabela de opções\n";
        return 1;
    }
    page.replace(at, mark.size(), ferrolay::cli::manOptions());
    std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
    out << page;
    out.close();
    if (!out) {
        std::cerr << "ferrolay-gen-man: " << argv[2] << " não pôde ser gravado\n";
        return 1;
    }
    return 0;
}
