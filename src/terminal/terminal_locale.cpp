/*
 * Decides between Unicode and narrow output from the codeset of the user's locale. It switches
 * LC_CTYPE to the environment's choice for a moment, reads the codeset and switches back; if that
 * locale cannot be set, the codeset is cut from its name.
 */
#include "terminal/terminal_locale.h"

#include <langinfo.h>

#include <cctype>
#include <clocale>
#include <cstdlib>
#include <string>
#include <string_view>

namespace brix {
namespace {

bool is_utf8(std::string_view codeset) {
    std::string letters;
    for (const char c : codeset) {
        // "UTF-8" and "utf_8" both become "utf8".
        if (c != '-' && c != '_')
            letters += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return letters == "utf8";
}

bool names_no_codeset(std::string_view locale) {
    return locale.empty() || locale == "C" || locale == "POSIX";
}

// The locale the environment asks for, as setlocale reads it.
std::string_view asked_for() {
    for (const char* name : {"LC_ALL", "LC_CTYPE", "LANG"}) {
        const char* value = std::getenv(name);
        if (value != nullptr && *value != '\0') return value;
    }
    return {};
}

// The codeset in a locale's name: language_territory.codeset@modifier.
std::string_view codeset_in_name(std::string_view locale) {
    const std::size_t dot = locale.find('.');
    if (dot == std::string_view::npos) return {};
    const std::string_view rest = locale.substr(dot + 1);
    // "de_DE.ISO-8859-15@euro" gives "ISO-8859-15"; without an "@" the whole rest is taken.
    return rest.substr(0, rest.find('@'));
}

}  // namespace

Charset locale_charset() {
    // Copied, because the next setlocale call may overwrite the string returned here.
    const std::string previous = std::setlocale(LC_CTYPE, nullptr);
    const char* chosen = std::setlocale(LC_CTYPE, "");
    std::string locale;
    std::string codeset;
    if (chosen != nullptr) {
        locale = chosen;
        // Must come before the locale is put back, as nl_langinfo answers for the current one.
        codeset = nl_langinfo(CODESET);
    } else {
        locale = asked_for();
        codeset = codeset_in_name(locale);
    }
    std::setlocale(LC_CTYPE, previous.c_str());
    if (names_no_codeset(locale) || codeset.empty() || is_utf8(codeset)) return Charset::Unicode;
    return Charset::Narrow;
}

}  // namespace brix
