// SPDX-License-Identifier: GPL-3.0-or-later
#include <window/spoken_words.h>

#include <array>
#include <cctype>
#include <cstdlib>

namespace window {

namespace {

    // The words of one language. A comma is the one mark: voices pause at it and
    // say nothing.
    struct Words {
        // Indexed directly by the number, so entry 0 pads the table and numbers 1 to 20 need no
        // offset.
        std::array<const char*, 21> numbers; // 0 unused
        const char* title;
        // Each face's words after its number, by Shows, for one and for more.
        std::array<const char*, 9> shows_one;
        std::array<const char*, 9> shows_more;
        const char* card; // before a face-down card's place
        const char* face_down; // after it
        std::array<const char*, 4> stars; // 0 to 3 stars
        const char* pair_found;
        const char* all_pairs_found;
        const char* star_won;
        const char* deal;
        const char* stars_cleared;
        const char* sound_button;
        const char* sound_on;
        const char* sound_off;
        const char* board_edge;
    };

    // clang-format off
    constexpr Words arabic {
        .numbers = { "", "واحد", "اثنان", "ثلاثة", "أربعة", "خمسة", "ستة", "سبعة", "ثمانية", "تسعة", "عشرة",
            "أحد عشر", "اثنا عشر", "ثلاثة عشر", "أربعة عشر", "خمسة عشر", "ستة عشر", "سبعة عشر", "ثمانية عشر",
            "تسعة عشر", "عشرون" },
        .title = "مورفان للأستاذ أورفيسين",
        .shows_one = { "ماسة حمراء", "قلب أحمر", "نجمة برتقالية", "كرة زرقاء", "كرة فيروزية",
            "الرقم العربي", "الرقم الهندي", "الكلمة العربية", "الكلمة الإنجليزية" },
        .shows_more = { "ماسات حمراء", "قلوب حمراء", "نجوم برتقالية", "كرات زرقاء", "كرات فيروزية",
            "الرقم العربي", "الرقم الهندي", "الكلمة العربية", "الكلمة الإنجليزية" },
        .card = "البطاقة",
        .face_down = "مقلوبة",
        .stars = { "", "نجمة واحدة", "نجمتان", "ثلاث نجوم" },
        .pair_found = "وجدت زوجا",
        .all_pairs_found = "وجدت كل الأزواج",
        .star_won = "ربحت نجمة",
        .deal = "توزيع جديد",
        .stars_cleared = "مسحت النجوم",
        .sound_button = "الصوت",
        .sound_on = "الصوت مسموع",
        .sound_off = "الصوت مكتوم",
        .board_edge = "حافة اللوحة",
    };

    constexpr Words english {
        .numbers = { "", "one", "two", "three", "four", "five", "six", "seven", "eight", "nine", "ten",
            "eleven", "twelve", "thirteen", "fourteen", "fifteen", "sixteen", "seventeen", "eighteen",
            "nineteen", "twenty" },
        .title = "Murvane by Mr Orvessin",
        .shows_one = { "a red diamond", "a red heart", "an orange star", "a blue ball", "a turquoise ball",
            "the numeral", "the Arabic Indic numeral", "the Arabic word", "the English word" },
        .shows_more = { "red diamonds", "red hearts", "orange stars", "blue balls", "turquoise balls",
            "the numeral", "the Arabic Indic numeral", "the Arabic word", "the English word" },
        .card = "card",
        .face_down = "face down",
        .stars = { "", "one star", "two stars", "three stars" },
        .pair_found = "a pair found",
        .all_pairs_found = "all pairs found",
        .star_won = "a star won",
        .deal = "new deal",
        .stars_cleared = "stars cleared",
        .sound_button = "sound",
        .sound_on = "sound on",
        .sound_off = "sound off",
        .board_edge = "edge of the board",
    };
    // clang-format on

    const Words& words(Language language) { return language == Language::Arabic ? arabic : english; }

    bool arabic_locale(std::string_view name)
    {
        // Matches "ar" alone or "ar" followed by a non-letter, so "ar_EG.UTF-8" is Arabic while
        // "arn" is not.
        return name.size() >= 2 && name.substr(0, 2) == "ar"
            && (name.size() == 2 || !std::isalpha(static_cast<unsigned char>(name[2])));
    }

