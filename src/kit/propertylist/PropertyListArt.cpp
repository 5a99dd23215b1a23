/*
 * Keeps PNG art as Base64 text compiled into the program and turns one piece of it into a picture
 * of a single colour. Base64 picks the text for a shape and size; Icon_Draw decodes such text,
 * fills a picture with the wanted colour and cuts the art's outline out of it through a mask. Only
 * the string pointer links the two, so the size is settled by the first call and Icon_Draw takes
 * its dimensions from the decoded image. Nothing is cached: each Icon_Draw call decodes and paints
 * again.
 */
#include "kit/propertylist/PropertyListArt.h"

#include "kit/KitPictures.h"

#include <QByteArray>
#include <QPainter>

using namespace core::settings;

namespace {
// Black antialiased strokes on a transparent ground, 16 and 32 pixels square.
const char kEdit16[] =
    "iVBORw0KGgoAAAANSUhEUgAAABAAAAAQCAYAAAAf8/9hAAAACXBIWXMAAA7EAAAOxAGVKw4bAAAArElEQVQ4ja2TsQ3CMBBF"
    "H4gqCCokskwGgYaCLltlhawQxChUCAkXoYMUnCXjnHMJ8KWTZd//z1fY8KNm0T4D1kbGAa3W2EvjZVQr3o8JMuAKHIDGmKAA"
    "KmATTpILPR8IbjXv3LjNqwQuAaSnoQlK4Clr0psCxOFJAC08GpAKjwIcJXwGlhZgoRjuQA3clF5PHuCAB+9H0gAnOV9JhSrE"
    "62LYlKe886G/fqav1AH+mT7nP60f3wAAAABJRU5ErkJggg==";
// The compiler joins adjacent literals into one string with no separator, so the row breaks mean
// nothing to the decoder. The order of the rows does matter: a lost or swapped row corrupts the
// PNG.
const char kEdit32[] =
    "iVBORw0KGgoAAAANSUhEUgAAACAAAAAgCAYAAABzenr0AAAACXBIWXMAAA7EAAAOxAGVKw4bAAABLUlEQVRYhe3XMU4CQRSH"
    "8R/oBaikwMILGC3wBtyCRK9g5RkoPISJZ7EVvIAmUGjlAUjEAojjRmCWeaIF/2Sa2Zn3fZvdnbxlnz9OY8P1NjqFjDHe6m66"
    "wAizoDFa1MyGTwPhyzFFtwr76RGMcIpH3OA913xFWhjgfFH7bN3iti/jXiE4TS+pe5ReaFYWpi9c6Z2nSWsdrxOISEeNLyda"
    "oI8XPOdKRAr0cYcDm8+XcIElvIkPXGGyK4Eq/BL3uZtLBYrgpQLF8BKBEPi2AmHwbQRC4XUFwuF1BLoJfIbrCHiuQAcPydoG"
    "bpV3StkCv5rDjDUTnPjeSAxlHrV1BdKircp8CTCtNV4n8Ion85ZssJiLasmYt2QbO+SdNqWr0jV/zlHw4Sr4v/0x2Wdn+QT6"
    "vZEBVHmHRwAAAABJRU5ErkJggg==";
const char kInt16[] =
    "iVBORw0KGgoAAAANSUhEUgAAABAAAAAQCAYAAAAf8/9hAAAACXBIWXMAAA7EAAAOxAGVKw4bAAAA30lEQVQ4ja3TsUqDQQwH"
    "8J+iDlXUwaH4LHaRboq7gro6SukT9AXc3XwKB0fXjh3rKiIOIlgXUYemeP1I+dQaCLlc/pf875JjTlmo+A2s15x5wSgLHEXg"
    "s0ZHgZ1i0MATTnFbw6CFK2yVTJqRvVkAzyPx5FArwy7OqLKMC2yEf4J2BlxK9nZwHFW6YXdxF7FhCZ7FYNX3g8IaXjNgluAN"
    "D3hEP3Ql7OAnV9jDgfE8nBl3ahP7uMZ9xqTahR4uY72Nj6LYFDZjADfF+hkdvGfAfxskfjfKh1UGE5nrM/1JvgBrkj7ffvCw"
    "cQAAAABJRU5ErkJggg==";
const char kInt32[] =
    "iVBORw0KGgoAAAANSUhEUgAAACAAAAAgCAYAAABzenr0AAAACXBIWXMAAA7EAAAOxAGVKw4bAAAB+ElEQVRYhe3XPWtUQRQG"
    "4GcTo/ixxRrEJGjhB8IKisFEbC3SWPgDLPwH1tpbaHobWwvtLETwL1gIZg0oqAiyfiQoKBoblzUWM0uGm92797qXaJEXhpk5"
    "Z+acd+aemTmXbfxj1Ibop3BoRB9trJaddA4trFdUWtFmYeedCp33SgfzWWf9PkELp/EM1/C1KPMBaGARs9H2mbzBUzYYL4zo"
    "OMVCYvdgqhjLDEwDLm/lOwfIxzDRR57aOpxHoAjuCVGdPR0TWMZSGbs7Sjqv4RL24gTeJ7pjOBnb+/C9iMGyO1CPzuFjRjcT"
    "65/4UdRg0R0YxwEcT2RdIWh7aMZ6VQi0z3HMyATGhW/bzMhfDRh/FJ/wEqeGkfibIKwURQh0hZVM40aUPYn9tDyMujuxP3T1"
    "FI+BLlaE6IZ3sZ+iEes3fXQjEZjBTUwK1ynhvXiUGXc21pdxHrfwtAoCF3ElIzsSSz/MxvKlKgL3sVvYgavYjwfCyehhF67H"
    "9m18wN0CtjdhzsajMZfR1YRLZh0XMrpmMq9exm6ZY1jHntjO3oLTsV5T4hak3Fuwhhex/Taje41veFzGeVkCv4VkohvbKdrC"
    "9ftrVALp69awGZ0cW3nOU1vtPAIreC6kZItRVlVKRkjJhmbIW5qUDsK8kNlU5XxpkPP/9sdkG1uGP5tbrlAxT6WsAAAAAElF"
    "TkSuQmCC";
// Four Base64 characters carry three bytes, so these rows of 96, 96 and 20 characters, 212 in all,
// decode to 159 bytes.
const char kPopup16[] =
    "iVBORw0KGgoAAAANSUhEUgAAABAAAAAQCAYAAAAf8/9hAAAACXBIWXMAAA7EAAAOxAGVKw4bAAAAUUlEQVQ4jWNgGAVUB4sZ"
    "GBg2MjAwcGOR44bKLcZnwEYGBob/DAwM+9AM4YaK/YeqwQmQFcIMwSaGFyBrOAHFRGvGZgjJmpEN2QDFJGseBSQAAONlFvlP"
    "dz+pAAAAAElFTkSuQmCC";
const char kPopup32[] =
    "iVBORw0KGgoAAAANSUhEUgAAACAAAAAgCAYAAABzenr0AAAACXBIWXMAAA7EAAAOxAGVKw4bAAAAgklEQVRYhe2UMQ6AIBAE"
    "J36DFv7f0PsZ/6ENFBrAQwWbneS629u9IwGEEELU8UBM5X/QE4E91QaEDm1ImqyPtcbFONABqzFESL3OOLuK57yF5RLXzbPm"
    "0RO0BpZC9PR+HmKYucVguHkrRKmGmFtDDDW/CzHFvBZiqnnm9VcrhBAC4ABSPlMxEM94WwAAAABJRU5ErkJggg==";
const char kChecked16[] =
    "iVBORw0KGgoAAAANSUhEUgAAABAAAAAQCAYAAAAf8/9hAAAACXBIWXMAAA7EAAAOxAGVKw4bAAAA1ElEQVQ4ja3TMU5CQRAG"
    "4I8XGl5BjEpCY0LhNTyFFmBivACJd7Gwt5XKygPY6w1sKKGigFhJwb74WF92n8okm+zMP//Mv7uz/NM6kV+in+GssG4CrgPw"
    "lVnrkLunoMQSt3jNKLjAI07rSoah+jBBPMFxnFtkutUbvOEpBrotyCWecYZpqkMla4ybEC8wC9hdQ26jgitcoodR8B9wn5JZ"
    "r3qEd9/P9hI1arzwODjAHB9+Dlb2CLDAedh/pqRXBVbY2A1Jm0HaBM6e/WaUJxXpoJ/pT7YFHJU7ZaQIzBMAAAAASUVORK5C"
    "YII=";
const char kChecked32[] =
    "iVBORw0KGgoAAAANSUhEUgAAACAAAAAgCAYAAABzenr0AAAACXBIWXMAAA7EAAAOxAGVKw4bAAABrElEQVRYhe3Xv2sUQRQH"
    "8E9ELZXYGFDLWEqEi1hpFRA1BLvEwuR/sNBO24BgaSNWtmqhglZiZZEiuUBqCfmBYhEkiOgZtNgJN1l2c3t742qRLww7897M"
    "+353d97sWw7wjzHUwz+C0wNyrOFzv4suoI3fiVo7xKxM3klIvts6GM+TFb2CNs5hEXewVVV5CYYxj/Mh9th+k0d0FU8MSBxj"
    "Iop7MnYcyk2MN9ygdx4jjnVmPwGp0MJVvbPsrwi4jwW8xrWmBdzCvWh8uUkBl/A4Gm/gYVMCRvECR8L4GyaxmUrAKRwr8Z3A"
    "q3AlS7UZ2TnSE1UEXMQq1nEz5zuKZzgb2W7jZRXyIrR0D4xWsD2IbL9wI9iH8MTe4/aR4tQriltZwBi2I/tPXMHdHPlb3T2Q"
    "VABZOn1X/qFZwfEacStvwveyR98p8H3BdXytGGsP+knDN5jGTmT7gSl8rEPerwB4jrkgYgez+FCXHA7XWPMU70J/YxDyugKS"
    "EO8i/wrWo/5wKpJcrLXYkX8Cn7AsK8nmgy1VSUZWkvWskBstSsswjqWE5Etl5P/tj8kBGsMfpxKzr1TL2TUAAAAASUVORK5C"
    "YII=";
// The checked and unchecked states need separate outlines, because Icon_Draw replaces the art's
// own colour and only the shape is left to tell them apart.
const char kUnchecked16[] =
    "iVBORw0KGgoAAAANSUhEUgAAABAAAAAQCAYAAAAf8/9hAAAACXBIWXMAAA7EAAAOxAGVKw4bAAAAdElEQVQ4jWNgoBAwovG5"
    "GBgY+Ajo+cTAwPANm0QUVOI/AfwNqhbFBVwMDAxvGBgY4hkYGA4TcIEtAwPDQgYGBhFkl0hATZcgoBlDLRMRGvCCUQMGgwEs"
    "UPoTAwPDdwZIIiEmIX2H6kEBpCTlSJgmqmYmsgAA880kslYVQJ8AAAAASUVORK5CYII=";
const char kUnchecked32[] =
    "iVBORw0KGgoAAAANSUhEUgAAACAAAAAgCAYAAABzenr0AAAACXBIWXMAAA7EAAAOxAGVKw4bAAAAxUlEQVRYhe2XvQ3CMBCF"
    "P1AWSEUKWAFBETbITMyQ6YhZIRRQMUAKKOKIk4XzI1uG4p5kKfJd3vssp7iA6sdaTdQLYBuY0QKPpS+dAAO8Ii1jPWeHdxHD"
    "h9UBpRv27QoMsAcuwBl4ziX3KAdq4Gi9D2PNBR/iKjBYqhK+G1lYO43ygws9uZT02o0BJJcCKIACKIACKIACuAA38ZxHzJFe"
    "rSxkTuMduNKPZLXdizWSQT+STU7ISYdSn0qgiRje+ML/9sdElUxvySJsIcgw+jQAAAAASUVORK5CYII=";
const char kFolderOpen16[] =
    "iVBORw0KGgoAAAANSUhEUgAAABAAAAAQCAYAAAAf8/9hAAAACXBIWXMAAA7EAAAOxAGVKw4bAAAAxklEQVQ4jaWTsQ3CMBBF"
    "ny0U+lRUZpCwAgukIUtQIsQG7MIMLOJQpUhPmlD4LFtgK1j5knX23b/vk++s+EUNVAk/wASMqYACOqAH5oXVC1fFAh0wAC1g"
    "gF1mGeEMwCkW6CXwL1rA+kMtpZkCgb3k1JrwYFOBwFtspQuSktgkfFfgmOE/gFvsWF0BuPbMYotzVlegCa+fG98UtmInjZvt"
    "F3AoEGhwwzf6LlyAu+yfhD6nbm6Ee44DCjfbluXPZIWrfOI3ir7zB0YlMoiEbDKVAAAAAElFTkSuQmCC";
const char kFolderOpen32[] =
    "iVBORw0KGgoAAAANSUhEUgAAACAAAAAgCAYAAABzenr0AAAACXBIWXMAAA7EAAAOxAGVKw4bAAABV0lEQVRYhe3Xu04CURAG"
    "4A9jBBKhpUIT6e18HEvwGXgUbxWVBb6IHS/grbIlJAKNFpwNR7JyWVjBhD852cnO7D//njm7mWHLKCzwl1FHNSN/H+/4XPXB"
    "Bh4xxNeaa4hu4FyIAloYbCDx7BoE7h+7PluCFq6D/YIb9PCxjPoU1HCOK5xGOW7Tghumb/6A44xJ03AcOJOdOEsL6oaA5w0n"
    "j0W8hBzdWWfZ9MC1c0ieoG16MEtwEBx1FIPdy1FAwl3ESSwg/s6zHrhlEHNXYwFbw17A1gUcLhFzhEtcrMj9hA7G6wq4xN2K"
    "yZn8fuF+XtC/KEEnXLOWYG0BY5NtnLuVWbH1EuwF7IyAfnSvlmO+mLsfC3jHKNjnOQpIuEd4m3Xm3ZJVzGnJyLcprfilKZ3X"
    "lr8G+8/a8kRQU36DSdPicRCTcnRtdjRLnQUWqSmZdK/rDKdvQcRu4htkAZRjuizgpQAAAABJRU5ErkJggg==";
// A further shape needs a 16 and a 32 array like this pair, an enumerator in Shape and a case in
// Base64.
const char kFolderClosed16[] =
    "iVBORw0KGgoAAAANSUhEUgAAABAAAAAQCAYAAAAf8/9hAAAACXBIWXMAAA7EAAAOxAGVKw4bAAAAzUlEQVQ4ja2TPQ6CQBCF"
    "vyUGeyorrD2DZ/ACNHIJS0O8gXfhDHacAjoKe2mw4K1s1iXgz0smD3be7ExmZg3vSIA4cA7QAfeQwwA50AD9jDXSGveCHGiB"
    "DEiBzYSl0rTA0b2gkWMpMqC2P4lKSwPCQuZjq5gkYmxYFxAeZD4e4jhaVvE0VoGzwsm6E1fiEri44p8rgGE8vdhH5WQPxvyl"
    "B7b7ofUtJ+LW4tfkvl4kO4UzcNX3jXHOocx7aU+uwzDsds38Y6qlNTbQx0fP+QnLcTW/g5EPBgAAAABJRU5ErkJggg==";
const char kFolderClosed32[] =
    "iVBORw0KGgoAAAANSUhEUgAAACAAAAAgCAYAAABzenr0AAAACXBIWXMAAA7EAAAOxAGVKw4bAAABhUlEQVRYhe2XvU7DMBDH"
    "f0VV2kpt104FiW4MTGXkUZiilmfom5SvKRNDeAnGbh1YKTCxVpWoWGDoWTFWEjtfBKT+JSuXnO/uH59t3UHNaFj0HWAI9HP6"
    "XwNvwEdWwxHwAGyBr4JjC4Ti04oGMAU2JQQ2x0Z8/1h1MwVT4ErkFXANLIF3F/YxGACnwCVwpMW4iZs8Ivrze6CbM2gcuuJT"
    "rcRx3KRQJjyXHFwnsZIYoansEG24WQXBFWZEG7MNcCCKIdASeenozAN8GZ6jjfLdAg4BmvJBP+euG+4CuNXe7xxsdN99iFYg"
    "D84S5EwoQqAU7Ak07VPw2G04M8/nhjw39AsgAD5diIyJ7uyxofPJf//7tjj/IgWBPONScCLyE/Bo6FUKnJCWgiTMNRsz/85x"
    "ak/BnkARAosEORPUKVhr3waOtkGCnAbdtx6zvoJER9UlWY+UkgyqLUp7JBSlaWX5i8i/VpYrQhOqa0wm2NtBYJeOkHJbs9he"
    "wMamza56LdKcvgqJv4lvYY+1SKtEsRwAAAAASUVORK5CYII=";
} // namespace

