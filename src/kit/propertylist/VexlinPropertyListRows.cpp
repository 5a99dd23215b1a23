// The property list's rows: rebuilding them from the records, opening and closing header rows,
// the lookups, and the colour that the hidden swatch brings back.
#include "kit/propertylist/VexlinPropertyList.h"

#include "core/settings/ValueText.h"
#include "kit/colorpicker/VexlinColorPicker.h"
#include "kit/colors/VexlinColors.h"
#include "kit/propertylist/PropertyListPictureFile.h"

#include <QLocale>

#include <algorithm>

using namespace core::settings;

namespace {

const QString kHeaderTag = QStringLiteral("HDR");

bool same(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

} // namespace

// ---- the row model ----------------------------------------------------------------------

bool VexlinPropertyList::IsHeaderRow(qint64 row) const
{
    return same(CellTag(row, 0).toString(), kHeaderTag);
}

PropertyListChildPtr VexlinPropertyList::ChildOfRow(qint64 row) const
{
    return CellTag(row, 2).value<PropertyListChildPtr>();
}

qint64 VexlinPropertyList::RowOfChild(const PropertyListChildPtr& child) const
{
    for (qint64 row = 0; child && row <= LastIndex(); ++row) {
        if (ChildOfRow(row) == child)
            return row;
    }
    return -1;
}

qint64 VexlinPropertyList::TypeOfRow(qint64 row) const
{
    return CellTag(row, 0).toLongLong();
}

// ---- rebuilding -------------------------------------------------------------------------

void VexlinPropertyList::setUpColumns()
{
    setColumnCount(3);
    setColumnWidths(QStringLiteral(",,20"));
    for (qint64 column = 0; column < 3; ++column)
        ColumnSortable(column, false);
    Heading(0, mHeadingName);
    Heading(1, mHeadingValue);
    setDefaultRowHeight(mRowHeight);
    setHierarchical(true);
    setAutoHideScrollBars(true);
    setScrollbarVertical(true);
    setScrollbarHorizontal(true);
}

void VexlinPropertyList::Reload()
{
    if (mIsLocked)
        return;
    const qint64 firstVisible = ScrollPosition();
    setUpColumns();
    // The rows are made anew: a colour on its way belongs to none of them.
    forgetColorEdit();
    DeleteAllRows();
    for (const PropertyListHeaderPtr& header : Headers) {
        if (header->Visible)
            AddHeader(header);
    }
    // From the bottom up, so that the rows a header adds never move a header still to open.
    for (qint64 row = LastIndex(); row >= 0; --row)
        Expanded(row, true);
    setScrollPosition(firstVisible);
}

void VexlinPropertyList::Reset()
{
    setUpColumns();
    DeleteAllRows();
    forgetColorEdit();
    Headers.clear();
    Reload();
}

bool VexlinPropertyList::RemoveHeader(const QString& text)
{
    for (auto it = Headers.begin(); it != Headers.end(); ++it) {
        if (same((*it)->Text, text)) {
            Headers.erase(it);
            return true;
        }
    }
    return false;
}

void VexlinPropertyList::LockUpdate()
{
    mIsLocked = true;
}

void VexlinPropertyList::UnlockUpdate()
{
    mIsLocked = false;
    Reload();
}

void VexlinPropertyList::AddHeader(const PropertyListHeaderPtr& header)
{
    AddFolder(header->Text);
    const qint64 row = LastIndex();
    CellTag(row, 0, kHeaderTag);
    CellTag(row, 1, QVariant::fromValue(header));
}

void VexlinPropertyList::showPictureOrValue(qint64 row, const PropertyListChild& child)
{
    // A picture file that Value names wins over ValuePicture; without either the row shows
    // Value as text. A file that is no readable picture counts as no file.
    QImage picture;
    if (const std::optional<QFileInfo> file = folderItemFromPath(child.Value); file && file->exists())
        picture = PropertyListPictureFile::Open(file->filePath());
    if (picture.isNull())
        picture = child.ValuePicture();
    if (picture.isNull()) {
        Cell(row, 1, child.Value);
        CellTag(row, 1, child.Value);
    } else {
        CellTag(row, 1, picture);
    }
}

void VexlinPropertyList::AddChild(const PropertyListChildPtr& child)
{
    AddRow(std::vector<QString>{child->Name});
    const qint64 row = LastAddedIndex();
    switch (child->Type) {
    case Types::Picture:
        showPictureOrValue(row, *child);
        break;
    case Types::Date:
    case Types::Time:
    case Types::DateTime:
        Cell(row, 1, DateTimeText(child->ValueDateTime, child->Type));
        CellTag(row, 1, child->ValueDateTime ? QVariant(*child->ValueDateTime) : QVariant());
        break;
    default:
        Cell(row, 1, child->Value);
        CellTag(row, 1, child->Value);
        break;
    }
    CellTag(row, 0, qint64(child->Type));
    CellTag(row, 2, QVariant::fromValue(child));
}

void VexlinPropertyList::Event_ExpandRow(qint64 row)
{
    // Headers may share a text (two overlays of one name): a row opens onto its own header
    // while that is still listed under the row's text. Otherwise the first header of the text
    // counts, and a text no longer among the headers opens onto nothing.
    const QString text = Cell(row, 0);
    PropertyListHeaderPtr header = CellTag(row, 1).value<PropertyListHeaderPtr>();
    if (!header || !same(header->Text, text) || std::find(Headers.begin(), Headers.end(), header) == Headers.end())
        header = FindHeader(text);
    if (!header)
        return;
    for (const PropertyListChildPtr& child : header->Children) {
        if (!child->Visible)
            continue;
        AddChild(child);
        const qint64 added = LastAddedIndex();
        switch (child->Type) {
        case Types::Text:
            if (mAutoEdit)
                CellType(added, 1, lbBody::CellTextField);
            break;
        case Types::Integer:
            CellType(added, 1, lbBody::CellTextField);
            break;
        case Types::Password:
            if (mAutoEdit)
                CellType(added, 1, lbBody::CellTextField);
            CellTag(added, 1, child->Value);
            Cell(added, 1, toPasswordString(child->Value.size()));
            break;
        default:
            break;
        }
    }
    if (events.ExpandHeader)
        events.ExpandHeader(header);
}

void VexlinPropertyList::Event_CollapseRow(qint64 row)
{
    // The rows under the header went: so did the row a colour was on its way to.
    forgetColorEdit();
    if (events.CollapseHeader)
        events.CollapseHeader(FindHeader(Cell(row, 0)));
}

// A date or time as the user's short formats show it; a child without one shows nothing.
QString VexlinPropertyList::DateTimeText(const std::optional<QDateTime>& value, Types type)
{
    if (!value)
        return {};
    const QLocale locale;
    switch (type) {
    case Types::Date: return locale.toString(value->date(), QLocale::ShortFormat);
    case Types::Time: return locale.toString(value->time(), QLocale::ShortFormat);
    default: return locale.toString(*value, QLocale::ShortFormat);
    }
}

// ---- lookups ----------------------------------------------------------------------------

PropertyListHeaderPtr VexlinPropertyList::FindHeader(const QString& text) const
{
    for (const PropertyListHeaderPtr& header : Headers) {
        if (same(header->Text, text))
            return header;
    }
    return nullptr;
}

PropertyListHeaderPtr VexlinPropertyList::FindHeaderByChild(const PropertyListChildPtr& child) const
{
    if (!child)
        return nullptr;
    for (const PropertyListHeaderPtr& header : Headers) {
        for (const PropertyListChildPtr& candidate : header->Children) {
            if (candidate == child)
                return header;
        }
    }
    return nullptr;
}

PropertyListChildPtr VexlinPropertyList::FindChild(const QString& name, const QString& value) const
{
    PropertyListChildPtr lastOfName;
    for (const PropertyListHeaderPtr& header : Headers) {
        for (const PropertyListChildPtr& child : header->Children) {
            if (!same(child->Name, name))
                continue;
            if (same(child->Value, value))
                return child;
            lastOfName = child;
        }
    }
    return lastOfName;
}

PropertyListChildPtr VexlinPropertyList::FindChildInHeader(const QString& headerText, const QString& childName) const
{
    for (const PropertyListHeaderPtr& header : Headers) {
        if (!same(header->Text, headerText))
            continue;
        if (PropertyListChildPtr child = header->Child(childName))
            return child;
    }
    return nullptr;
}

QString VexlinPropertyList::FindInChildValues(const PropertyListChild& child, const QString& text)
{
    for (const PropertyListChild::ListItem& item : child.ListItems) {
        const QString shown = item.first.toString();
        if (same(shown.left(text.size()), text))
            return shown;
    }
    return {};
}

bool VexlinPropertyList::CBool(const QString& text)
{
    return core::settings::CBool(text) || Val(text) != 0;
}

std::optional<QFileInfo> VexlinPropertyList::folderItemFromPath(const QString& path)
{
    if (path.isEmpty())
        return std::nullopt;
    return QFileInfo(path);
}

// ---- the hidden swatch ------------------------------------------------------------------

void VexlinPropertyList::forgetColorEdit()
{
    editRow = -1;
    editColumn = -1;
    mEditChild.reset();
}

void VexlinPropertyList::ShowColorEditor(qint64 row, qint64 column)
{
    if (!myColorPicker)
        return;
    // The swatch takes the row's colour before it knows the row, so that colour goes nowhere
    // (not to the row edited before).
    forgetColorEdit();
    myColorPicker->setColorValue(VexlinColors::FromHex(Cell(row, 1)));
    editRow = row;
    editColumn = column;
    mEditChild = ChildOfRow(row);
    myColorPicker->ShowColorPicker();
}

void VexlinPropertyList::onColorChange(VexlinColorPicker* swatch)
{
    if (!swatch || editRow < 0 || editRow > LastIndex())
        return;
    // The rows may have changed under the open selector: write only while the row still holds
    // the child being edited.
    const PropertyListChildPtr child = ChildOfRow(editRow);
    if (!mEditChild || child != mEditChild)
        return;
    const QString text = VexlinColors::toHex8(swatch->ColorValue());
    showValueText(editRow, text);
    CellTag(editRow, 1, text);
    if (!same(child->Value, text)) {
        child->Value = text;
        if (events.ValueChange)
            events.ValueChange(child, QString());
    }
}
