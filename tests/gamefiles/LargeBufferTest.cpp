/*
 * Checks that LargeBuffer::LetGo empties the picture it is given without harming another QImage
 * that shares its pixels. Both a facet-sized and a small picture go through the same steps.
 */
#include "gamefiles/LargeBuffer.h"

#include <QColor>
#include <QImage>

#include <gtest/gtest.h>

namespace {

// 24 MB of pixels: of facet size, so their pages go back to the system before they are freed.
QImage facetSized(QColor colour)
{
    QImage picture(3000, 2000, QImage::Format_RGB32);
    picture.fill(colour);
    return picture;
}

TEST(LargeBufferTest, LettingGoOfAPictureLeavesThePixelsAnotherPictureSharesAsTheyWere)
{
    const QColor teal(0, 128, 128);
    struct Case {
        const char* name;
        QImage picture;
    };
    Case cases[] = {{"of facet size", facetSized(teal)}, {"small", QImage(64, 64, QImage::Format_RGB32)}};
    cases[1].picture.fill(teal);
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Copying a QImage shares the pixel data, so letting go of one must leave the other
        // readable at its first, middle and last pixel.
        const QImage sharing = c.picture;
        LargeBuffer::LetGo(c.picture);
        EXPECT_TRUE(c.picture.isNull());
        for (const QPoint at : {QPoint(0, 0), QPoint(sharing.width() / 2, sharing.height() / 2),
                                QPoint(sharing.width() - 1, sharing.height() - 1)})
            EXPECT_EQ(sharing.pixelColor(at), teal) << at.x() << ", " << at.y();

        // copy() makes a deep copy, so this picture is the sole owner of its pixels: the other
        // path through LetGo.
        QImage alone = sharing.copy();
        LargeBuffer::LetGo(alone);
        EXPECT_TRUE(alone.isNull());
    }
}

} // namespace
