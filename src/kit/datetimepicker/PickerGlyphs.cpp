/*
 * Turns six PNG pictures embedded as Base64 text into QImages. Decode passes each constant through
 * one helper, which undoes the Base64 and gives the bytes to Qt's PNG reader. A picture that
 * cannot be read comes out as a null image and raises no error, and the other five are decoded
 * regardless.
 */
#include "kit/datetimepicker/PickerGlyphs.h"

#include <QByteArray>

namespace {
// The arrows: black strokes with antialiased alpha on a transparent ground, 20 pixels square.
// The chevrons (64 pixels), the calendar and the clock (48 pixels): opaque grey pictures, the
// glyph black on white.
const char kLeft[] =
    "iVBORw0KGgoAAAANSUhEUgAAABQAAAAUCAYAAACNiR0NAAAACXBIWXMAAA7EAAAOxAGVKw4bAAAAYUlEQVQ4je3UMQrAIAyF4b/e"
    "TtszSk+ht2u7ZJIMjQlOPhCCyBdcHgTnML5PQJG5AY9neQIq8Mo5IzEXqGFV7je2AAO4Buy2YNNbLQn/8kbXoa620VAVnCnYLHPH"
    "WbC/8gFbUj/0cZFW5AAAAABJRU5ErkJggg==";
// As with the other constants, the compiler joins the adjacent literals without a separator. The
// lines can therefore be wrapped elsewhere, but a lost or added character changes the picture's
// data.
const char kRight[] =
    "iVBORw0KGgoAAAANSUhEUgAAABQAAAAUCAYAAACNiR0NAAAACXBIWXMAAA7EAAAOxAGVKw4bAAAAV0lEQVQ4jWNgoDJgxCHOxMDA"
    "4AVlb2NgYPhHqUU+DAwM/6F4HtQCqhlIFUOZoIaMGjoEDF2AZqg3NkUDAqjq5VHDyANULxzILr7wFbCeUPZ2BioUsGQDAMhNP/f/"
    "/jrNAAAAAElFTkSuQmCC";
const char kDown[] =
    "iVBORw0KGgoAAAANSUhEUgAAAEAAAABACAAAAACPAi4CAAAACXBIWXMAAA7EAAAOxAGVKw4bAAAA8UlEQVRYhe3WMQ6DMAwF0E8P"
    "AGkncjIEF+YehXukA4WGxP5GYungbMjfTxCCRZNwbz1u9jvggAMOCMA6xTitdkeZS9+1PAEgzMlYcwCA17pfH8C4ea0hzO2Wmyqg"
    "xxVh70evAlQ4+gVghC38+oVHWIIpZP2h3sS8LAtyAFbAKsOO8CKuhFgJ12I6fQa0ILm1ApCjbHNKQArTza2AOs5fbw2UDcbxEIBz"
    "i3VAJSAXsiUfcBEQBeUTkwFB0D5RBagEdUhoQCHoQ0YFTgIZczqQCWxMEuAQ6KBmQJo7AOjooKdAeg8xDm8aafxv3QEHHPgb4ANZ"
    "iNckVhnsjwAAAABJRU5ErkJggg==";
const char kUp[] =
    "iVBORw0KGgoAAAANSUhEUgAAAEAAAABACAAAAACPAi4CAAAACXBIWXMAAA7EAAAOxAGVKw4bAAAA3UlEQVRYhe3WQRKDIAyF4WcP"
    "QGlXeDP1ij0I9yjeg246CoSETN10kewc8n8Orpwyrs3tYm+AAQYYoATeyzwvSRayMPEOAHhJOxIQ3fcl8Tfg6OEEgQfOXhRYoOwl"
    "gQPqXhAYoO15oQ/QnhW6QK/nhB5Q9C5WDzqgSQYCBUggCwTorItCC3SXJQGKXhSg6SUBujX+CLqeP4SyZ4+h7bmFA0h+0FeC3wmw"
    "DvtK2AgQxn0pBBaQ+kKgwKrpT4FeIT0AwA/6nKMHgCf9iDltIWx7N6qm2Zvsb90AAwz4G+ADBPHQ7v99GVEAAAAASUVORK5CYII=";
const char kCalendar[] =
    "iVBORw0KGgoAAAANSUhEUgAAADAAAAAwCAAAAAByaaZbAAAACXBIWXMAAA7EAAAOxAGVKw4bAAAA00lEQVRIie2WTQ6CMBCF36Cp"
    "99ENHEAX3oG7yDngBGw1XkIvpInzXAgo0TAtEXTB7Dp5Xzs/baZChFkUqMe8tdIjtpHh4avtgQO7PW36DJzQ7QnOIRh45KB57Lpl"
    "Li6UJAmS1LXP1httgNwvmKIBYj8gaQAj/tocSQoBiB8AYow+9L6tO1NZKeqk7XckP0haRESATEQke1t+44R/AUbtw1TWD8qprP4m"
    "BLC44maROoO71CcsgVINfQmsAKDffNDUR58+JxC1SKwZl1QzTgb/awwP3AHSTqJV48M1pQAAAABJRU5ErkJggg==";
const char kClock[] =
    "iVBORw0KGgoAAAANSUhEUgAAADAAAAAwCAAAAAByaaZbAAAACXBIWXMAAA7EAAAOxAGVKw4bAAACTElEQVRIiZWWv24aQRDGf5yg"
    "AAlcHlcYYUtJYb9AiARPEBdu43ShSZrYfSR4ArtMETrSQuO4NjxASBMsQSTbDb6jPmgMYlLccb4/u6fwVbsz893M7u1+sxlhNxg7"
    "xpNV2FbTO8elWD56nVN4JYZF731p6yud9RZxf4wwa+aj38s3ZykEt1VIllBouTrC0FKv0xqGgjIv29r5tPZH1cOyhe3cP/rz3LeP"
    "yUWvv/iGxtV0a5teNXzj+TpR0rnneeulvzbNaxERGdQ8+0Wc8N3bkx8bb2qC6Y02XW/fOlHCIAtQ+R18J1TsqAKQG4YJrgVQsUVF"
    "EHsfwHJDhBZAfiRqgvzKA7RfCLMCQFd0BOkCFJ4CQhOgttETNjWA5pawyAMMRE+QW4D80if0ABqSRpA6QF9EDKAPcKo+R1ucsg0U"
    "eS4BTNMzTAD2nkUQ+QNQlXSCVAHGIgbcARymVwQHAGMwwAEoA/wsZ3wkCWWAORjgAlgAzbk+gwXgpsmMxmNAEcAG6Jghx9dooA1Q"
    "hKxfnQPwztGX5ACYYMARwL0+1MMDwDG6H5dA8OMMyJ0A3KQnuAE4yYHm8CUQHD7N8Y4jerwVFyiGzRsIXSDFFY0hfkWTIhBFQgSS"
    "MhOBQmZk6AmZMsdoH+JCFkhlN7FyjVQGYlyL7e6tToxl7TOoX062tsll3TdeBHIfbiifV/6oelC2sJ2HR3+ubCjyny0r2hTbqqbY"
    "1jZFUbTdQvMpGpFo7Mv+WdDY9z70l3F/RvE4Wf0dz12K5vErxdNBRUjFzq+Zf5utJxkWl29fAAAAAElFTkSuQmCC";

// Expects zero-terminated text, because QByteArray finds the length by looking for the terminator.
// A null image is the only sign of failure, so a caller that must know can test the result with
// isNull.
QImage decoded(const char* base64)
{
    // Naming the format limits the attempt to the PNG reader: data in another image format is not
    // what this accepts.
    return QImage::fromData(QByteArray::fromBase64(QByteArray(base64)), "PNG");
}
} // namespace

// Nothing is cached here: each call decodes all six pictures again, so code that paints repeatedly
// does better to keep the returned struct. Copying that struct is cheap, because QImage shares its
// pixels until one copy is changed.
PickerGlyphs PickerGlyphs::Decode()
{
    PickerGlyphs glyphs;
    // Each member takes the constant of the same name. The six assignments do not depend on one
    // another, so a new picture needs just its constant, its member and one more line here.
    glyphs.Left = decoded(kLeft);
    glyphs.Right = decoded(kRight);
    glyphs.Down = decoded(kDown);
    glyphs.Up = decoded(kUp);
    glyphs.Calendar = decoded(kCalendar);
    glyphs.Clock = decoded(kClock);
    return glyphs;
}
