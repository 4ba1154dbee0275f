// SPDX-License-Identifier: GPL-3.0-or-later
// The card faces: the number each shows, the language it is said in, and what it
// shows in words for screen readers (Arabic, then English). Card backs are no face
// and have no description, so a face-down card reads as nothing at all.
#include <window/definition.h>

namespace window {

namespace {

    // clang-format off
constexpr FaceRow faces[] = {
    { "diamonds-1.jpg", { 1, Language::Arabic }, "العدد ١: ماسات حمراء / 1 red diamond" },
    { "diamonds-2.jpg", { 2, Language::Arabic }, "العدد ٢: ماسات حمراء / 2 red diamonds" },
    { "diamonds-3.jpg", { 3, Language::Arabic }, "العدد ٣: ماسات حمراء / 3 red diamonds" },
    { "diamonds-4.jpg", { 4, Language::Arabic }, "العدد ٤: ماسات حمراء / 4 red diamonds" },
    { "diamonds-5.jpg", { 5, Language::Arabic }, "العدد ٥: ماسات حمراء / 5 red diamonds" },
    { "diamonds-6.jpg", { 6, Language::Arabic }, "العدد ٦: ماسات حمراء / 6 red diamonds" },
    { "diamonds-7.jpg", { 7, Language::Arabic }, "العدد ٧: ماسات حمراء / 7 red diamonds" },
    { "diamonds-8.jpg", { 8, Language::Arabic }, "العدد ٨: ماسات حمراء / 8 red diamonds" },
    { "diamonds-9.jpg", { 9, Language::Arabic }, "العدد ٩: ماسات حمراء / 9 red diamonds" },
    { "diamonds-10.jpg", { 10, Language::Arabic }, "العدد ١٠: ماسات حمراء / 10 red diamonds" },
    { "hearts-1.jpg", { 1, Language::Arabic }, "العدد ١: قلوب حمراء / 1 red heart" },
    { "hearts-2.jpg", { 2, Language::Arabic }, "العدد ٢: قلوب حمراء / 2 red hearts" },
    { "hearts-3.jpg", { 3, Language::Arabic }, "العدد ٣: قلوب حمراء / 3 red hearts" },
    { "hearts-4.jpg", { 4, Language::Arabic }, "العدد ٤: قلوب حمراء / 4 red hearts" },
    { "hearts-5.jpg", { 5, Language::Arabic }, "العدد ٥: قلوب حمراء / 5 red hearts" },
    { "hearts-6.jpg", { 6, Language::Arabic }, "العدد ٦: قلوب حمراء / 6 red hearts" },
    { "hearts-7.jpg", { 7, Language::Arabic }, "العدد ٧: قلوب حمراء / 7 red hearts" },
    { "hearts-8.jpg", { 8, Language::Arabic }, "العدد ٨: قلوب حمراء / 8 red hearts" },
    { "hearts-9.jpg", { 9, Language::Arabic }, "العدد ٩: قلوب حمراء / 9 red hearts" },
    { "hearts-10.jpg", { 10, Language::Arabic }, "العدد ١٠: قلوب حمراء / 10 red hearts" },
    { "stars-1.jpg", { 1, Language::Arabic }, "العدد ١: نجوم برتقالية / 1 orange star" },
    { "stars-2.jpg", { 2, Language::Arabic }, "العدد ٢: نجوم برتقالية / 2 orange stars" },
    { "stars-3.jpg", { 3, Language::Arabic }, "العدد ٣: نجوم برتقالية / 3 orange stars" },
    { "stars-4.jpg", { 4, Language::Arabic }, "العدد ٤: نجوم برتقالية / 4 orange stars" },
    { "stars-5.jpg", { 5, Language::Arabic }, "العدد ٥: نجوم برتقالية / 5 orange stars" },
    { "stars-6.jpg", { 6, Language::Arabic }, "العدد ٦: نجوم برتقالية / 6 orange stars" },
    { "stars-7.jpg", { 7, Language::Arabic }, "العدد ٧: نجوم برتقالية / 7 orange stars" },
    { "stars-8.jpg", { 8, Language::Arabic }, "العدد ٨: نجوم برتقالية / 8 orange stars" },
    { "stars-9.jpg", { 9, Language::Arabic }, "العدد ٩: نجوم برتقالية / 9 orange stars" },
    { "stars-10.jpg", { 10, Language::Arabic }, "العدد ١٠: نجوم برتقالية / 10 orange stars" },
    { "balls-1.jpg", { 1, Language::Arabic }, "العدد ١: كرات زرقاء / 1 blue ball" },
    { "balls-2.jpg", { 2, Language::Arabic }, "العدد ٢: كرات فيروزية / 2 turquoise balls" },
    { "balls-3.jpg", { 3, Language::Arabic }, "العدد ٣: كرات زرقاء / 3 blue balls" },
    { "balls-4.jpg", { 4, Language::Arabic }, "العدد ٤: كرات زرقاء / 4 blue balls" },
    { "balls-5.jpg", { 5, Language::Arabic }, "العدد ٥: كرات زرقاء / 5 blue balls" },
    { "balls-6.jpg", { 6, Language::Arabic }, "العدد ٦: كرات زرقاء / 6 blue balls" },
    { "balls-7.jpg", { 7, Language::Arabic }, "العدد ٧: كرات زرقاء / 7 blue balls" },
    { "balls-8.jpg", { 8, Language::Arabic }, "العدد ٨: كرات زرقاء / 8 blue balls" },
    { "balls-9.jpg", { 9, Language::Arabic }, "العدد ٩: كرات زرقاء / 9 blue balls" },
    { "balls-10.jpg", { 10, Language::Arabic }, "العدد ١٠: كرات زرقاء / 10 blue balls" },
    { "western-1.jpg", { 1, Language::Arabic }, "الرقم 1 / the numeral 1" },
    { "western-2.jpg", { 2, Language::Arabic }, "الرقم 2 / the numeral 2" },
    { "western-3.jpg", { 3, Language::Arabic }, "الرقم 3 / the numeral 3" },
    { "western-4.jpg", { 4, Language::Arabic }, "الرقم 4 / the numeral 4" },
    { "western-5.jpg", { 5, Language::Arabic }, "الرقم 5 / the numeral 5" },
    { "western-6.jpg", { 6, Language::Arabic }, "الرقم 6 / the numeral 6" },
    { "western-7.jpg", { 7, Language::Arabic }, "الرقم 7 / the numeral 7" },
    { "western-8.jpg", { 8, Language::Arabic }, "الرقم 8 / the numeral 8" },
    { "western-9.jpg", { 9, Language::Arabic }, "الرقم 9 / the numeral 9" },
    { "western-10.jpg", { 10, Language::Arabic }, "الرقم 10 / the numeral 10" },
    { "indic-1.jpg", { 1, Language::Arabic }, "الرقم ١ / the Arabic-Indic numeral 1" },
    { "indic-2.jpg", { 2, Language::Arabic }, "الرقم ٢ / the Arabic-Indic numeral 2" },
    { "indic-3.jpg", { 3, Language::Arabic }, "الرقم ٣ / the Arabic-Indic numeral 3" },
    { "indic-4.jpg", { 4, Language::Arabic }, "الرقم ٤ / the Arabic-Indic numeral 4" },
    { "indic-5.jpg", { 5, Language::Arabic }, "الرقم ٥ / the Arabic-Indic numeral 5" },
    { "indic-6.jpg", { 6, Language::Arabic }, "الرقم ٦ / the Arabic-Indic numeral 6" },
    { "indic-7.jpg", { 7, Language::Arabic }, "الرقم ٧ / the Arabic-Indic numeral 7" },
    { "indic-8.jpg", { 8, Language::Arabic }, "الرقم ٨ / the Arabic-Indic numeral 8" },
    { "indic-9.jpg", { 9, Language::Arabic }, "الرقم ٩ / the Arabic-Indic numeral 9" },
    { "indic-10.jpg", { 10, Language::Arabic }, "الرقم ١٠ / the Arabic-Indic numeral 10" },
    { "arabic-1.jpg", { 1, Language::Arabic }, "الكلمة واحد / the Arabic word for one" },
    { "arabic-2.jpg", { 2, Language::Arabic }, "الكلمة اثنان / the Arabic word for two" },
    { "arabic-3.jpg", { 3, Language::Arabic }, "الكلمة ثلاثة / the Arabic word for three" },
    { "arabic-4.jpg", { 4, Language::Arabic }, "الكلمة أربعة / the Arabic word for four" },
    { "arabic-5.jpg", { 5, Language::Arabic }, "الكلمة خمسة / the Arabic word for five" },
    { "arabic-6.jpg", { 6, Language::Arabic }, "الكلمة ستة / the Arabic word for six" },
    { "arabic-7.jpg", { 7, Language::Arabic }, "الكلمة سبعة / the Arabic word for seven" },
    { "arabic-8.jpg", { 8, Language::Arabic }, "الكلمة ثمانية / the Arabic word for eight" },
    { "arabic-9.jpg", { 9, Language::Arabic }, "الكلمة تسعة / the Arabic word for nine" },
    { "arabic-10.jpg", { 10, Language::Arabic }, "الكلمة عشرة / the Arabic word for ten" },
    { "english-1.jpg", { 1, Language::English }, "الكلمة الإنجليزية One / the English word One" },
    { "english-2.jpg", { 2, Language::English }, "الكلمة الإنجليزية Two / the English word Two" },
    { "english-3.jpg", { 3, Language::English }, "الكلمة الإنجليزية Three / the English word Three" },
    { "english-4.jpg", { 4, Language::English }, "الكلمة الإنجليزية Four / the English word Four" },
    { "english-5.jpg", { 5, Language::English }, "الكلمة الإنجليزية Five / the English word Five" },
    { "english-6.jpg", { 6, Language::English }, "الكلمة الإنجليزية Six / the English word Six" },
    { "english-7.jpg", { 7, Language::English }, "الكلمة الإنجليزية Seven / the English word Seven" },
    { "english-8.jpg", { 8, Language::English }, "الكلمة الإنجليزية Eight / the English word Eight" },
    { "english-9.jpg", { 9, Language::English }, "الكلمة الإنجليزية Nine / the English word Nine" },
    { "english-10.jpg", { 10, Language::English }, "الكلمة الإنجليزية Ten / the English word Ten" },
};

// The colour swatches have no caption: a screen reader says their colour.
constexpr AccessibleNameRow names[] = {
    { "Command4", 0, "رمادي داكن / dark grey" },
    { "Command4", 1, "أحمر داكن / dark red" },
    { "Command4", 2, "بني / brown" },
    { "Command4", 3, "أزرق مخضر / teal" },
    { "Command4", 4, "أزرق / blue" },
    { "Command4", 5, "أخضر / green" },
    // The card backs of the chooser column say what they show.
    { "Image3", 0, "ظهر: أزرق سادة / back: plain blue" },
    { "Image3", 1, "ظهر: وردة صفراء / back: yellow rose" },
    { "Image3", 2, "ظهر: حصان أبيض / back: white horse" },
    { "Image3", 3, "ظهر: خشب / back: wood" },
    { "Image3", 4, "ظهر: عباد الشمس / back: sunflower" },
    { "Image3", 5, "ظهر: أزرق بإطار / back: blue with a frame" },
    { "Image3", 6, "ظهر: عباد الشمس على أبيض / back: sunflower on white" },
    { "Image3", 7, "ظهر: خطوط حمراء وبيضاء وسوداء / back: red, white and black bands" },
    { "Image3", 8, "ظهر: شجرة / back: tree" },
    { "Image3", 9, "ظهر: طائر الكردينال / back: cardinal bird" },
};
    // clang-format on

} // namespace

const std::span<const FaceRow> face_table = faces;
const std::span<const AccessibleNameRow> accessible_name_table = names;

} // namespace window