    // An unset variable reads as empty, which reader_language treats as not set.
    std::string_view env(const char* name)
    {
        const char* value = std::getenv(name);
        return value ? value : "";
    }

} // namespace

// The first non-empty value decides even if it is not Arabic: with LANGUAGE empty, LC_ALL "C" and
// LANG "ar_EG.UTF-8", the result is English. A LANGUAGE of ":ar" has an empty first entry, so the
// other variables decide.
Language reader_language(
    std::string_view language, std::string_view lc_all, std::string_view lc_messages, std::string_view lang)
{
    // LANGUAGE lists languages by preference, separated by colons: the first decides.
    language = language.substr(0, language.find(':'));
    for (std::string_view name : { language, lc_all, lc_messages, lang })
        if (!name.empty()) return arabic_locale(name) ? Language::Arabic : Language::English;
    return Language::English;
}

Language reader_language()
{
    return reader_language(env("LANGUAGE"), env("LC_ALL"), env("LC_MESSAGES"), env("LANG"));
}

std::string number_words(Language language, int number)
{
    // Outside 1 to 20 the digits are spoken instead, so 0 gives "0" and 25 gives "25".
    if (number >= 1 && number <= 20) return words(language).numbers[size_t(number)];
    return std::to_string(number);
}

std::string title_words(Language language) { return words(language).title; }

std::string face_words(Language language, const Face& face, Shows shows)
{
    const Words& w = words(language);
    std::string number = number_words(language, face.number);
    auto what = size_t(shows);
    // In English, face 3 with the first Shows value gives "three, red diamonds", and face 1 gives
    // "one, a red diamond".
    std::string text = number + ", " + (face.number == 1 ? w.shows_one[what] : w.shows_more[what]);
    // An English word on a card is said again after what it is, as the card shows it.
    if (shows == Shows::EnglishWord) text += " " + number_words(Language::English, face.number);
    return text;
}

std::string face_down_words(Language language, int place)
{
    const Words& w = words(language);
    // In English, place 5 gives "card five, face down".
    return std::string(w.card) + " " + number_words(language, place) + ", " + w.face_down;
}

std::optional<std::string> control_words(Language language, std::string_view name, std::optional<int> index)
{
    // A row whose index is single matches only a control without an index; any other row needs an
    // equal index. The first matching row wins.
    for (const AccessibleNameRow& row : accessible_name_table)
        if (name == row.name && (row.index == single ? !index : index == row.index))
            return language == Language::Arabic ? row.arabic : row.english;
    return std::nullopt;
}

std::string stars_words(Language language, int stars)
{
    // A count outside 0 to 3 gives no words.
    return stars >= 0 && stars <= 3 ? words(language).stars[size_t(stars)] : "";
}

std::string pair_found_words(Language language) { return words(language).pair_found; }

std::string pair_gone_words(Language language, int pairs_left)
{
    // One gives "one pair left" and three gives "three pairs left".
    if (language == Language::English)
        return number_words(language, pairs_left) + (pairs_left == 1 ? " pair left" : " pairs left");
    // Arabic counts one and two by the noun, three to ten with the plural.
    if (pairs_left == 1) return "بقي زوج واحد";
    if (pairs_left == 2) return "بقي زوجان";
    if (pairs_left <= 10) return "بقيت " + number_words(language, pairs_left) + " أزواج";
    // Counts above ten take this singular form, built around the spoken number.
    return "بقي " + number_words(language, pairs_left) + " زوجا";
}

std::string all_pairs_found_words(Language language) { return words(language).all_pairs_found; }

std::string star_won_words(Language language, int stars)
{
    // In English, two stars gives "a star won, two stars".
    return std::string(words(language).star_won) + std::string(separator(language))
        + stars_words(language, stars);
}

std::string deal_words(Language language) { return words(language).deal; }
std::string stars_cleared_words(Language language) { return words(language).stars_cleared; }

std::string sound_button_words(Language language) { return words(language).sound_button; }

std::string sound_words(Language language, bool on)
{
    return on ? words(language).sound_on : words(language).sound_off;
}

std::string board_edge_words(Language language) { return words(language).board_edge; }

std::string group_words(Language language, ControlGroup group)
{
    // Each group's words are written inline rather than taken from the Words tables.
    bool arabic = language == Language::Arabic;
    switch (group) {
    case ControlGroup::Sets:
        return arabic ? "مجموعات البطاقات" : "card sets";
    case ControlGroup::Colours:
        return arabic ? "الألوان" : "colours";
    case ControlGroup::Board:
        return arabic ? "البطاقات" : "the cards";
    case ControlGroup::Backs:
        return arabic ? "ظهور البطاقات" : "card backs";
    }
    // Reached only for a group value outside the enumeration.
    return "";
}

// Both languages use the same comma, the one mark the Words tables allow, at which voices pause.
std::string_view separator(Language) { return ", "; }

} // namespace window
