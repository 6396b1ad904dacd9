/*
 * Turns a table of letters into a list of pages, pairing a file name with a function that draws
 * the letter and its picture. The list is built on the first call and shared by later ones.
 * Nothing is painted at that time: drawing happens when a caller runs a page's function on a
 * canvas.
 */
#include "alphabet_pages.h"

#include "letter_pictures.h"
#include "letters.h"

namespace {

// The strings are UTF-8 and become QString at drawing time. A null word is what makes drawLetter
// choose the layout with the capital and small letter side by side.
struct Letter {
    const char* file;
    const char* capital;
    const char* small;
    void (*picture)(page_canvas::Canvas&);
    // The signs, which begin no word: a word that holds the small letter, marked in it.
    const char* word = nullptr;
};

// Pages 01 to 25 come first; the letters follow from 26 in the order of the alphabet.
const Letter kAlphabet[] = {
    {"26 letter A - watermelon.bmp", "А", "а", alphabet::watermelon},
    {"27 letter B - drum.bmp", "Б", "б", alphabet::drum},
    {"28 letter V - grapes.bmp", "В", "в", alphabet::grapes},
    {"29 letter G - mushroom.bmp", "Г", "г", alphabet::mushroom},
    {"30 letter D - dolphin.bmp", "Д", "д", alphabet::dolphin},
    {"31 letter Ye - raccoon.bmp", "Е", "е", alphabet::raccoon},
    {"32 letter Yo - hedgehog.bmp", "Ё", "ё", alphabet::hedgehog},
    {"33 letter Zh - giraffe.bmp", "Ж", "ж", alphabet::giraffe},
    {"34 letter Z - star.bmp", "З", "з", alphabet::star},
    {"35 letter I - turkey.bmp", "И", "и", alphabet::turkey},
    {"36 letter Short I - yoghurt.bmp", "Й", "й", alphabet::yoghurt},
    {"37 letter K - whale.bmp", "К", "к", alphabet::whale},
    {"38 letter L - lion.bmp", "Л", "л", alphabet::lion},
    {"39 letter M - ball.bmp", "М", "м", alphabet::ball},
    {"40 letter N - roly-poly doll.bmp", "Н", "н", alphabet::rolyPoly},
    {"41 letter O - octopus.bmp", "О", "о", alphabet::octopus},
    {"42 letter P - ring pyramid.bmp", "П", "п", alphabet::ringPyramid},
    {"43 letter R - robot.bmp", "Р", "р", alphabet::robot},
    {"44 letter S - sun.bmp", "С", "с", alphabet::sun},
    {"45 letter T - cake.bmp", "Т", "т", alphabet::cake},
    {"46 letter U - snail.bmp", "У", "у", alphabet::snail},
    {"47 letter F - flamingo.bmp", "Ф", "ф", alphabet::flamingo},
    {"48 letter Kh - hamster.bmp", "Х", "х", alphabet::hamster},
    {"49 letter Ts - chick.bmp", "Ц", "ц", alphabet::chick},
    {"50 letter Ch - teapot.bmp", "Ч", "ч", alphabet::teapot},
    {"51 letter Sh - balloons.bmp", "Ш", "ш", alphabet::balloons},
    {"52 letter Shch - puppy.bmp", "Щ", "щ", alphabet::puppy},
    {"53 letter Hard sign - apple core.bmp", "Ъ", "ъ", alphabet::appleCore, "съел"},
    {"54 letter Y - cheese.bmp", "Ы", "ы", alphabet::cheese, "сыр"},
    {"55 letter Soft sign - goose.bmp", "Ь", "ь", alphabet::goose, "гусь"},
    {"56 letter E - excavator.bmp", "Э", "э", alphabet::excavator},
    {"57 letter Yu - spinning top.bmp", "Ю", "ю", alphabet::spinningTop},
    {"58 letter Ya - apple.bmp", "Я", "я", alphabet::apple},
};

// For a sign, the mark's place is an index into the QString and not into the UTF-8 bytes: ъ in
// съел gives 1, ь in гусь gives 3. A word without its small letter would give -1, so a new entry
// must contain it.
void drawLetter(const Letter& l, page_canvas::Canvas& c)
{
    const QString capital = QString::fromUtf8(l.capital), small = QString::fromUtf8(l.small);
    if (l.word) {
        const QString word = QString::fromUtf8(l.word);
        letters::capital(c, capital);
        letters::word(c, word, int(word.indexOf(small)));
    } else {
        letters::capitalAndSmall(c, capital, small);
    }
    // The picture comes after the letters, so a white-filled shape that reached them would cover
    // them.
    l.picture(c);
}

} // namespace

const std::vector<PageDrawing>& alphabetPages()
{
    static const std::vector<PageDrawing> pages = [] {
        std::vector<PageDrawing> all;
        // The lambda keeps a reference to the table entry, which is valid because the table lives
        // as long as the program. Looping over copies would leave it dangling.
        for (const Letter& l : kAlphabet)
            all.push_back({l.file, [&l](page_canvas::Canvas& c) { drawLetter(l, c); }});
        return all;
    }();
    return pages;
}
