/*
 * Sets up a property list with one child of each type, files for the dialogs to choose, and fakes
 * for the clock and the keyboard. A test first queues its answers, in script for dialogs and
 * editor windows and in menuPick for the popup menu, then clicks and compares the row, the child
 * and the recorded changes. Rows and children are found by the number of their type, so the order
 * in which the constructor adds them must stay that of the Types enum.
 */
#pragma once

#include "ModalScript.h"
#include "TestProfile.h"
#include "kit/datetimepicker/VexlinDateTimePicker.h"
#include "kit/propertylist/VexlinPropertyList.h"
#include "platform/Services.h"
#include "platform/fake/FakeClock.h"
#include "platform/fake/FakeKeyboard.h"

#include <QDir>
#include <QImage>
#include <QMenu>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <map>

// Clicks a picker's cell: a day by its key ("2026-03-10") or a time arrow ("minute_up").
inline void clickPicker(VexlinDateTimePicker* picker, const QString& key)
{
    // Renders at the picker's own scale before the cells are looked up, since their rectangles are
    // divided by that same scale below.
    picker->renderAt(picker->Scale());
    std::optional<QRectF> cell;
    for (const auto& [k, r] : picker->positionMatrix())
        if (k == key)
            cell = r;
    for (const auto& [k, r] : picker->timeMatrix())
        if (k == key)
            cell = r;
    // A failed assertion leaves only this helper; the calling step goes on without a click.
    ASSERT_TRUE(cell) << key.toStdString();
    const double s = picker->Scale();
    // Cells are in scaled pixels, mouse events in widget coordinates: at scale 2 a centre at 100
    // is clicked at 50.
    const QPoint at(int(cell->center().x() / s), int(cell->center().y() / s));
    // The time arrows answer to where the pointer hovers.
    QMouseEvent move(QEvent::MouseMove, QPointF(at), picker->mapToGlobal(QPointF(at)), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QCoreApplication::sendEvent(picker, &move);
    QTest::mouseClick(picker, Qt::LeftButton, Qt::NoModifier, at);
}

// A shown list in a window of its own with one header "Props" holding one child of each of the
// sixteen types, in type order (row 1 is PlainText, row 16 DateTime), and a folder of files
// for the file, folder and picture dialogs. Each ValueChange is recorded as
// "name=Value|value".
class PropertyListEditTest : public ProfileTest {
public:
    using Types = PropertyListChild::Types;

    PropertyListEditTest()
    {
        host.setGeometry(100, 200, 420, 640);
        list = new VexlinPropertyList(&host);
        list->setGeometry(12, 40, 300, 580);
        // Files the dialogs choose.
        QDir(dir.path()).mkdir("sub");
        // Opening for writing creates an empty file, and the temporary QFile closes it at the end
        // of the statement.
        QFile(dir.filePath("a.txt")).open(QIODevice::WriteOnly);
        QFile(dir.filePath("b.txt")).open(QIODevice::WriteOnly);
        QImage picture(4, 4, QImage::Format_ARGB32);
        picture.fill(Qt::red);
        picture.save(dir.filePath("pic.png"));

        props = PropertyListHeader::Make(QStringLiteral("Props"), *list, true);
        const std::vector<PropertyListChild::ListItem> colours{{"Red", "r"}, {"Green", "g"}};
        add("PlainText", "plain", Types::PlainText);
        add("Text", "text", Types::Text);
        add("MultiLineText", "line one", Types::MultiLineText);
        // Six digits on purpose of the tables: edits of this row show how the text becomes eight
        // digits long.
        add("Color", "#FF0000", Types::Color);
        add("File", QDir::toNativeSeparators(dir.filePath("a.txt")), Types::File);
        add("Folder", QDir::toNativeSeparators(dir.path()), Types::Folder);
        add("Boolean", "True", Types::Boolean);
        add("Integer", "12", Types::Integer);
        // The first text of an item is what the row shows; the second is what ValueChange can pass
        // on, as in "PopupList=Green|g".
        add("PopupList", "Red", Types::PopupList)->ListItems = colours;
        add("Picture", "", Types::Picture);
        add("List", "Green", Types::List)->ListItems = colours;
        add("Password", "secret", Types::Password);
        add("Custom", "custom", Types::Custom);
        // Date and time children carry their value in ValueDateTime and leave Value empty, so
        // their changes are recorded as "Date=|".
        add("Date", "", Types::Date)->ValueDateTime = QDateTime(QDate(2026, 3, 4), QTime(0, 0));
        add("Time", "", Types::Time)->ValueDateTime = QDateTime(QDate(2026, 3, 4), QTime(9, 15));
        add("DateTime", "", Types::DateTime)->ValueDateTime = QDateTime(QDate(2026, 3, 4), QTime(14, 30));
        list->events.ValueChange = [this](const PropertyListChildPtr& child, const QString& value) {
            changes << child->Name + "=" + child->Value + "|" + value;
        };
        list->events.CustomCellClick = [this](const PropertyListChildPtr& child, int, int) {
            changes << "custom " + child->Name;
        };
        // Stands in for showing the menu, which would wait for a user. It notes the number of
        // actions, then answers with the one at menuPick; a negative index, or one past the end,
        // gives null, as for a dismissed menu.
        list->popupMenu = [this](QMenu& menu, QPoint) -> QAction* {
            menus << menu.actions().size();
            return menuPick < 0 ? nullptr : menu.actions().value(menuPick);
        };
        host.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&host));
        // The rows are built only now, after every child has its items and dates.
        list->Reload();
    }

    PropertyListChildPtr add(const char* name, const QString& value, Types type)
    {
        auto child = std::make_shared<PropertyListChild>(QString::fromLatin1(name), value, type, true);
        props->Children.push_back(child);
        return child;
    }
    /// The row of a type: the header is row 0.
    static qint64 rowOf(Types type) { return qint64(type) + 1; }
    // Counts without the header, one less than the row: Text is child 1 but row 2.
    PropertyListChildPtr childOf(Types type) const { return props->Children[size_t(type)]; }
    /// The value tag as text; "picture" for a picture.
    QString valueTag(qint64 row) const
    {
        const QVariant tag = list->CellTag(row, 1);
        // A null image falls through to the text, so a picture row without a picture gives an
        // empty string.
        if (tag.canConvert<QImage>() && !tag.value<QImage>().isNull())
            return QStringLiteral("picture");
        return tag.toString();
    }
    QString native(const QString& name) const { return QDir::toNativeSeparators(dir.filePath(name)); }

    // The services and the folder come before the host, so they outlive it and the list it owns.
    platform::ScopedService<platform::Clock, platform::FakeClock> clock;
    platform::ScopedService<platform::Keyboard, platform::FakeKeyboard> keyboard;
    QTemporaryDir dir;
    QWidget host;
    VexlinPropertyList* list = nullptr;
    PropertyListHeaderPtr props;
    QStringList changes;
    QList<qsizetype> menus;
    int menuPick = -1;
    ModalScript script;
};
