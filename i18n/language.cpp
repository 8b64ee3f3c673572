#include "language.h"

#include <clocale>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <libintl.h>
#include <string_view>
#include <system_error>

namespace ferrolay::i18n {

namespace {

constexpr const char* kDomain = "ferrolay";

Language current = Language::Portuguese;

bool isSet(const char* value) { return value != nullptr && *value != '\0'; }

// "en", "en_GB.UTF-8", "en@quot": the language is what comes before the
// territory, the codeset and the modifier.
std::string_view languagePart(std::string_view locale)
{
    return locale.substr(0, locale.find_first_of("_.@"));
}

bool hasCatalogue(std::string_view locale)
{
    const std::string_view lang = languagePart(locale);
    return lang == "en" || lang == "pt";
}

Language languageOfLocale(std::string_view locale)
{
    return languagePart(locale) == "en" ? Language::English : Language::Portuguese;
}

// The installed catalogues sit beside the program (<prefix>/bin →
// <prefix>/share/locale), wherever the prefix was moved; the build tree
// keeps the same layout, and test builds also find it from the tests' own
// folders.
std::string catalogueFolder()
{
    std::error_code ec;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    std::vector<std::filesystem::path> candidates;
    if (!ec)
        candidates.push_back(exe.parent_path().parent_path() / "share" / "locale");
#ifdef FERROLAY_BUILD_LOCALEDIR
    candidates.emplace_back(FERROLAY_BUILD_LOCALEDIR);
#endif
    for (const auto& folder : candidates)
        if (std::filesystem::exists(folder / "en" / "LC_MESSAGES" / "ferrolay.mo", ec))
            return folder.string();
    return FERROLAY_LOCALEDIR;
}

} // namespace

Language languageOf(const std::function<const char*(const char*)>& getenv)
{
    const char* locale = nullptr;
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        if (isSet(getenv(name))) {
            locale = getenv(name);
            break;
        }
    }
    const std::string_view chosen = locale ? locale : "C";
    const char* list = getenv("LANGUAGE");
    if (isSet(list) && chosen != "C" && chosen != "POSIX") {
        std::string_view rest = list;
        while (!rest.empty()) {
            const std::size_t colon = rest.find(':');
            const std::string_view entry = rest.substr(0, colon);
            if (hasCatalogue(entry))
                return languageOfLocale(entry);
            rest = colon == std::string_view::npos ? std::string_view() : rest.substr(colon + 1);
        }
    }
    return languageOfLocale(chosen);
}

Language languageFromEnvironment()
{
    return languageOf([](const char* name) { return std::getenv(name); });
}

void useLanguage(Language language)
{
    current = language;
    // gettext follows LANGUAGE whatever the messages locale is named, once
    // that locale is not "C" (where it ignores LANGUAGE). C.UTF-8 ships with
    // the C library, so English needs no English locale installed.
    ::setenv("LANGUAGE", languageCode(language), 1);
    const char* messages = std::setlocale(LC_MESSAGES, nullptr);
    if (messages == nullptr || std::strcmp(messages, "C") == 0
        || std::strcmp(messages, "POSIX") == 0) {
        if (std::setlocale(LC_MESSAGES, "C.UTF-8") == nullptr)
            std::setlocale(LC_MESSAGES, "C.utf8");
    }
    ::bindtextdomain(kDomain, catalogueFolder().c_str());
    // The catalogue's UTF-8 as it is, whatever the character type.
    ::bind_textdomain_codeset(kDomain, "UTF-8");
}

Language currentLanguage() { return current; }

const char* languageCode(Language language)
{
    return language == Language::English ? "en" : "pt_BR";
}

const char* translated(const char* msgid)
{
    if (current == Language::Portuguese || msgid == nullptr || *msgid == '\0')
        return msgid;
    return ::dgettext(kDomain, msgid);
}

const char* translatedPlural(const char* one, const char* many, unsigned long n)
{
    if (current == Language::Portuguese)
        return n == 1 ? one : many;
    return ::dngettext(kDomain, one, many, n);
}

std::string said(const char* msgid, const std::vector<std::string>& values)
{
    return fillPlaceholders(translated(msgid), values);
}

std::string saidPlural(const char* one, const char* many, unsigned long n,
                       const std::vector<std::string>& values)
{
    return fillPlaceholders(translatedPlural(one, many, n), values);
}

const Catalogue& catalogue()
{
    static constexpr Catalogue bound{&translated, &translatedPlural};
    return bound;
}

std::string text(const Message& message) { return messageText(message, catalogue()); }

} // namespace ferrolay::i18n
