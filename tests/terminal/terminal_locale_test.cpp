/*
 * Sets the locale variables case by case and checks which charset locale_charset derives from
 * them. The environment belongs to the whole process, so each case sets or removes all three
 * variables and nothing carries over from the case before. A null in the table stands for a
 * variable that is absent.
 */
#include "terminal/terminal_locale.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <string>

namespace brix {
namespace {

struct LocaleCase {
    const char* lc_all;
    const char* lc_ctype;
    const char* lang;
    Charset expected;
};

// An empty value is set as such, so that "" and an absent variable stay different cases; the 1
// makes setenv replace a value already there.
void set_or_unset(const char* name, const char* value) {
    if (value != nullptr) {
        setenv(name, value, 1);
    } else {
        unsetenv(name);
    }
}

TEST(LocaleCharset, NarrowWhereTheLocaleNamesAnotherCodesetThanUtf8) {
    // The build makes en_US.ISO-8859-1 and en_US, whose name says no codeset; KOI8-R is
    // installed nowhere here, and is known by its name.
    setenv("LOCPATH", BRIX_TEST_LOCALES, 1);
    // LC_ALL goes before LC_CTYPE and that before LANG, and an empty value is passed over: the
    // last row falls through two of them to LANG's ISO-8859-1 and is Narrow.
    const LocaleCase cases[] = {
        {nullptr, nullptr, nullptr, Charset::Unicode},
        {nullptr, nullptr, "C", Charset::Unicode},
        {nullptr, nullptr, "POSIX", Charset::Unicode},
        {nullptr, nullptr, "C.UTF-8", Charset::Unicode},
        {nullptr, nullptr, "en_GB.utf8", Charset::Unicode},
        {nullptr, nullptr, "en_US.ISO-8859-1", Charset::Narrow},
        {nullptr, nullptr, "en_US", Charset::Narrow},
        {nullptr, nullptr, "ru_RU.KOI8-R", Charset::Narrow},
        {nullptr, nullptr, "de_DE.UTF-8@euro", Charset::Unicode},
        {nullptr, "en_US.ISO-8859-1", "C.UTF-8", Charset::Narrow},
        {"C", nullptr, "en_US.ISO-8859-1", Charset::Unicode},
        {"C.UTF-8", "en_US.ISO-8859-1", nullptr, Charset::Unicode},
        {"", "", "en_US.ISO-8859-1", Charset::Narrow},
    };
    for (const LocaleCase& c : cases) {
        set_or_unset("LC_ALL", c.lc_all);
        set_or_unset("LC_CTYPE", c.lc_ctype);
        set_or_unset("LANG", c.lang);
        // A null pointer must not be appended to a std::string, so an absent variable is spelled
        // out.
        const std::string described = std::string("LC_ALL=") + (c.lc_all ? c.lc_all : "(unset)") +
                                      " LC_CTYPE=" + (c.lc_ctype ? c.lc_ctype : "(unset)") +
                                      " LANG=" + (c.lang ? c.lang : "(unset)");
        EXPECT_EQ(locale_charset(), c.expected) << described;
        // The program's own locale is left as it was.
        EXPECT_STREQ(std::setlocale(LC_CTYPE, nullptr), "C") << described;
    }
    for (const char* name : {"LC_ALL", "LC_CTYPE", "LANG", "LOCPATH"}) unsetenv(name);
}

}  // namespace
}  // namespace brix