namespace PropertyListArt {

// The pointer returned leads to a constant array that lives as long as the program, so the caller
// neither frees it nor has to copy it. The text ends in a null character, which Icon_Draw relies
// on to find its length. Shape::Popup with large false, for example, gives kPopup16.
const char* Base64(Shape shape, bool large)
{
    switch (shape) {
    case Shape::Edit: return large ? kEdit32 : kEdit16;
    case Shape::Int: return large ? kInt32 : kInt16;
    case Shape::Popup: return large ? kPopup32 : kPopup16;
    case Shape::Checked: return large ? kChecked32 : kChecked16;
    case Shape::Unchecked: return large ? kUnchecked32 : kUnchecked16;
    case Shape::FolderOpen: return large ? kFolderOpen32 : kFolderOpen16;
    case Shape::FolderClosed: return large ? kFolderClosed32 : kFolderClosed16;
    }
    // Reached only by a value outside the enumerators, such as one cast from a number, since each
    // named shape returns above. The answer is then the small edit art, whatever large says, so
    // the caller still gets a usable string and not null.
    return kEdit16;
}

QImage Icon_Draw(const char* art, Colour colour)
{
    QImage source;
    // Naming the format tells the loader what to expect. Text that does not decode to a PNG raises
    // no error here: source stays a null image, and the steps below have to cope with that.
    source.loadFromData(QByteArray::fromBase64(QByteArray(art)), "PNG");
    // The size comes from the decoded art, so 16-pixel art gives a 16-pixel picture and nothing is
    // scaled. A null image reports 0 by 0, and as no line here clamps that, the minimum of 1 by 1
    // rests on gsNewPicture.
    QImage result = KitPictures::gsNewPicture(source.width(), source.height());
    result.fill(colour.toQColor());
    // White where the art is empty, dark where it draws.
    QImage mask = KitPictures::gsNewMask(result.width(), result.height());
    // Transparent parts of the art leave the ground as it was, so this white is what ends up clear
    // in the result. It has to be laid down before the art is painted.
    mask.fill(Qt::white);
    // With no art the mask stays white throughout, so a failed decode ends as a wholly clear
    // picture and not as a solid block of colour.
    if (!source.isNull()) {
        // The painter lives only inside this block: its destructor ends the painting, so the mask
        // is finished before ApplyMask uses it.
        QPainter p(&mask);
        p.drawImage(QRectF(mask.rect()), source, QRectF(source.rect()));
    }
    KitPictures::ApplyMask(result, mask);
    return result;
}

} // namespace PropertyListArt
