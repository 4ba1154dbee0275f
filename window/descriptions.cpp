// SPDX-License-Identifier: GPL-3.0-or-later
// The card faces (the number each shows, the language it is said in and what it
// shows) and the names a screen reader gives the controls, in Arabic and English.
// Card backs are no face, so a face-down card shows no number.
#include <window/definition.h>

namespace window {

namespace {

    // clang-format off
constexpr FaceRow faces[] = {
    { "diamonds-1.jpg", { 1, Language::Arabic }, Shows::RedDiamonds },
    { "diamonds-2.jpg", { 2, Language::Arabic }, Shows::RedDiamonds },
    { "diamonds-3.jpg", { 3, Language::Arabic }, Shows::RedDiamonds },
    { "diamonds-4.jpg", { 4, Language::Arabic }, Shows::RedDiamonds },
    { "diamonds-5.jpg", { 5, Language::Arabic }, Shows::RedDiamonds },
    { "diamonds-6.jpg", { 6, Language::Arabic }, Shows::RedDiamonds },
    { "diamonds-7.jpg", { 7, Language::Arabic }, Shows::RedDiamonds },
    { "diamonds-8.jpg", { 8, Language::Arabic }, Shows::RedDiamonds },
    { "diamonds-9.jpg", { 9, Language::Arabic }, Shows::RedDiamonds },
    { "diamonds-10.jpg", { 10, Language::Arabic }, Shows::RedDiamonds },
    { "hearts-1.jpg", { 1, Language::Arabic }, Shows::RedHearts },
    { "hearts-2.jpg", { 2, Language::Arabic }, Shows::RedHearts },
    { "hearts-3.jpg", { 3, Language::Arabic }, Shows::RedHearts },
    { "hearts-4.jpg", { 4, Language::Arabic }, Shows::RedHearts },
    { "hearts-5.jpg", { 5, Language::Arabic }, Shows::RedHearts },
    { "hearts-6.jpg", { 6, Language::Arabic }, Shows::RedHearts },
    { "hearts-7.jpg", { 7, Language::Arabic }, Shows::RedHearts },
    { "hearts-8.jpg", { 8, Language::Arabic }, Shows::RedHearts },
    { "hearts-9.jpg", { 9, Language::Arabic }, Shows::RedHearts },
    { "hearts-10.jpg", { 10, Language::Arabic }, Shows::RedHearts },
    { "stars-1.jpg", { 1, Language::Arabic }, Shows::OrangeStars },
    { "stars-2.jpg", { 2, Language::Arabic }, Shows::OrangeStars },
    { "stars-3.jpg", { 3, Language::Arabic }, Shows::OrangeStars },
    { "stars-4.jpg", { 4, Language::Arabic }, Shows::OrangeStars },
    { "stars-5.jpg", { 5, Language::Arabic }, Shows::OrangeStars },
    { "stars-6.jpg", { 6, Language::Arabic }, Shows::OrangeStars },
    { "stars-7.jpg", { 7, Language::Arabic }, Shows::OrangeStars },
    { "stars-8.jpg", { 8, Language::Arabic }, Shows::OrangeStars },
    { "stars-9.jpg", { 9, Language::Arabic }, Shows::OrangeStars },
    { "stars-10.jpg", { 10, Language::Arabic }, Shows::OrangeStars },
    { "balls-1.jpg", { 1, Language::Arabic }, Shows::BlueBalls },
    { "balls-2.jpg", { 2, Language::Arabic }, Shows::TurquoiseBalls },
    { "balls-3.jpg", { 3, Language::Arabic }, Shows::BlueBalls },
    { "balls-4.jpg", { 4, Language::Arabic }, Shows::BlueBalls },
    { "balls-5.jpg", { 5, Language::Arabic }, Shows::BlueBalls },
    { "balls-6.jpg", { 6, Language::Arabic }, Shows::BlueBalls },
    { "balls-7.jpg", { 7, Language::Arabic }, Shows::BlueBalls },
    { "balls-8.jpg", { 8, Language::Arabic }, Shows::BlueBalls },
    { "balls-9.jpg", { 9, Language::Arabic }, Shows::BlueBalls },
    { "balls-10.jpg", { 10, Language::Arabic }, Shows::BlueBalls },
    { "western-1.jpg", { 1, Language::Arabic }, Shows::Numeral },
    { "western-2.jpg", { 2, Language::Arabic }, Shows::Numeral },
    { "western-3.jpg", { 3, Language::Arabic }, Shows::Numeral },
    { "western-4.jpg", { 4, Language::Arabic }, Shows::Numeral },
    { "western-5.jpg", { 5, Language::Arabic }, Shows::Numeral },
    { "western-6.jpg", { 6, Language::Arabic }, Shows::Numeral },
    { "western-7.jpg", { 7, Language::Arabic }, Shows::Numeral },
    { "western-8.jpg", { 8, Language::Arabic }, Shows::Numeral },
    { "western-9.jpg", { 9, Language::Arabic }, Shows::Numeral },
    { "western-10.jpg", { 10, Language::Arabic }, Shows::Numeral },
    { "indic-1.jpg", { 1, Language::Arabic }, Shows::IndicNumeral },
    { "indic-2.jpg", { 2, Language::Arabic }, Shows::IndicNumeral },
    { "indic-3.jpg", { 3, Language::Arabic }, Shows::IndicNumeral },
    { "indic-4.jpg", { 4, Language::Arabic }, Shows::IndicNumeral },
    { "indic-5.jpg", { 5, Language::Arabic }, Shows::IndicNumeral },
    { "indic-6.jpg", { 6, Language::Arabic }, Shows::IndicNumeral },
    { "indic-7.jpg", { 7, Language::Arabic }, Shows::IndicNumeral },
    { "indic-8.jpg", { 8, Language::Arabic }, Shows::IndicNumeral },
    { "indic-9.jpg", { 9, Language::Arabic }, Shows::IndicNumeral },
    { "indic-10.jpg", { 10, Language::Arabic }, Shows::IndicNumeral },
    { "arabic-1.jpg", { 1, Language::Arabic }, Shows::ArabicWord },
    { "arabic-2.jpg", { 2, Language::Arabic }, Shows::ArabicWord },
    { "arabic-3.jpg", { 3, Language::Arabic }, Shows::ArabicWord },
    { "arabic-4.jpg", { 4, Language::Arabic }, Shows::ArabicWord },
    { "arabic-5.jpg", { 5, Language::Arabic }, Shows::ArabicWord },
    { "arabic-6.jpg", { 6, Language::Arabic }, Shows::ArabicWord },
    { "arabic-7.jpg", { 7, Language::Arabic }, Shows::ArabicWord },
    { "arabic-8.jpg", { 8, Language::Arabic }, Shows::ArabicWord },
    { "arabic-9.jpg", { 9, Language::Arabic }, Shows::ArabicWord },
    { "arabic-10.jpg", { 10, Language::Arabic }, Shows::ArabicWord },
    { "english-1.jpg", { 1, Language::English }, Shows::EnglishWord },
    { "english-2.jpg", { 2, Language::English }, Shows::EnglishWord },
    { "english-3.jpg", { 3, Language::English }, Shows::EnglishWord },
    { "english-4.jpg", { 4, Language::English }, Shows::EnglishWord },
    { "english-5.jpg", { 5, Language::English }, Shows::EnglishWord },
    { "english-6.jpg", { 6, Language::English }, Shows::EnglishWord },
    { "english-7.jpg", { 7, Language::English }, Shows::EnglishWord },
    { "english-8.jpg", { 8, Language::English }, Shows::EnglishWord },
    { "english-9.jpg", { 9, Language::English }, Shows::EnglishWord },
    { "english-10.jpg", { 10, Language::English }, Shows::EnglishWord },
};

// The names a screen reader gives the controls that need words beside their
// captions, in each language: the buttons and options by what they do (their
// captions mix the program's abbreviations and brackets), the colour swatches by
// the colours they give, the card backs by what they show.
constexpr AccessibleNameRow names[] = {
    { "Command1", single, "اعادة اللعبة", "replay" },
    { "Command3", single, "خروج", "exit" },
    { "Command5", single, "مسح النجوم", "clear the stars" },
    { "Command6", single, "وضع النجوم", "set the stars" },
    { "Option1", single, "ماسات وقلوب", "diamonds and hearts" },
    { "Option2", single, "ماسات وكرات", "diamonds and balls" },
    { "Option3", single, "أرقام هندية وكرات", "Arabic Indic numerals and balls" },
    { "Option4", single, "كلمات عربية وقلوب", "Arabic words and hearts" },
    { "Option5", single, "أرقام عربية وقلوب", "numerals and hearts" },
    { "Option6", single, "كلمات إنجليزية وكرات", "English words and balls" },
    { "Option7", single, "أرقام هندية وكلمات عربية", "Arabic Indic numerals and Arabic words" },
    { "Option8", single, "أرقام عربية وأرقام هندية", "numerals and Arabic Indic numerals" },
    { "Option9", single, "أرقام عربية وكلمات إنجليزية", "numerals and English words" },
    { "Option10", single, "كلمات عربية وكلمات إنجليزية", "Arabic words and English words" },
    { "Command4", 0, "ألوان رمادية داكنة", "dark grey colours" },
    { "Command4", 1, "ألوان حمراء داكنة", "dark red colours" },
    { "Command4", 2, "ألوان بنية", "brown colours" },
    { "Command4", 3, "ألوان زرقاء مخضرة", "teal colours" },
    { "Command4", 4, "ألوان زرقاء", "blue colours" },
    { "Command4", 5, "ألوان خضراء", "green colours" },
    { "Image3", 0, "ظهر البطاقة أزرق سادة", "card back plain blue" },
    { "Image3", 1, "ظهر البطاقة وردة صفراء", "card back yellow rose" },
    { "Image3", 2, "ظهر البطاقة حصان أبيض", "card back white horse" },
    { "Image3", 3, "ظهر البطاقة خشب", "card back wood" },
    { "Image3", 4, "ظهر البطاقة عباد الشمس", "card back sunflower" },
    { "Image3", 5, "ظهر البطاقة أزرق بإطار", "card back blue with a frame" },
    { "Image3", 6, "ظهر البطاقة عباد الشمس على أبيض", "card back sunflower on white" },
    { "Image3", 7, "ظهر البطاقة خطوط حمراء وبيضاء وسوداء", "card back red white and black bands" },
    { "Image3", 8, "ظهر البطاقة شجرة", "card back tree" },
    { "Image3", 9, "ظهر البطاقة طائر الكردينال", "card back cardinal bird" },
};
    // clang-format on

} // namespace

// Both spans are defined const here yet read from other files; the extern declarations in
// definition.h, included above, give them external linkage, and without that include each would be
// internal to this file and the other references would fail to link. face_table views all 80 rows:
// ten numbers for each of eight picture families, with English only for the english-N files. A
// Face compares number and language, so english-7 {7, English} and arabic-7 {7, Arabic} are
// unequal. Shows splits the balls family: balls-2 gives TurquoiseBalls, every other balls file
// BlueBalls. A file missing here, such as a card back, has no row and so no number.
const std::span<const FaceRow> face_table = faces;
// accessible_name_table views 30 rows, each keyed by name and index: 14 single controls with index
// `single` (Command1, 3, 5, 6 and Option1 to Option10), then members 0 to 5 of Command4 and 0 to 9
// of Image3. Each name and index pair appears once, so a lookup finds at most one row; Image3
// member 4, for example, gives "card back sunflower" in English. A control left out here, such as
// a label or a card in play, has no row, so any text a screen reader gives it has to come from
// elsewhere.
const std::span<const AccessibleNameRow> accessible_name_table = names;

} // namespace window
